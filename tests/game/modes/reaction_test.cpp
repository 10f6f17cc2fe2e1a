/*
 * Drives the character reaction popup with a small table of its own, then checks the shipped table
 * separately. The fixture writes the table to a temporary folder and installs a store on it before
 * the popup is built, because the build reads the table. Show then picks a line by mode and
 * outcome, sets text and picture, plays a sound and hides the popup. The popup remembers whose
 * turn it is, so the lines a test expects depend on the Show calls made before it.
 */
#include "game/modes/complete_animation.h"

#include "engine/host.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/modes/complete_animation_prefab.h"
#include "engine/resource_store.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/support/temp_directory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Fenra::GameMode::CompleteAnimation;
using Condition = Fenra::GameMode::CompleteAnimation::Condition;
using Mode = ::Enums::GameMode::GameMode;
using Fenra::SoundType;

// Names and numbers are mixed on purpose, since the parser takes both: character 6 is Lumisa,
// condition 7 is MULTIPLE_STREAK and game mode 3 is ZazirAvEzi. "NOPE" and "Nobody" match nothing
// and must be dropped.
const char* const kTable = R"({
  "characters": [
    { "character": "Brindle", "sprite": "sprites/reactions/brindle.png" },
    { "character": "Tomkin_Sad", "sprite": "sprites/reactions/tomkin_sad.png" },
    { "character": 6, "sprite": "sprites/reactions/lumisa.png" }
  ],
  "answerGameModeGroup": [
    { "gameMode": "Main", "answerGroups": [
      { "condition": "A", "answerDatas": [
        { "text": "a1", "character": "Brindle" },
        { "text": "a2", "character": "Lumisa" },
        { "text": "a3", "character": "Brindle" } ] },
      { "condition": "B", "answerDatas": [ { "text": "b1", "character": "Brindle" } ] },
      { "condition": "C", "answerDatas": [ { "text": "c1", "character": "Brindle" } ] },
      { "condition": "D", "answerDatas": [
        { "text": "d1", "character": "Brindle", "isShow": true },
        { "text": "d2", "character": "Brindle" } ] },
      { "condition": "E", "answerDatas": [ { "text": "e1", "character": "Tomkin_Sad" } ] },
      { "condition": "NOPE", "answerDatas": [] } ] },
    { "gameMode": "FastFame", "answerGroups": [
      { "condition": "WIN", "answerDatas": [ { "text": "ff win", "character": "Lumisa" } ] },
      { "condition": 7, "answerDatas": [ { "text": "ff streak", "character": "Brindle" } ] } ] },
    { "gameMode": 3, "answerGroups": [
      { "condition": "LOOSE", "answerDatas": [ { "text": "wheel loose", "character": "Tomkin_Sad" },
                                               { "text": "broken", "character": "Nobody" } ] } ] }
  ]
})";

// An assets folder holding the table above as "tables/reactions.json", installed as the store.
struct ReactionAssets {
  // The temporary stream closes at the end of its statement, so the table is fully on disk before
  // a popup reads it.
  ReactionAssets() {
    std::filesystem::create_directories(folder.Path() / "tables");
    std::ofstream(folder.Path() / "tables" / "reactions.json") << kTable;
    previous = Engine::ResourceStore::SetCurrent(&store);
  }
  // The body runs before the members are destroyed, so the current store never points at a dead
  // object.
  ~ReactionAssets() { Engine::ResourceStore::SetCurrent(previous); }
  // A copy would be a second owner of the global store setting and would restore it twice.
  ReactionAssets(const ReactionAssets&) = delete;
  ReactionAssets& operator=(const ReactionAssets&) = delete;

  // Must stay above the store, which is constructed from this folder's path and is destroyed
  // before it.
  TestSupport::TempDirectory folder{"reactions"};
  Engine::ResourceStore store{folder.Path()};
  Engine::ResourceStore* previous = nullptr;
};

// ReactionAssets comes first among the bases, so the store is installed before the widget fixture
// is set up and is restored after that fixture is gone.
class ReactionTest : public ReactionAssets, public ModeWidgetTests::WidgetFixture {
 protected:
  ReactionTest() {
    reaction_ = Fenra::GameMode::BuildCompleteAnimation(canvas_);
    host_.Frame();
  }

  // Runs one reaction to its end and returns its line.
  std::string Run(Mode mode, Condition condition) {
    // The task is held in a local while Finish runs it to the end. The label keeps its text after
    // the popup hides, so the line can still be read afterwards.
    Engine::Task<void> shown = reaction_->Show(mode, condition);
    Finish(shown);
    return reaction_->infoText->GetText();
  }

  CompleteAnimation* reaction_ = nullptr;
};

TEST_F(ReactionTest, AMissingTableIsLoggedAndLeavesNoLines) {
  // A second popup with its own table path; the one built by the fixture is not used here.
  CompleteAnimation* empty = Fenra::GameMode::BuildCompleteAnimation(canvas_, "tables/no_such_reactions.json");
  EXPECT_TRUE(log.Contains("tables/no_such_reactions.json", Engine::LogLevel::Warning));
  EXPECT_TRUE(empty->answerGameModeGroup.empty());
  Engine::Task<void> shown = empty->Show(Mode::Main, Condition::A);
  // Checked without running a frame: Show must finish within the call itself.
  EXPECT_TRUE(shown.IsCompleted()) << "no line: the reaction ends at once";
  EXPECT_FALSE(empty->playingAnimation);
  EXPECT_FALSE(empty->uiElement->IsActive());
  EXPECT_TRUE(log.Contains("no reaction line for Main/A", Engine::LogLevel::Error));
}

TEST_F(ReactionTest, EntriesNamingNothingKnownAreSkipped) {
  const auto& main = reaction_->answerGameModeGroup.at(0);
  EXPECT_EQ(main.answerGroups.size(), 5U) << "the outcome NOPE is skipped";
  // The "broken" line goes but its neighbour stays, so one bad line does not cost the group its
  // good ones.
  EXPECT_EQ(reaction_->answerGameModeGroup.at(2).answerGroups.at(0).answerDatas.size(), 1U);
  EXPECT_EQ(reaction_->answerGameModeGroup.at(2).gameMode, Mode::ZazirAvEzi);
  EXPECT_TRUE(log.Contains("no known character", Engine::LogLevel::Error));
}

TEST_F(ReactionTest, LinesComeInTurnPerModeAndOutcome) {
  std::vector<std::string> lines;
  // The B in the middle must not move A's turn: A goes on with a3, then wraps to a1 after its
  // three lines.
  for (Condition condition : {Condition::A, Condition::A, Condition::B, Condition::A, Condition::A, Condition::A}) {
    lines.push_back(Run(Mode::Main, condition));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"a1", "a2", "b1", "a3", "a1", "a2"}));
}

TEST_F(ReactionTest, ALineMarkedShownIsSkippedUntilTheTurnStartsAgain) {
  std::vector<std::string> lines;
  for (int i = 0; i < 3; ++i) lines.push_back(Run(Mode::Main, Condition::D));
  // d1 is loaded as already shown, so d2 comes first. With both now shown the marks are cleared
  // and the turn starts again at d1, then d2.
  EXPECT_EQ(lines, (std::vector<std::string>{"d2", "d1", "d2"}));
}

TEST_F(ReactionTest, EachOutcomeHasItsSoundPictureAndLine) {
  struct Case {
    Mode mode;
    Condition condition;
    const char* line;
    const char* sprite;
    SoundType sound;
  };
  // Each pair of mode and outcome appears once, so the expected line is the first one due in its
  // group, which for D is d2. The sound varies by outcome in Main, while the listed cases of the
  // other modes use the Good sound, even for LOOSE.
  const Case cases[] = {
      {Mode::Main, Condition::A, "a1", "sprites/reactions/brindle.png", SoundType::SFX_UI_Character_Perfect},
      {Mode::Main, Condition::B, "b1", "sprites/reactions/brindle.png", SoundType::SFX_UI_Character_Perfect},
      {Mode::Main, Condition::C, "c1", "sprites/reactions/brindle.png", SoundType::SFX_UI_Character_Good},
      {Mode::Main, Condition::D, "d2", "sprites/reactions/brindle.png", SoundType::SFX_UI_Character_Good},
      {Mode::Main, Condition::E, "e1", "sprites/reactions/tomkin_sad.png", SoundType::SFX_UI_Character_Wrong},
      {Mode::FastFame, Condition::WIN, "ff win", "sprites/reactions/lumisa.png", SoundType::SFX_UI_Character_Good},
      {Mode::FastFame, Condition::MULTIPLE_STREAK, "ff streak", "sprites/reactions/brindle.png",
       SoundType::SFX_UI_Character_Good},
      {Mode::ZazirAvEzi, Condition::LOOSE, "wheel loose", "sprites/reactions/tomkin_sad.png",
       SoundType::SFX_UI_Character_Good},
  };
  for (const Case& c : cases) {
    // Several cases share a sound and the count runs on through the loop, so only the difference
    // belongs to this case.
    const int before = PlayedCount(c.sound);
    EXPECT_EQ(Run(c.mode, c.condition), c.line);
    host_.Frame();
    EXPECT_EQ(reaction_->characterImage->Sprite(), c.sprite) << c.line;
    EXPECT_EQ(PlayedCount(c.sound) - before, 1) << c.line;
    // The log also builds up over the loop, but no pair repeats, so an earlier case cannot satisfy
    // this check.
    EXPECT_TRUE(log.Contains(std::string(::Enums::GameMode::ToString(c.mode)) + "---" +
                             std::string(CompleteAnimation::ToString(c.condition))))
        << c.line;
  }
}

TEST_F(ReactionTest, TheReactionHoldsForItsShowOneAndAHalfSecondsAndItsHide) {
  const double started = host_->RealTime();
  Engine::Task<void> shown = reaction_->Show(Mode::Main, Condition::C);
  EXPECT_TRUE(reaction_->playingAnimation);
  EXPECT_TRUE(reaction_->uiElement->IsActive());
  // Taken while the reaction is still playing, so it has to stay pending until the end.
  Engine::Task<void> waiting = reaction_->WaitAnimation();
  EXPECT_FALSE(waiting.IsCompleted());
  Finish(shown);
  const double lasted = host_->RealTime() - started;
  // The hold of 1.5 seconds plus 0.35 and 0.25 for showing and hiding makes 2.1, accepted from
  // 2.05 up to 2.4.
  EXPECT_GE(lasted, 1.5 + 0.35 + 0.25 - 0.05);
  EXPECT_LE(lasted, 1.5 + 0.35 + 0.25 + 0.3);
  EXPECT_FALSE(reaction_->playingAnimation);
  // The waiter may notice the end some frames later than Show itself, so it gets time before the
  // check.
  host_.Frames(30);
  EXPECT_TRUE(waiting.IsCompleted());
  EXPECT_FALSE(reaction_->uiElement->IsActive()) << "the popup is taken away at the end";
}

// The shipped table has a line for every mode and outcome the callers pass, and a picture for every
// speaker.
TEST(ReactionTableTest, TheShippedTableCoversEveryCallerAndSpeaker) {
  Engine::ResourceStore store(Engine::ResourceStore::DefaultRoot());
  const auto json = store.LoadJson("tables/reactions.json");
  ASSERT_TRUE(json.has_value());
  // Must exist before ParseTable runs. Unknown names are skipped with an error in the log, so the
  // zero count below is what catches a misspelt entry in the shipped table.
  TestSupport::CaptureLog log;
  const auto table = CompleteAnimation::ParseTable(*json);
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(log.CountErrors(), 0);
  // Kept by hand: a caller that passes a new outcome needs an entry here, or its missing line goes
  // unnoticed.
  const std::pair<Mode, std::vector<Condition>> needed[] = {
      {Mode::Main, {Condition::A, Condition::B, Condition::C, Condition::D, Condition::E}},
      {Mode::FastFame, {Condition::WIN, Condition::LOOSE, Condition::MULTIPLE_STREAK}},
      {Mode::ZazirAvEzi, {Condition::WIN, Condition::LOOSE}},
  };
  std::set<CompleteAnimation::AnswerCharacter> pictured;
  for (const auto& character : table->characters) pictured.insert(character.character);
  for (const auto& [mode, conditions] : needed) {
    const CompleteAnimation::AnswerGameModeGroup* group = nullptr;
    for (const auto& candidate : table->answerGameModeGroup) {
      // The first group of a mode is the one examined; a later duplicate is ignored, and the same
      // holds for outcomes below.
      if (candidate.gameMode == mode && group == nullptr) group = &candidate;
    }
    // Has to be an ASSERT, since the pointer is dereferenced in the loop that follows.
    ASSERT_NE(group, nullptr) << ::Enums::GameMode::ToString(mode);
    for (Condition condition : conditions) {
      const CompleteAnimation::AnswerConditionGroup* lines = nullptr;
      for (const auto& candidate : group->answerGroups) {
        if (candidate.condition == condition && lines == nullptr) lines = &candidate;
      }
      ASSERT_NE(lines, nullptr) << ::Enums::GameMode::ToString(mode) << "/" << CompleteAnimation::ToString(condition);
      EXPECT_FALSE(lines->answerDatas.empty());
      for (const auto& line : lines->answerDatas) {
        EXPECT_FALSE(line.text.empty());
        // A speaker without a picture parses without an error, so it is checked here line by line.
        EXPECT_TRUE(pictured.count(line.character)) << CompleteAnimation::ToString(line.character);
      }
    }
  }
}

}  // namespace
