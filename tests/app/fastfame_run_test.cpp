// A FastFame run on the real game, signed in to the loopback game server, over a copy of the assets
// whose FastFame content is the test's own: a won run and its result (points, streak, popularity,
// rank board), a wrong pick with a streak at stake (the continue offer, rewarded, cancelled and
// declined) and the quit confirmation (its button and the back key).
#include "app/application.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/node.h"
#include "game/core/prefs_helper.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/fastfame/continue_module.h"
#include "game/modes/fastfame/play_canvas.h"
#include "game/modes/fastfame/quit_module.h"
#include "game/modes/fastfame/word_button.h"
#include "game/modes/game_mode.h"
#include "game/modes/success_canvas.h"
#include "tests/app/app_fixture.h"
#include "tests/app/fastfame_assets.h"
#include "tests/support/capture_log.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
namespace FastFame = Fenra::GameMode::FastFame;
using Fenra::PrefsHelper;
using Mode = Enums::GameMode::GameMode;
using TestSupport::LoopbackGameServer;

// Plays whole FastFame runs through script taps and compares what each leaves behind: controller
// state, stored level record, saved streak, item counts, log lines, analytics and rank boards.
// Start() builds the assets, settings and application and waits for the server login; StartRun()
// then sets the tickets and streak and enters play, and it needs Start() to have succeeded. The
// pick helpers tap a word and run frames until the game has settled, so a test reads state only
// between steps. An ASSERT inside a helper ends just that helper, which is why callers test
// HasFatalFailure() before going on.
constexpr const char* kFastFameButton = "MainMenu/MenuCanvas/HomePage/FastFameModeButton";
constexpr const char* kMode = "GameModes/FastFameGameMode";
constexpr const char* kPlayButton = "GameModes/FastFameGameMode/InitialCanvas/Screen/PlayButton";
// Play() looks for the PlayCanvas component on this Screen child, not on the parent node that
// carries the same name.
constexpr const char* kPlayScreen = "GameModes/FastFameGameMode/PlayCanvas/Screen";
// Only opens the confirmation panel; kConfirmQuit is the button inside that panel which ends the
// run.
constexpr const char* kRunQuitButton = "GameModes/FastFameGameMode/PlayCanvas/Screen/QuitButton";
constexpr const char* kContinueButton = "GameModes/FastFameGameMode/PlayCanvas/Screen/ContinuePanel/Plate/ContinueButton";
constexpr const char* kDeclineButton = "GameModes/FastFameGameMode/PlayCanvas/Screen/ContinuePanel/Plate/DeclineButton";
constexpr const char* kConfirmQuit = "GameModes/FastFameGameMode/PlayCanvas/Screen/QuitPanel/Plate/QuitButton";
// The test's level: three steps, each with its right word and three decoys of its own.
constexpr const char* kRightWords[] = {"cheetah", "rocket", "light"};
// Row s belongs to kRightWords[s]. All twelve words differ, so a tap by text can mean just one
// word of one step.
constexpr const char* kWrongWords[][3] = {
    {"snail", "turtle", "sloth"}, {"barge", "glacier", "tortoise"}, {"molasses", "queue", "dialup"}};
// Level() indexes both word tables up to this count, so it has to match their number of rows.
constexpr int kSteps = 3;

// A file that cannot be read gives empty text, so a missing analytics file counts as no events.
std::string ReadText(const std::filesystem::path& file) { return Engine::ReadFile(file).value_or(""); }

// Both levels of the test carry the same steps and differ only in index, so the picks work
// whichever of the two is dealt.
nlohmann::ordered_json Level(int index) {
  nlohmann::ordered_json level{{"index", index}, {"question", "Name something fast"}};
  level["steps"] = nlohmann::ordered_json::array();
  for (int s = 0; s < kSteps; ++s) {
    // The JSON library turns the two key and value pairs into an object, while the three plain
    // strings stay an array.
    level["steps"].push_back(
        {{"correctAnswer", kRightWords[s]}, {"wrongAnswers", {kWrongWords[s][0], kWrongWords[s][1], kWrongWords[s][2]}}});
  }
  return level;
}

// Gives nullopt both for a record without stats and for a name not among them. An absent stat
// therefore never equals 0, and a check such as Stat(record, "Point") == 0 passes only if the zero
// was really stored. The first entry of the name wins.
std::optional<int> Stat(const Fenra::Classes::LevelData& record, const std::string& name) {
  if (!record.completeStats) return std::nullopt;
  for (const auto& stat : *record.completeStats) {
    if (stat != nullptr && stat->statName == name) return stat->count;
  }
  return std::nullopt;
}

class FastFameRunTest : public ::testing::Test {
 protected:
  FastFameRunTest() : dir_("fastfame-run") {}

  // The shipped assets, copied, with two FastFame levels of the test's own as the English content.
  void MakeAssets() { AppTests::MakeFastFameAssets(dir_.Path(), {Level(0), Level(1)}, environment_); }

  // The game with FastFame open from the first level, signed in to the loopback server, with the
  // simulated rewarded ads ending as given, on the main menu.
  void Start(const std::string& rewardedResult = "completed") {
    // The server comes first because its port is written into the settings further down.
    ASSERT_TRUE(server_.Start());
    MakeAssets();
    if (HasFatalFailure()) return;
    const std::filesystem::path remote = dir_.Path() / "remote.json";
    std::ofstream(remote) << R"({"FastFameLevel": 0})";
    // An ofstream creates no directories, so the data directory has to exist before settings.json
    // is opened in it.
    std::filesystem::create_directories(dir_.Path() / "data");
    nlohmann::json settings = AppTests::QuickAdSettings(rewardedResult);
    // Adds the connection keys to the quick ad settings; update() would overwrite a key of the
    // same name and keeps the others.
    settings.update({{"remoteConfigFile", remote.string()}, {"serverPort", server_.Port()}, {"serverKey", server_.ServerKey()}});
    std::ofstream(dir_.Path() / "data" / "settings.json") << settings.dump();
    app_ = std::make_unique<App::Application>(AppTests::HeadlessOptions(dir_.Path() / "data"));
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    Run("until-menu 10000\n");
    if (HasFatalFailure()) return;
    // Reaching the menu does not mean the login has been answered, so frames run on until the
    // client reports itself active. The null check covers a manager that does not exist yet.
    ASSERT_TRUE(WaitFor([] {
      const Fenra::Database::GameServerManager* client = Fenra::Database::GameServerManager::Instance();
      return client != nullptr && client->clientActive;
    })) << "no login on the loopback server";
  }

  void TearDown() override {
    // app_ is still null when Start() gave up before creating the application.
    if (app_ != nullptr) app_->Shutdown();
  }

  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // Runs frames, giving the server real time to answer, until the condition holds; at most 20 s of
  // game time.
  bool WaitFor(const std::function<bool()>& condition) { return AppTests::WaitForServer(*app_, condition); }

  // With 5 tickets and the given streak: into the entry screen, the play button, until the first
  // step's words take picks.
  void StartRun(int streak) {
    // Tickets and streak are set before the entry screen opens, because that screen reads the
    // saved streak for its bar. Starting from exactly 5 tickets lets a test expect 4 once the play
    // button has spent one.
    Items::SetCount(ItemType::Ticket, 5);
    PrefsHelper::SetFastFameLevel(streak);
    Run(std::string("tap ") + kFastFameButton + "\nrun 1000\nexpect-state GameMode\n");
    if (HasFatalFailure()) return;
    // The streak bar walks to the saved level before the play button shows.
    ASSERT_TRUE(WaitFor([this] { return Controller()->state == GameModeState::Initial && PlayButtonShown(); }))
        << "the entry screen's play button never showed";
    Run(std::string("run 500\ntap ") + kPlayButton + "\n");
    if (HasFatalFailure()) return;
    // Play() is checked for null first because Clickable() uses it unchecked.
    ASSERT_TRUE(WaitFor([this] { return Play() != nullptr && Controller()->state == GameModeState::Play && Clickable(); }))
        << "the run's words never took picks";
  }

  // Looks the node up anew on each call, so no component pointer is kept while frames run. Gives
  // null while the mode's node is not there.
  Fenra::GameMode::GameMode* Controller() const {
    Engine::Node* node = app_->GetHost().Find(kMode);
    return node != nullptr ? node->GetComponent<Fenra::GameMode::GameMode>() : nullptr;
  }
  FastFame::PlayCanvas* Play() const {
    Engine::Node* node = app_->GetHost().Find(kPlayScreen);
    return node != nullptr ? node->GetComponent<FastFame::PlayCanvas>() : nullptr;
  }
  // A missing button counts as not shown, which lets wait conditions call this before the screen
  // exists.
  bool PlayButtonShown() const {
    const Engine::Node* button = app_->GetHost().Find(kPlayButton);
    return button != nullptr && button->ActiveInHierarchy();
  }
  // Needs the mode's node to exist, since the controller is used without a null check.
  Fenra::GameMode::SuccessCanvas* Result() const { return Controller()->successCanvas.Get(); }
  // One word that takes picks is enough. Empty references are skipped, and Play() must not be
  // null.
  bool Clickable() const {
    for (const auto& ref : Play()->wordButtons) {
      if (ref.Get() != nullptr && ref.Get()->canClick) return true;
    }
    return false;
  }

  // Picks the word and waits until the pick has finished (the next step dealt, the offer or the
  // ending).
  void Pick(const std::string& word) {
    Run("tap-text " + word + "\n");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([this] { return !Play()->PickRunning(); })) << "the pick of " << word << " did not finish";
  }
  // Picks the step's right word and waits until the next step takes picks or the run has ended.
  void PickRight(int step) {
    Pick(kRightWords[step]);
    if (HasFatalFailure()) return;
    // A finished pick does not yet mean that the next words take taps, so this waits a second
    // time. After the last step no new words come, and RunEnded() is what ends the wait.
    ASSERT_TRUE(WaitFor([this] { return Play()->RunEnded() || Clickable(); }));
  }
  // Waits for the offer itself rather than for the end of the pick, then runs another 500 so that
  // the panel is up before a test taps its buttons.
  void PickWrongIntoOffer(const std::string& word) {
    Run("tap-text " + word + "\n");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([this] { return Play()->continueModule.Get()->Showing(); })) << "no continue offer";
    Run("run 500\n");
  }

  // Looks only at the first stored FastFame record. A failed query and an empty list both give
  // nullopt.
  std::optional<Fenra::Classes::LevelData> StoredRecord() const {
    const auto records = Fenra::Database::Database::Instance()->GetLevelDatas(Mode::FastFame, "");
    if (!records || records->empty()) return std::nullopt;
    return *records->front();
  }

  // The analytics event names of the run so far, those of FastFame only, in order.
  std::vector<std::string> FastFameEvents() const {
    std::vector<std::string> names;
    // The file is read from its start on each call, so counts taken later in a test include the
    // earlier events.
    std::istringstream lines(ReadText(dir_.Path() / "data" / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      // With exceptions turned off, a line that is not valid JSON gives a discarded value, which
      // is no object and is skipped below.
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_object()) continue;
      const std::string name = event.value("name", "");
      if (name.find("fastfame") != std::string::npos) names.push_back(name);
    }
    return names;
  }
  int Count(const std::vector<std::string>& names, const std::string& name) const {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  // The rank boards holding a record of the score.
  int RankBoardsHolding(std::int64_t score) const {
    // Counts matching records over all boards, so a result of 1 means a single record in total. A
    // board the server has no contents for is passed over.
    int boards = 0;
    for (int rank = 0; rank < Fenra::Database::Database::RankBoardCount; ++rank) {
      const auto records = server_.BoardContents(Fenra::Database::Database::RankLeaderboardID(rank));
      if (!records) continue;
      for (const auto& record : *records) {
        if (record.score == score) ++boards;
      }
    }
    return boards;
  }

  // Members are destroyed from last to first: the application goes before the environment, the
  // directory, the server and the log capture it runs with.
  TestSupport::CaptureLog log_;
  LoopbackGameServer server_;
  TestSupport::TempDirectory dir_;
  TestSupport::ScopedEnvironment environment_;
  std::unique_ptr<App::Application> app_;
};

// One row of the won run test: the streak saved before the run and the points expected from it.
// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct WonCase {
  const char* name;
  int streak;
  int points;
};

// Adds the parameter to the shared fixture, so the plain TEST_F cases can use the same helpers
// without one.
class FastFameWonRunTest : public FastFameRunTest, public ::testing::WithParamInterface<WonCase> {};

// The points are 10 times the streak's multiplier. The row with streak 4 expects 70 points, a
// saved streak of 5 and a popularity 70 higher than before; the row with streak 0 expects 10
// points and a streak of 1.
TEST_P(FastFameWonRunTest, AWonRunScoresItsMultiplierRaisesTheStreakAndCountsIntoPopularity) {
  const WonCase& c = GetParam();
  Start();
  if (HasFatalFailure()) return;
  StartRun(c.streak);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Items::Count(ItemType::Ticket), 4);
  const int popularity = Items::Count(ItemType::PopularityPoint);
  for (int step = 0; step < kSteps; ++step) {
    PickRight(step);
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(WaitFor([this] { return Controller()->state == GameModeState::Success; }));
  const auto stored = StoredRecord();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->status, Status::Completed);
  EXPECT_EQ(Stat(*stored, "Point"), c.points);
  EXPECT_EQ(Stat(*stored, "ShowContinue"), 0);
  // Read before any further frames run: the record already holds the points while the popularity
  // still has its old value.
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), popularity) << "credited before the count-up";

  ASSERT_TRUE(WaitFor([this] { return Controller()->state == GameModeState::Initial; }))
      << "the result screen did not return to the entry screen by itself";
  EXPECT_EQ(PrefsHelper::FastFameLevel(), c.streak + 1);
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), popularity + c.points);
  EXPECT_TRUE(log_.Contains("FastFame---WIN"));
  // The board holds the new popularity total, not the points of this run. The submission needs a
  // server answer, hence the wait.
  ASSERT_TRUE(WaitFor([&] { return RankBoardsHolding(popularity + c.points) == 1; }))
      << "the score is not on exactly one rank board";

  const std::vector<std::string> events = FastFameEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "c_fastfame_play");
  EXPECT_EQ(Count(events, "c_fastfame_play"), 1);
  EXPECT_EQ(Count(events, "c_fastfame_right_p"), kSteps);
  EXPECT_EQ(Count(events, "c_fastfame_wrong_p"), 0);
  // Each right pick sends its pair: the event with the level, then the level's own event.
  for (std::size_t i = 1; i + 1 < events.size(); i += 2) {
    // With three right picks the play event is at index 0 and the pairs start at 1, 3 and 5.
    EXPECT_EQ(events[i], "c_fastfame_right_p");
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(events[i + 1].rfind("c_level_fastfame_right_", 0), 0u) << events[i + 1];
  }
}

INSTANTIATE_TEST_SUITE_P(Streaks, FastFameWonRunTest,
                         ::testing::Values(WonCase{"AtStreak0", 0, 10}, WonCase{"AtStreak4", 4, 70}),
                         [](const ::testing::TestParamInfo<WonCase>& row) { return std::string(row.param.name); });

// A wrong pick at step 0 followed by a completed ad keeps the run alive: stepIndex stays 0 and all
// three right words are still to be picked. The win then counts as if nothing had happened, with
// 10 times 3 points and the streak going from 2 to 3, while ShowContinue records the one offer.
TEST_F(FastFameRunTest, ARewardedContinueRetriesTheSameStepWithTheWrongWordInert) {
  Start("completed");
  if (HasFatalFailure()) return;
  StartRun(2);
  if (HasFatalFailure()) return;
  PickWrongIntoOffer(kWrongWords[0][0]);
  if (HasFatalFailure()) return;
  Run(std::string("tap ") + kContinueButton + "\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([this] { return !Play()->continueModule.Get()->Showing() && !Play()->PickRunning() && Clickable(); }));
  EXPECT_EQ(Play()->stepIndex, 0) << "the same step is picked again";
  // Taken before the second tap on the same word, so an unchanged size shows that the tap was
  // ignored.
  const std::size_t picks = Play()->userAnswers.size();
  Run(std::string("tap-text ") + kWrongWords[0][0] + "\nrun 500\n");
  EXPECT_EQ(Play()->userAnswers.size(), picks) << "the wrong word took a second pick";
  EXPECT_FALSE(Play()->continueModule.Get()->Showing());
  const std::vector<std::string> events = FastFameEvents();
  EXPECT_EQ(Count(events, "c_fastfame_wrong_p"), 1);
  EXPECT_EQ(Count(events, "c_level_fastfame_protect_p"), 1);
  EXPECT_EQ(Count(events, "c_add_fastfameprotect_rewarded"), 1);
  EXPECT_EQ(Count(events, "c_level_fastfame_continue_p"), 1) << "the offer taken sends its continue event";

  for (int step = 0; step < kSteps; ++step) {
    PickRight(step);
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(WaitFor([this] { return Controller()->state == GameModeState::Initial; }));
  const auto stored = StoredRecord();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(Stat(*stored, "Point"), 30) << "the multiplier of streak 2 is 3";
  EXPECT_EQ(Stat(*stored, "ShowContinue"), 1);
  EXPECT_EQ(PrefsHelper::FastFameLevel(), 3);
}

// An ad closed early grants nothing, so the offer stays open and the run stays in Play until it is
// declined. Declining still passes through the Success state, but with 0 points, a streak reset
// from 2 to 0 and unchanged popularity.
TEST_F(FastFameRunTest, ACancelledAdReopensTheChoiceAndDecliningLosesTheRun) {
  Start("closedEarly");
  if (HasFatalFailure()) return;
  StartRun(2);
  if (HasFatalFailure()) return;
  const int popularity = Items::Count(ItemType::PopularityPoint);
  PickWrongIntoOffer(kWrongWords[0][1]);
  if (HasFatalFailure()) return;
  Run(std::string("tap ") + kContinueButton + "\nrun 1500\n");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Play()->continueModule.Get()->Showing()) << "the choice closed after a cancelled ad";
  EXPECT_EQ(Controller()->state, GameModeState::Play);
  EXPECT_EQ(Count(FastFameEvents(), "c_level_fastfame_protect_p"), 0);

  Run(std::string("tap ") + kDeclineButton + "\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([this] { return Controller()->state == GameModeState::Success; }));
  const auto stored = StoredRecord();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(Stat(*stored, "Point"), 0);
  // The choice reopened after the ad is still the same offer, so the count stays at 1.
  EXPECT_EQ(Stat(*stored, "ShowContinue"), 1);
  ASSERT_TRUE(WaitFor([this] { return Controller()->state == GameModeState::Initial; }));
  EXPECT_TRUE(log_.Contains("FastFame---MULTIPLE_STREAK"));
  EXPECT_FALSE(log_.Contains("FastFame---WIN"));
  EXPECT_EQ(PrefsHelper::FastFameLevel(), 0);
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), popularity);
  EXPECT_EQ(Count(FastFameEvents(), "c_level_fastfame_continue_p"), 1);
}

// One right word is picked before quitting, so the stored 0 shows that progress within a run earns
// nothing. The record is nevertheless marked Completed, and the streak falls from 3 to 0.
TEST_F(FastFameRunTest, AConfirmedQuitStoresNoPointsEndsTheStreakAndShowsNoResult) {
  Start();
  if (HasFatalFailure()) return;
  StartRun(3);
  if (HasFatalFailure()) return;
  PickRight(0);
  if (HasFatalFailure()) return;
  Run(std::string("tap ") + kRunQuitButton + "\nrun 500\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Play()->quitModule.Get()->Showing());
  // Both wait conditions below also set this flag, so a result screen that appears only briefly
  // during the waits is noticed as well.
  bool resultShown = false;
  Run(std::string("tap ") + kConfirmQuit + "\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] {
    if (Result()->GetNode()->ActiveInHierarchy()) resultShown = true;
    return Controller()->state == GameModeState::Initial;
  }));
  EXPECT_TRUE(WaitFor([&] {
    if (Result()->GetNode()->ActiveInHierarchy()) resultShown = true;
    return PlayButtonShown();
  })) << "the entry screen did not come back";
  EXPECT_FALSE(resultShown);
  const auto stored = StoredRecord();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->status, Status::Completed);
  EXPECT_EQ(Stat(*stored, "Point"), 0);
  EXPECT_EQ(PrefsHelper::FastFameLevel(), 0);
  EXPECT_EQ(Count(FastFameEvents(), "c_level_fastfame_exit_yes_p"), 1);
}

// The back key must only ask: the run stays in Play and the streak of 1 is kept. The test ends
// with the panel open, and TearDown() shuts the game down from there.
TEST_F(FastFameRunTest, BackDuringARunOpensTheQuitConfirmation) {
  Start();
  if (HasFatalFailure()) return;
  StartRun(1);
  if (HasFatalFailure()) return;
  Run("back\nrun 500\n");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Play()->quitModule.Get()->Showing());
  EXPECT_EQ(Controller()->state, GameModeState::Play);
  EXPECT_EQ(PrefsHelper::FastFameLevel(), 1) << "nothing is decided before the confirmation";
}

}  // namespace
