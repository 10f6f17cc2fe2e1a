// The Main mode played by scripts on the real game: the first level through its tutorial, then a
// second level whose picks come from its content file, and leaving a level with the back button.
#include "app/application.h"
#include "app/script_runner.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/prefs_helper.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/modes/main/play_canvas.h"
#include "game/modes/main/word_button.h"
#include "game/ui/widgets/popularity_bar.h"
#include "game/ui/widgets/popularity_rank_sample.h"
#include "tests/app/app_fixture.h"
#include "tests/app/main_level_script.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;

// Node paths double as script targets: they are passed to Host().Find and also spliced into tap
// commands, as in kPlayScreen + "/BackButton".
constexpr const char* kPlayScreen = "GameModes/MainGameMode/PlayCanvas/Screen";
constexpr const char* kSuccessScreen = "GameModes/MainGameMode/SuccessCanvas/Screen";
constexpr const char* kClaimButton = AppTests::kMainClaimButton;

using AppTests::LevelWithAWrongPick;
using AppTests::ReadText;
using AppTests::SourceDir;
using Level = AppTests::MainLevel;
// A reference to the function, because a using-declaration cannot bring it in under a shorter
// name.
constexpr auto& ReadLevel = AppTests::ReadMainLevel;

// Fixture for a whole headless, offline game on its own temporary data directory. The constructor
// seeds the player and builds the application, SetUp starts it, and the tests then drive it with
// scripts and read the results back from nodes, preferences and the analytics file.
class MainLevelsTest : public ::testing::Test {
 protected:
  MainLevelsTest() : dir_("main-levels") {
    App::Options options;
    options.headless = true;
    options.offline = true;
    options.dataDir = dir_.Path();
    // A fixed seed and a fixed clock keep runs repeatable. The same time is handed to the seeding
    // below, so the seeded player and the game agree on the current date.
    options.seed = 3;
    options.now = Engine::DateTime::Make(2026, 3, 2, 9, 0, 0);
    // A new player, led into the tutorial level, whom the later arrivals greet no further.
    AppTests::SeedReturningPlayer(dir_.Path(), *options.now, false);
    app_ = std::make_unique<App::Application>(options);
  }

  // Starting happens here and not in the constructor because ASSERT macros return from the
  // enclosing function, which a constructor does not allow.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
  }

  // A failing ASSERT leaves just this helper, not the test that called it. That is why callers
  // follow up with HasFatalFailure() and return; without it they would go on against a game in an
  // unexpected state. The inner call is qualified because this member hides the free function of
  // the same name.
  void RunScript(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // Plays level 0 through to the main menu and closes the ranks popup that would otherwise cover
  // it. Afterwards the next level to be served is index 1.
  void PlayTutorialLevel() {
    RunScript(ReadText(SourceDir() / "tests/app/main_tutorial_level.script") + AppTests::kCloseRanksPopup);
  }

  // Null when the play screen is not in the scene, so callers assert on the result before reading
  // it.
  Fenra::GameMode::Main::PlayCanvas* PlayScreen() const {
    Engine::Node* node = app_->GetHost().Find(kPlayScreen);
    return node != nullptr ? node->GetComponent<Fenra::GameMode::Main::PlayCanvas>() : nullptr;
  }

  // The saved Main progress list.
  nlohmann::json MainRecords() const {
    // With exceptions turned off, unreadable text becomes a discarded value that is not an array.
    // The callers' is_array() check then fails the test with a message instead of a throw.
    return nlohmann::json::parse(Fenra::PrefsHelper::GetGameModeLevelDatas(Enums::GameMode::GameMode::Main, "", ""), nullptr, false);
  }

  // One JSON object per line, kept in the order logged, since the test compares the whole
  // sequence. A line that does not parse stays in the list as a discarded value, which the
  // is_object() check catches.
  std::vector<nlohmann::json> AnalyticsEvents() const {
    std::vector<nlohmann::json> events;
    std::istringstream lines(ReadText(dir_.Path() / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line, nullptr, false));
    return events;
  }

  // Declared before app_ so that it is destroyed after it: the application is gone before its data
  // directory is.
  TestSupport::TempDirectory dir_;
  std::unique_ptr<App::Application> app_;
};

// Builds the completeStats value a finished level is expected to save. JSON arrays compare element
// by element, so the order Condition, Perfect, Point matters, while the order of keys inside each
// object does not.
nlohmann::json Stats(int condition, int perfect, int point) {
  return nlohmann::json::array({{{"statName", "Condition"}, {"count", condition}},
                                {{"statName", "Perfect"}, {"count", perfect}},
                                {{"statName", "Point"}, {"count", point}}});
}

// The records are indexed by level: entry 0 is the tutorial level, entry 1 is level_001.json and
// entry 2 is the one unlocked after it.
TEST_F(MainLevelsTest, TwoLevelsAreRecordedWithTheirStatsPerfectTotalPendingAmountsAndEvents) {
  PlayTutorialLevel();
  if (HasFatalFailure()) return;
  const Engine::Node* skip = app_->GetHost().Find("TutorialManager/SkipButton");
  ASSERT_NE(skip, nullptr);
  EXPECT_FALSE(skip->ActiveSelf()) << "the tutorial's skip button outlived the tutorial level";

  const Level level = ReadLevel(SourceDir() / "assets/levels/main/en/level_001.json");
  // With five cards the script taps card 0, a decoy, then cards 1 to 3. That makes four right
  // picks and one wrong, and the fifth card is never tapped. Another card count would change the
  // grade, the points and the list of events.
  ASSERT_EQ(level.cards.size(), 5u) << "the expected stats below are those of a five-card level";
  const std::string script = LevelWithAWrongPick(level);
  RunScript(script);
  if (HasFatalFailure()) return;

  const nlohmann::json records = MainRecords();
  ASSERT_TRUE(records.is_array() && records.size() >= 3) << records;
  EXPECT_EQ(records[0]["status"], 2);
  EXPECT_EQ(records[0]["completeStats"], Stats(1, 4, 125)) << "the tutorial level's fixed grade and points";
  // Four perfect picks and one wrong: 4 x 100 - 10 = 390 grades B (1) on the five-card row; the
  // points start at 10.
  EXPECT_EQ(records[1]["status"], 2);
  // The points are the starting 10 plus 390 from the picks.
  EXPECT_EQ(records[1]["completeStats"], Stats(1, 4, 400));
  EXPECT_EQ(records[2]["status"], 1) << "the next level waits Closed";

  // Four perfect answers from each of the two levels.
  EXPECT_EQ(Fenra::PrefsHelper::PerfectCount(), 8);
  // Offline there is no race to take the perfect answers: they stay pending. Coins and popularity
  // were flown to their counters on the main menu.
  EXPECT_EQ(Items::CacheCount(ItemType::PerfectAnswer), 8);
  // The cache holds amounts won but not yet flown to the wallet. Zero here together with the
  // raised counts below shows that the amounts moved over and were not simply dropped.
  EXPECT_EQ(Items::CacheCount(ItemType::Coin), 0);
  EXPECT_EQ(Items::CacheCount(ItemType::PopularityPoint), 0);
  EXPECT_EQ(Items::Count(ItemType::Coin), 110) << "100 to start and the free 5 of each level";
  // 125 points from the tutorial level plus 400 from the second, so the run began with none.
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 525);

  // Each event is reduced to its name and its level parameter. Events logged without that
  // parameter, such as c_start_level_0000, give an empty string.
  std::vector<std::pair<std::string, std::string>> events;
  for (const nlohmann::json& event : AnalyticsEvents()) {
    ASSERT_TRUE(event.is_object());
    events.emplace_back(event.value("name", ""), event["parameters"].value("level", ""));
  }
  // The finish events carry the number of the following level: the tutorial level 0000 ends with
  // "0001". The wrong pick shows as c_booster_wronganswer_p between the first and second perfect
  // answers of level 0001. Since whole vectors are compared, an extra, missing or reordered event
  // fails the test.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"c_start_level_p", "0000"},         {"c_start_level_0000", ""},          {"c_level_perfectanswer_p", "0000"},
      {"c_level_perfectanswer_p", "0000"}, {"c_level_perfectanswer_p", "0000"}, {"c_level_perfectanswer_p", "0000"},
      {"c_finish_level_B", "0001"},        {"c_start_level_p", "0001"},         {"c_start_level_0001", ""},
      {"c_level_perfectanswer_p", "0001"}, {"c_booster_wronganswer_p", "0001"}, {"c_level_perfectanswer_p", "0001"},
      {"c_level_perfectanswer_p", "0001"}, {"c_level_perfectanswer_p", "0001"}, {"c_finish_level_B", "0002"},
  };
  EXPECT_EQ(events, expected);
}

// The level-end ring on the real game: the wallet holds a total 25 below the first rank's top, so
// the tutorial level's 125 points cross it; the ring fills from the total, pauses 2500 ms at the
// top, then moves on to the total with the level's points and shows the second badge reached.
TEST_F(MainLevelsTest, TheLevelEndRingFillsWithTheLevelsPointsAndPausesAtTheRankChange) {
  // The wallet is changed by hand further down, so the game must first have reached the main menu.
  RunScript("until Main 10000\n");
  if (HasFatalFailure()) return;
  const Fenra::Database::Database* store = Fenra::Database::Database::Instance();
  ASSERT_NE(store, nullptr);
  ASSERT_GE(store->rankDatas.size(), 2u);
  const int top = store->rankDatas[0].maxScore;
  // Keeps the wallet amount set below from going negative.
  ASSERT_GE(top, 25);
  Items::SetCount(ItemType::PopularityPoint, top - 25);

  // The tutorial level up to its last pick.
  const std::string tutorial = ReadText(SourceDir() / "tests/app/main_tutorial_level.script");
  // The script is cut right after this tap. Its remaining lines would run past the level's end,
  // and the pause of the ring could not be observed from outside.
  const std::size_t lastPick = tutorial.find("tap-text Bird\n");
  ASSERT_NE(lastPick, std::string::npos);
  RunScript(tutorial.substr(0, lastPick + std::string("tap-text Bird\n").size()));
  if (HasFatalFailure()) return;

  const Fenra::PopularityBar* bar = nullptr;
  // Polls in 50 ms steps for up to 20 seconds of game time, looking the bar up again on each pass
  // because it may not be found at first. The step is short beside the 2500 ms pause, so the loop
  // leaves near the start of the pause and the timings below hold.
  for (int waited = 0; waited < 20000 && (bar == nullptr || bar->NextRankCount() == 0); waited += 50) {
    RunScript("run 50\n");
    if (HasFatalFailure()) return;
    const Engine::Node* node = app_->GetHost().Find(std::string(kSuccessScreen) + "/PopularityBar");
    bar = node != nullptr ? node->GetComponent<Fenra::PopularityBar>() : nullptr;
  }
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->NextRankCount(), 1) << "the ring never paused";
  // While the ring pauses, initialPoint stands at the rank boundary and not yet at the final
  // total.
  EXPECT_EQ(bar->initialPoint, top) << "the pause is at the first rank's top";
  ASSERT_GE(bar->popularityRankSamples.size(), 2u);
  const Fenra::PopularityRankSample* second = bar->popularityRankSamples[1].Get();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isCompleted.Get()->ActiveSelf());

  // At most about 2050 ms into the pause of 2500 ms, so the value must not have moved.
  RunScript("run 2000\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(bar->initialPoint, top) << "still pausing";
  RunScript("run 3000\n");
  if (HasFatalFailure()) return;
  // The wallet held top - 25, and 125 more points make top + 100.
  EXPECT_EQ(bar->initialPoint, top + 100) << "the ring ends on the total with the level's 125 points";
  // Still one: the remaining 100 points do not reach the end of the second rank.
  EXPECT_EQ(bar->NextRankCount(), 1);
  EXPECT_NEAR(bar->Rate(), Fenra::PopularityBar::CalculateRate(top + 100, store->rankDatas), 1e-6f);

  RunScript("run 4000\ntap " + std::string(kClaimButton) + "\nrun 6000\nexpect-state Main\n");
}

TEST_F(MainLevelsTest, BackDuringALevelLeavesItClosedAndTheSameLevelIsServedAgain) {
  PlayTutorialLevel();
  if (HasFatalFailure()) return;
  const Level level = ReadLevel(SourceDir() / "assets/levels/main/en/level_001.json");
  ASSERT_FALSE(level.cards.empty());
  // One right pick is made before leaving, so there is progress that the checks below can prove
  // was discarded.
  RunScript("run 2000\ntap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 4000\ntap-text " + level.cards[0] + "\nrun 8000\ntap " + kPlayScreen +
            "/BackButton\nrun 3000\nexpect-state Main\n");
  if (HasFatalFailure()) return;
  nlohmann::json records = MainRecords();
  ASSERT_TRUE(records.is_array() && records.size() >= 2) << records;
  // Status 1 with empty stats is the state of a level that is waiting to be played; a finished one
  // has status 2.
  EXPECT_EQ(records[1]["status"], 1);
  EXPECT_EQ(records[1]["completeStats"], nlohmann::json::array());
  // These four come from the tutorial level, although a right pick was also made in the level that
  // was left.
  EXPECT_EQ(Fenra::PrefsHelper::PerfectCount(), 4) << "the left level added no perfect answers";

  RunScript("tap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 4000\nexpect-state GameMode\n");
  if (HasFatalFailure()) return;
  Fenra::GameMode::Main::PlayCanvas* play = PlayScreen();
  ASSERT_NE(play, nullptr);
  ASSERT_NE(play->levelData, nullptr);
  EXPECT_EQ(play->levelData->levelIndex, 1);
  ASSERT_NE(play->questionText.Get(), nullptr);
  EXPECT_EQ(play->questionText->GetText(), level.question);
  EXPECT_TRUE(play->userAnswers.empty()) << "the served level starts over";
  // A fresh level starts at 10 points; a value above that would mean the earlier pick had been
  // carried over.
  EXPECT_EQ(play->Point(), 10);
}

// A moment of a Main level's end, marked by the node that is showing then (none: right after the
// last pick).
struct EndMoment {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string shownNode;
};

// Adding WithParamInterface gives the existing fixture a parameter. Each moment runs as a separate
// test with a fresh fixture, hence a new player and a new data directory.
class MainLevelEndBackTest : public MainLevelsTest, public ::testing::WithParamInterface<EndMoment> {
 protected:
  bool Active(const std::string& path) const {
    const Engine::Node* node = app_->GetHost().Find(path);
    // Checks the hierarchy and not just the node's own flag, so a node under a hidden parent
    // counts as inactive, as does one that is not found.
    return node != nullptr && node->ActiveInHierarchy();
  }
  // The canvases of the Main mode that are active, joined by blanks.
  std::string ActiveModeCanvases() const {
    // Joining the names gives a failed comparison a readable message. The result is empty on the
    // main menu and "PlayCanvas" during a level.
    std::string names;
    for (const char* name : {"InitialCanvas", "PlayCanvas", "SuccessCanvas", "FailCanvas"}) {
      if (!Active(std::string("GameModes/MainGameMode/") + name)) continue;
      if (!names.empty()) names += ' ';
      names += name;
    }
    return names;
  }
  // Back the two ways a player has: a finger where the play screen's back button sits (whatever is
  // on top there takes it) and the device back key.
  void PressBack() {
    Engine::Host& host = app_->GetHost();
    Engine::Node* button = host.Find(std::string(kPlayScreen) + "/BackButton");
    ASSERT_NE(button, nullptr);
    host.Events().Tap(Engine::UI::RectTransform::Of(button)->WorldRect().Center());
    // One frame passes between the touch and the key so that the two count as separate presses.
    host.Step(1.0 / 60.0);
    RunScript("back\nrun 500\n");
  }
};

TEST_P(MainLevelEndBackTest, LeavesTheMainMenuCleanAndPlayServesTheNextLevel) {
  const EndMoment& moment = GetParam();
  PlayTutorialLevel();
  if (HasFatalFailure()) return;
  const Level level = ReadLevel(SourceDir() / "assets/levels/main/en/level_001.json");
  const Level next = ReadLevel(SourceDir() / "assets/levels/main/en/level_002.json");
  ASSERT_GE(level.cards.size(), 2u);
  std::string picks = "run 2000\ntap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 4000\n";
  for (std::size_t i = 0; i + 1 < level.cards.size(); ++i) picks += "tap-text " + level.cards[i] + "\nrun 8000\n";
  // The last tap has no run after it, unlike the earlier ones with their 8000 ms. Control returns
  // at once, and the test can choose the moment of the level's end at which to press back.
  picks += "tap-text " + level.cards.back() + "\n";
  RunScript(picks);
  if (HasFatalFailure()) return;
  if (!moment.shownNode.empty()) {
    // Stops on the frame where the node is first seen active, with a limit of 20 seconds. The
    // moment with an empty path skips this wait.
    ASSERT_TRUE(app_->GetHost().RunUntil([&] { return Active(moment.shownNode); }, 20.0)) << moment.shownNode;
  }

  PressBack();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Fenra::GameManager::Instance()->GameState(), GameState::GameMode) << "back is off while the level ends";

  // The end goes on to the level-end screen, whose claim leaves for the main menu.
  ASSERT_TRUE(app_->GetHost().RunUntil([&] { return Active(kClaimButton); }, 20.0));
  RunScript("run 500\ntap " + std::string(kClaimButton) + "\nrun 6000\nexpect-state Main\n" +
            AppTests::kCloseRanksPopup);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ActiveModeCanvases(), "");
  EXPECT_FALSE(Active("CompleteAnimationCanvas/CompleteAnimation/Panel")) << "the reaction outlived the level";
  const nlohmann::json records = MainRecords();
  ASSERT_TRUE(records.is_array() && records.size() >= 3) << records;
  EXPECT_EQ(records[1]["status"], 2) << "the level that ended is recorded";
  EXPECT_EQ(records[2]["status"], 1);

  RunScript("tap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 4000\nexpect-state GameMode\n");
  if (HasFatalFailure()) return;
  Fenra::GameMode::Main::PlayCanvas* play = PlayScreen();
  ASSERT_NE(play, nullptr);
  ASSERT_NE(play->levelData, nullptr);
  // Index 1 has just been finished, so the next one is served and its question must match
  // level_002.json.
  EXPECT_EQ(play->levelData->levelIndex, 2);
  EXPECT_EQ(ActiveModeCanvases(), "PlayCanvas");
  ASSERT_NE(play->questionText.Get(), nullptr);
  EXPECT_TRUE(play->questionText->GetNode()->ActiveInHierarchy());
  EXPECT_EQ(play->questionText->GetText(), next.question);
  // This flag and the answers below must not survive from the level that just ended.
  EXPECT_FALSE(play->hasComplete);
  EXPECT_TRUE(play->userAnswers.empty());
}

// The lambda uses each moment's name in place of the default numeric suffix, so a failure says
// which moment broke.
INSTANTIATE_TEST_SUITE_P(
    Moments, MainLevelEndBackTest,
    ::testing::Values(EndMoment{"RightAfterTheLastPick", ""},
                      EndMoment{"DuringTheBanner", std::string(kPlayScreen) + "/SuccessAnimation/Banner"},
                      EndMoment{"DuringTheReaction", "CompleteAnimationCanvas/CompleteAnimation/Panel/Character"},
                      EndMoment{"OnTheSuccessScreen", "GameModes/MainGameMode/SuccessCanvas"}),
    [](const ::testing::TestParamInfo<EndMoment>& testCase) { return std::string(testCase.param.name); });

TEST_F(MainLevelsTest, TheFirstBoosterLevelIntroducesRemoveAndThePressClosesTheStep) {
  PlayTutorialLevel();
  if (HasFatalFailure()) return;
  // Level 1 has to be finished first, as level_002.json is the one served after it.
  RunScript(LevelWithAWrongPick(ReadLevel(SourceDir() / "assets/levels/main/en/level_001.json")));
  if (HasFatalFailure()) return;
  const Level level = ReadLevel(SourceDir() / "assets/levels/main/en/level_002.json");
  // Read before the press, so the check below measures the cost of one use whatever the starting
  // stock.
  const int removes = Items::Count(ItemType::Hint_Remove);
  // The step waits for the booster it introduces; the bar sits above the overlay while it shows.
  RunScript("run 2000\ntap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 5000\ntap " + std::string(kPlayScreen) +
            "/HintsGroup/Hint0/Hint_RemoveButton\nrun 3000\n");
  if (HasFatalFailure()) return;
  const Engine::Node* caption = app_->GetHost().Find("TutorialManager/Caption_hint_remove_step_1");
  ASSERT_NE(caption, nullptr);
  EXPECT_FALSE(caption->ActiveSelf()) << "the booster press did not close its step";
  EXPECT_EQ(Items::Count(ItemType::Hint_Remove), removes - 1);
  Fenra::GameMode::Main::PlayCanvas* play = PlayScreen();
  ASSERT_NE(play, nullptr);
  int removed = 0;
  for (const auto& entry : play->wordButtons) {
    const Fenra::GameMode::Main::WordButton* button = entry.Get();
    // Buttons in other states and empty entries are passed over; the count covers those the
    // booster removed.
    if (button == nullptr || button->wordButtonState != Fenra::GameMode::Main::WordButtonState::Remove) continue;
    ++removed;
    // The words to compare with come from the content file, so the check does not rely on the
    // game's own idea of which answers are wrong.
    EXPECT_NE(std::find(level.decoys.begin(), level.decoys.end(), button->word), level.decoys.end())
        << button->word << " is not a decoy";
  }
  EXPECT_EQ(removed, 1);
}

}  // namespace
