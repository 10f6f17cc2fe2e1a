/*
 * Tests the like or dislike question of the level-end screen together with the report form that a
 * dislike opens. Level files are written to a temporary folder and loaded through the resource
 * store, so the words in the form come from real level data. A choice blocks both buttons while
 * its character animates; a like then ends in the glad answer, and a dislike opens the form for
 * the level before the next one. Closing the form returns to the question, submitting it leads to
 * the thanks, and showing the module again starts over.
 */
#include "game/ui/widgets/rate_module.h"

#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeletal_graphic.h"
#include "game/core/resource_manager.h"
#include "game/data/database.h"
#include "game/modes/main/success_canvas.h"
#include "game/modes/main/success_canvas_prefab.h"
#include "game/ui/base/button.h"
#include "game/ui/base/toggle.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/like_canvas.h"
#include "game/ui/widgets/like_canvas_prefab.h"
#include "game/ui/widgets/report_word_button.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/support/fake_device.h"
#include "tests/support/recording_report_log.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Fenra::LikeCanvas;
using Fenra::RateModule;

// Three Main levels, each with its own answers (the last of each a decoy of rate 0).
void WriteLevels(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "levels/main/en");
  const std::vector<std::vector<std::string>> levels = {
      {"Dog", "Cat", "Lion"}, {"Red", "Blue"}, {"Tea", "Milk", "Oil", "Ink"}};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::ofstream out(root / ("levels/main/en/level_00" + std::to_string(i) + ".json"));
    out << R"({"index": )" << i << R"(, "question": "Q)" << i << R"(", "answers": [)";
    for (std::size_t j = 0; j < levels[i].size(); ++j) {
      // The last answer gets rate 0. It is still expected in the report form, so the form must not
      // filter by rate.
      out << (j > 0 ? ", " : "") << R"({"text": ")" << levels[i][j] << R"(", "rate": )"
          << (j + 1 < levels[i].size() ? 10 : 0) << "}";
    }
    out << "]}";
  }
}

// The level assets and the platform doubles outlive the scene.
struct Services {
  // Installs the store for the length of a test and keeps the one it replaces, which the
  // destructor puts back.
  Services() : previous(Engine::ResourceStore::SetCurrent(&store)) {}
  ~Services() { Engine::ResourceStore::SetCurrent(previous); }
  // A copy would restore the previous store a second time when destroyed.
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // Must be declared before the store, whose initializer uses the folder's path; members are built
  // in the order of declaration.
  TestSupport::TempDirectory folder{"rate-module"};
  // The comma expression writes the level files first and then yields the path, so they exist
  // before the store is constructed.
  Engine::ResourceStore store{(WriteLevels(folder.Path()), folder.Path())};
  Engine::ResourceStore* previous;
  TestSupport::FakeDevice device;
  TestSupport::RecordingReportLog reports;
};

// With Services as the first base, the level store is in place before the scene is built and
// remains until the scene is gone.
class RateModuleTest : public Services, public ModeWidgetTests::WidgetFixture {
 protected:
  // Ends with the module already shown and settled, so each test begins at the open question with
  // both buttons usable.
  RateModuleTest() {
    Engine::Node* database = host_->CreateNode("Database");
    database->AddComponent<Fenra::Database::Database>();
    main_ = database->AddChild("Main")->AddComponent<GameTests::FixedNextLevel>(1);
    main_->gameMode = Enums::GameMode::GameMode::Main;
    auto* resources = host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    // Registers the three level files for the main mode, so the words of the level just finished
    // can be found.
    Fenra::Editor::LevelResourceGroup group;
    group.gameMode = Enums::GameMode::GameMode::Main;
    group.levelResourcePaths = std::vector<std::string>{"levels/main/en/level_000.json",
                                                        "levels/main/en/level_001.json",
                                                        "levels/main/en/level_002.json"};
    resources->resourceGroups = {group};
    Engine::Node* canvasNode = AddFull(canvas_, "SuccessCanvas");
    screen_ = Fenra::GameMode::Main::BuildMainSuccessCanvas(AddFull(canvasNode, "Screen"));
    form_ = Fenra::BuildLikeCanvas(canvas_);
    host_.Frame();
    rate_ = screen_->rateModule.Get();
    rate_->GetNode()->SetActive(true);
    Engine::Task<void> shown = rate_->Show();
    EXPECT_TRUE(RunUntilDone(shown));
    host_.Advance(1);
  }

  bool Shown(const Engine::WeakRef<Fenra::UI::UIElement>& element) const { return element.Get()->IsActive(); }
  // Clickable and Blocked are not opposites. With one button on and the other off both are false,
  // so a half-blocked state fails either check.
  bool Clickable() const { return rate_->likeButton.Get()->canClick && rate_->dislikeButton.Get()->canClick; }
  bool Blocked() const { return !rate_->likeButton.Get()->canClick && !rate_->dislikeButton.Get()->canClick; }
  void Tap(const Fenra::UI::Base::Button* button) {
    host_->Events().Tap(Engine::UI::RectTransform::Of(button->GetNode())->WorldRect().Center());
    host_.Frame();
  }
  std::vector<std::string> ListedWords() const {
    std::vector<std::string> words;
    for (const auto& entry : form_->reportWords) {
      const Fenra::ReportWordButton* row = entry.Get();
      // Inactive rows are skipped, because the form keeps rows that the current level may not
      // need.
      if (row->GetNode()->ActiveSelf()) words.push_back(row->word);
    }
    return words;
  }
  void Dislike() {
    Tap(rate_->dislikeButton.Get());
    // Waits past the character's animation, so the form is open when this returns.
    host_.Advance(RateModule::kAnimationMs / 1000 + 0.5);
  }

  GameTests::FixedNextLevel* main_ = nullptr;
  Fenra::GameMode::Main::SuccessCanvas* screen_ = nullptr;
  LikeCanvas* form_ = nullptr;
  RateModule* rate_ = nullptr;
};

TEST_F(RateModuleTest, ShowAsksWithBothCharactersPosedAndTheAnswersHidden) {
  EXPECT_TRUE(Shown(rate_->headerElement));
  EXPECT_TRUE(Shown(rate_->likeElement));
  EXPECT_TRUE(Shown(rate_->dislikeElement));
  EXPECT_FALSE(Shown(rate_->thanks));
  EXPECT_FALSE(Shown(rate_->glad));
  const Engine::UI::SkeletalGraphic* like = rate_->like.Get();
  const Engine::UI::SkeletalGraphic* dislike = rate_->dislike.Get();
  // Each character is set to its own clip, without looping for the like, and frozen. That holds a
  // pose until a tap releases it.
  EXPECT_EQ(like->Current(0).clipName, "like");
  EXPECT_FALSE(like->Current(0).loop);
  EXPECT_TRUE(like->Freeze());
  EXPECT_EQ(dislike->Current(0).clipName, "dislike");
  EXPECT_TRUE(dislike->Freeze());
  EXPECT_TRUE(Clickable());
}

TEST_F(RateModuleTest, ALikePlaysTheLikeCharacterFor1500MsThenShowsGlad) {
  Tap(rate_->likeButton.Get());
  EXPECT_FALSE(rate_->like.Get()->Freeze());
  EXPECT_TRUE(Blocked());
  // Just short of the 1500 ms, so the buttons must still be blocked and the question still
  // visible.
  host_.Advance(1.4);
  EXPECT_TRUE(Blocked());
  EXPECT_FALSE(Shown(rate_->glad));
  EXPECT_TRUE(Shown(rate_->headerElement));
  Tap(rate_->dislikeButton.Get());  // blocked: nothing
  host_.Advance(1.5);
  EXPECT_TRUE(Shown(rate_->glad));
  EXPECT_FALSE(Shown(rate_->headerElement));
  EXPECT_FALSE(Shown(rate_->dislikeElement));
  EXPECT_FALSE(Shown(rate_->thanks));
  // The tap on dislike during the animation must not have been kept for later: no form opens and
  // no report is logged.
  EXPECT_FALSE(form_->uiElement.Get()->IsActive());
  EXPECT_TRUE(reports.reports.empty());
}

TEST_F(RateModuleTest, ADislikeOpensTheFormWithTheAnswersOfTheLevelJustFinished) {
  struct Case {
    int nextIndex;
    std::vector<std::string> words;
  };
  // The finished level is the one before nextIndex, so 3 stands for the words of level 2. The
  // longest list comes before the shortest, so rows left over from four words would show up among
  // the two.
  const Case cases[] = {{1, {"Dog", "Cat", "Lion"}}, {3, {"Tea", "Milk", "Oil", "Ink"}}, {2, {"Red", "Blue"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nextIndex);
    main_->nextIndex = c.nextIndex;
    Tap(rate_->dislikeButton.Get());
    EXPECT_TRUE(Blocked());
    host_.Advance(1.4);
    EXPECT_FALSE(form_->uiElement.Get()->IsActive());
    host_.Advance(0.5);
    ASSERT_TRUE(form_->uiElement.Get()->IsActive());
    EXPECT_EQ(ListedWords(), c.words);
    EXPECT_EQ(form_->levelIndex, c.nextIndex - 1);
    EXPECT_TRUE(Blocked());
    // Closing the form unblocks the buttons, which the next round's dislike needs.
    form_->OnClickReportClose();
    host_.Advance(1);
  }
}

TEST_F(RateModuleTest, ADislikeOpensNoFormOnceTheScreenHasBeenLeft) {
  Tap(rate_->dislikeButton.Get());
  // Less than half of the animation, so the form's opening is still pending when the node is
  // switched off.
  host_.Advance(0.7);
  rate_->GetNode()->SetActive(false);  // the player claimed and left during the animation
  host_.Advance(1.5);
  EXPECT_FALSE(form_->uiElement.Get()->IsActive());
  // Leaving has to undo the block as well, because the interrupted animation no longer leads to a
  // form whose closing would do it.
  EXPECT_TRUE(Clickable()) << "the next level end starts with both choices available";
}

TEST_F(RateModuleTest, ClosingTheFormLetsThePlayerChooseAgainWithTheDislikePoseKept) {
  Dislike();
  ASSERT_TRUE(form_->uiElement.Get()->IsActive());
  // Counts updates of the dislike character, to show that closing the form does not pose it again.
  const int updates = rate_->dislike.Get()->UpdateCount();
  form_->OnClickReportClose();
  host_.Advance(1);
  EXPECT_TRUE(Clickable());
  EXPECT_TRUE(Shown(rate_->headerElement));
  EXPECT_TRUE(Shown(rate_->likeElement));
  EXPECT_TRUE(Shown(rate_->dislikeElement));
  EXPECT_FALSE(Shown(rate_->thanks));
  EXPECT_EQ(rate_->dislike.Get()->UpdateCount(), updates);
  EXPECT_EQ(rate_->dislike.Get()->Current(0).clipName, "dislike");
  // A like now answers as usual.
  Tap(rate_->likeButton.Get());
  host_.Advance(3);
  EXPECT_TRUE(Shown(rate_->glad));
}

TEST_F(RateModuleTest, ASubmittedReportIsKeptAndAnsweredWithThanks) {
  Dislike();
  // Row 1 holds "Cat", the second word of level 0, which is the finished level while nextIndex is
  // 1.
  form_->OnSelectWord(form_->reportWords[1].Get());
  host_.Advance(0.5);
  // The third box of the row is the one reported as "wrong"; the logged reasons below must contain
  // just that.
  form_->reportWords[1].Get()->reportCheckBoxes[2].toggle.Get()->SetIsOn(true);
  form_->OnClickReportSubmit();
  host_.Advance(2);
  EXPECT_FALSE(form_->uiElement.Get()->IsActive());
  EXPECT_TRUE(Shown(rate_->thanks));
  EXPECT_FALSE(Shown(rate_->glad));
  EXPECT_FALSE(Shown(rate_->headerElement));
  EXPECT_TRUE(Clickable());
  ASSERT_EQ(reports.reports.size(), 1u);
  // The report carries the finished level's index, 0, rather than the next level's.
  EXPECT_EQ(reports.reports[0].levelIndex, 0);
  ASSERT_EQ(reports.reports[0].answers.size(), 1u);
  EXPECT_EQ(reports.reports[0].answers[0].answer, "Cat");
  // Exactly one reason, so boxes that were not ticked must not be reported.
  EXPECT_EQ(reports.reports[0].answers[0].reasons, std::vector<std::string>{"wrong"});

  // Each Show starts again at asking.
  Engine::Task<void> again = rate_->Show();
  EXPECT_TRUE(RunUntilDone(again));
  host_.Advance(1);
  EXPECT_FALSE(Shown(rate_->thanks));
  EXPECT_TRUE(Shown(rate_->headerElement));
  EXPECT_TRUE(Shown(rate_->dislikeElement));
}

}  // namespace
