// The main menu's arrival on the real game against the loopback game server: the steps come in
// their order, each waiting for the one before it to close; a game mode asked for from a popup in
// the middle ends the arrival; a rank crossed by the pending popularity is replayed and claimed.
#include "app/application.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/tutorial_step_ids.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/menus/daily_reward/daily_reward_canvas.h"
#include "game/menus/leaderboard/leaderboard.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/menus/profile/profile_canvas.h"
#include "game/menus/ranks/ranks_canvas.h"
#include "game/ui/ui_element.h"
#include "tests/app/app_fixture.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using Fenra::UI::Modules::Ranks::RanksCanvas;

constexpr const char* kRanksClose = "RanksCanvas/Popup/Panel/CloseButton";
constexpr const char* kRanksPlay = "RanksCanvas/Popup/Panel/PlayButton";
constexpr const char* kLeaderboardTab = "MainMenu/MenuCanvas/TabBar/LeaderboardTab";
constexpr const char* kLeaderboardCaption = "TutorialManager/Caption_leaderboard_open";

using Server = TestSupport::LoopbackGameServer;

class ArrivalRunTest : public ::testing::Test {
 protected:
  ArrivalRunTest() : started_(server_.Start()) {}

  // Starts a returning player's game (the prefs adjusted by `adjust` first), with `pending`
  // popularity waiting to fly in on top of `popularity`, and runs it until the menu has started
  // showing.
  void StartGame(int popularity, int pending, const std::function<void(Engine::PrefsStore&)>& adjust,
                 bool offline = false) {
    ASSERT_TRUE(started_);
    const std::filesystem::path data = dir_.Path() / "data";
    App::Options options = AppTests::FreshHeadlessOptions(data);
    options.offline = offline;
    AppTests::SeedReturningPlayer(data, *options.now);
    {
      std::unique_ptr<Engine::PrefsStore> prefs = Engine::PrefsStore::Open(data / "prefs.sqlite");
      // The ranks popup replays from the total before the level.
      prefs->SetInt(Fenra::PrefKeys::RankLastPopularityPoint, popularity);
      adjust(*prefs);
      prefs->Flush();
    }
    const std::filesystem::path remote = dir_.Path() / "remote.json";
    std::ofstream(remote) << "{}";
    options.settingsFile = AppTests::WriteLoopbackSettings(dir_.Path(), server_, remote);
    app_ = std::make_unique<App::Application>(options);
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    Items::SetCount(ItemType::PopularityPoint, popularity);
    Items::SetCacheCount(ItemType::PopularityPoint, pending);
    ASSERT_TRUE(AppTests::ReachMain(*app_));
  }

  void TearDown() override {
    if (app_) app_->Shutdown();
  }

  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // Runs frames (with real time for the server's answers) until the condition holds, noting the
  // frame at which each watched step was first seen open.
  bool RunWatching(const std::function<bool()>& condition) {
    return AppTests::RunUntilWallClock(*app_, [&] {
      Watch();
      return condition();
    });
  }

  void Watch() {
    ++frame_;
    const Fenra::MainMenuReward* reward = Fenra::MainMenuReward::Instance();
    Note("reward flights", reward != nullptr && reward->uiElement.Get() != nullptr && reward->uiElement.Get()->IsActive());
    const RanksCanvas* ranks = RanksCanvas::Instance();
    Note("ranks", ranks != nullptr && ranks->isActive);
    const Fenra::ProfileCanvas* profile = Fenra::ProfileCanvas::Instance();
    Note("profile", profile != nullptr && profile->isActive);
    Note("leaderboard tutorial", Active(kLeaderboardCaption));
    const auto* gift = Fenra::UI::DailyReward::DailyRewardCanvas::Instance();
    Note("daily reward", gift != nullptr && gift->isActive);
    Note("reminders", std::filesystem::exists(dir_.Path() / "data" / "notifications.json"));
  }

  void Note(const std::string& step, bool open) {
    if (open && !seen_.count(step)) seen_[step] = frame_;
  }
  bool Seen(const std::string& step) const { return seen_.count(step) != 0; }
  int SeenAt(const std::string& step) const { return seen_.at(step); }

  bool Active(const std::string& path) const {
    const Engine::Node* node = app_->GetHost().Find(path);
    return node != nullptr && node->ActiveInHierarchy();
  }

  static bool RanksOpen() { return RanksCanvas::Instance() != nullptr && RanksCanvas::Instance()->isActive; }
  static bool ProfileOpen() {
    return Fenra::ProfileCanvas::Instance() != nullptr && Fenra::ProfileCanvas::Instance()->isActive;
  }

  Server server_;
  bool started_;
  TestSupport::TempDirectory dir_{"arrival-run"};
  std::unique_ptr<App::Application> app_;
  std::map<std::string, int> seen_;
  int frame_ = 0;
};

// A returning player without a name, 30 points short of the leaderboard's 1500 with 30 more
// pending and the daily gift due: the pending points fly in, the ranks popup (a rank reward
// waits) and the profile prompt open, the leaderboard step waits for both to close and the gift
// for the leaderboard page to close.
TEST_F(ArrivalRunTest, TheStepsComeInOrderEachAfterThePopupBeforeItHasClosed) {
  StartGame(1490, 30, [](Engine::PrefsStore& prefs) {
    prefs.SetString(Fenra::PrefKeys::Username, "-");
    prefs.DeleteKey(Fenra::TutorialStepIds::LeaderboardOpen);
    prefs.DeleteKey(Fenra::PrefKeys::DailyReward);
    // Three Main levels played: the arrival sets the reminders up.
    nlohmann::json levels = nlohmann::json::array();
    for (int index = 0; index < 4; ++index) {
      levels.push_back({{"levelID", std::to_string(index)}, {"levelIndex", index}, {"levelMode", ""},
                        {"status", index < 3 ? 2 : 1}, {"completeStats", nlohmann::json::array()},
                        {"rewards", nlohmann::json::array()}});
    }
    prefs.SetString("_Main_", levels.dump());
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunWatching([] { return RanksOpen() && ProfileOpen(); })) << "the ranks popup and the profile prompt";
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 1520);
  ASSERT_TRUE(Seen("reward flights"));
  EXPECT_LT(SeenAt("reward flights"), SeenAt("ranks")) << "the ranks popup opens when the flights are over";
  EXPECT_LE(SeenAt("ranks"), SeenAt("profile"));

  // The name, on the server; the arrival still waits for the ranks popup.
  Run("run 1500\ntap ProfileCanvas/Popup/AvatarPanel/Grid/Avatar3\nrun 500\ntap ProfileCanvas/Popup/AvatarPanel/SelectButton\n"
      "run 1000\ntap ProfileCanvas/Popup/NamePanel/NameField\ntype Annabel\nrun 200\n"
      "tap ProfileCanvas/Popup/NamePanel/SubmitButton\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunWatching([] { return !ProfileOpen(); })) << "the name was not taken";
  Run("run 2000\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Seen("leaderboard tutorial")) << "the leaderboard step came while the ranks popup was open";

  Run(std::string("tap ") + kRanksClose + "\n");
  if (HasFatalFailure()) return;
  const int ranksClosed = frame_;
  ASSERT_TRUE(RunWatching([this] { return Active(kLeaderboardCaption); }));
  EXPECT_GT(SeenAt("leaderboard tutorial"), ranksClosed);
  EXPECT_FALSE(Seen("daily reward"));

  // The step points at the leaderboard tab; the gift waits until the page has closed again.
  Run(std::string("run 500\ntap ") + kLeaderboardTab + "\n");
  if (HasFatalFailure()) return;
  const Fenra::Leaderboard* board = Fenra::MainMenuCanvas::Instance()->leaderboard.Get();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(RunWatching([board] { return board->isActive; }));
  int frames = 0;
  ASSERT_TRUE(RunWatching([&frames] { return ++frames > 180; }));
  EXPECT_FALSE(Active(kLeaderboardCaption));
  EXPECT_FALSE(Seen("daily reward")) << "the gift came while the leaderboard page was open";
  Run("back\n");
  if (HasFatalFailure()) return;
  const int boardClosed = frame_;
  ASSERT_TRUE(RunWatching([] {
    const auto* gift = Fenra::UI::DailyReward::DailyRewardCanvas::Instance();
    return gift != nullptr && gift->isActive;
  }));
  EXPECT_GT(SeenAt("daily reward"), boardClosed);
  Run("until-menu 10000\n");
  if (HasFatalFailure()) return;
  EXPECT_GT(SeenAt("reminders"), boardClosed) << "the reminders were set up before the arrival's end";
  EXPECT_TRUE(Engine::PrefsStore::Current()->GetInt(Fenra::PrefKeys::NotificationsInit) != 0);
}

// The ranks popup's Play asks for a Main level in the middle of the arrival: the menu leaves for
// the level and the rest of the arrival (the daily gift) never comes.
TEST_F(ArrivalRunTest, AModeAskedForFromTheRanksPopupEndsTheArrival) {
  StartGame(90, 30, [](Engine::PrefsStore& prefs) { prefs.DeleteKey(Fenra::PrefKeys::DailyReward); });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunWatching([] { return RanksOpen(); }));
  Run(std::string("run 1000\ntap ") + kRanksPlay + "\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunWatching([] { return Fenra::GameManager::Instance()->GameState() == GameState::GameMode; }));
  Run("run 3000\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Seen("daily reward")) << "the arrival went on after the mode was asked for";
  EXPECT_FALSE(Fenra::MainMenuCanvas::Instance()->IsActive());
}

// Pending popularity crossing into Rookie (whose coins the saved rank table makes 25): the reward
// flight opens the ranks popup, which replays the fill from the saved total; the claim pays the
// coins its icons carry (20: two icons of 10) and marks the rewards taken.
TEST_F(ArrivalRunTest, ARankCrossedOnArrivalIsReplayedAndItsClaimPaysWholeTensAndIsMarkedTaken) {
  StartGame(90, 30, [](Engine::PrefsStore& prefs) {
    nlohmann::json ranks = nlohmann::json::parse(R"([
      {"rankID":0,"rankName":"Newcomer","minScore":0,"maxScore":100,"bonusRewardPoint":50,"rewards":[],
       "bonusRewards":[{"count":20,"hasTake":true,"type":0}]},
      {"rankID":1,"rankName":"Rookie","minScore":100,"maxScore":250,"bonusRewardPoint":175,
       "rewards":[{"count":25,"hasTake":false,"type":0}],"bonusRewards":[{"count":1,"hasTake":false,"type":4}]},
      {"rankID":2,"rankName":"Talent","minScore":250,"maxScore":2147483647,"bonusRewardPoint":375,"rewards":[],
       "bonusRewards":[]}])");
    prefs.SetString(Fenra::PrefKeys::RankData, ranks.dump());
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunWatching([] { return RanksOpen(); }));
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 120) << "the pending points were credited";
  EXPECT_EQ(Items::CacheCount(ItemType::PopularityPoint), 0);
  const RanksCanvas* popup = RanksCanvas::Instance();
  EXPECT_TRUE(popup->Filling()) << "the popup replays the gain";
  Run("run 4000\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(popup->Filling());
  EXPECT_EQ(Engine::PrefsStore::Current()->GetInt(Fenra::PrefKeys::RankLastPopularityPoint), 120);

  const int coins = Items::Count(ItemType::Coin);
  Run("tap RanksCanvas/Popup/Panel/List/Content/Rank1/Rewards/ClaimButton\nrun 4000\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Items::Count(ItemType::Coin), coins + 20);
  const nlohmann::json saved = nlohmann::json::parse(Engine::PrefsStore::Current()->GetString(Fenra::PrefKeys::RankData));
  ASSERT_TRUE(saved.is_array() && saved.size() == 3u) << saved;
  EXPECT_TRUE(saved[1]["rewards"][0]["hasTake"].get<bool>()) << saved[1];
  Run(std::string("tap ") + kRanksClose + "\nuntil-menu 10000\n");
}

struct LeaderboardStepCase {
  const char* name;
  int popularity;
  bool offline;
  bool shown;
};

class ArrivalLeaderboardStepTest : public ArrivalRunTest, public ::testing::WithParamInterface<LeaderboardStepCase> {};

// The leaderboard step waits for more than 1499 popularity, a reachable device and an active
// game-server client; it comes once.
TEST_P(ArrivalLeaderboardStepTest, TheLeaderboardStepComesAbove1499PointsOnlyOnline) {
  const LeaderboardStepCase& c = GetParam();
  StartGame(c.popularity, 0, [](Engine::PrefsStore& prefs) { prefs.DeleteKey(Fenra::TutorialStepIds::LeaderboardOpen); },
            c.offline);
  if (HasFatalFailure()) return;
  int frames = 0;
  ASSERT_TRUE(RunWatching([&] { return Seen("leaderboard tutorial") || ++frames > 300; }));
  EXPECT_EQ(Seen("leaderboard tutorial"), c.shown);
  if (!c.shown) return;
  // Past the tab bar's hold at the start of the arrival.
  Run(std::string("run 1200\ntap ") + kLeaderboardTab + "\nrun 2000\nback\nuntil-menu 10000\n");
  if (HasFatalFailure()) return;
  // The next arrival does not show it again.
  seen_.clear();
  Fenra::MainMenuCanvas* menu = Fenra::MainMenuCanvas::Instance();
  menu->StartTask(menu->Refresh());
  frames = 0;
  ASSERT_TRUE(RunWatching([&] { return ++frames > 300; }));
  EXPECT_FALSE(Seen("leaderboard tutorial"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrivalLeaderboardStepTest,
                         ::testing::Values(LeaderboardStepCase{"At1499", 1499, false, false},
                                           LeaderboardStepCase{"At1500", 1500, false, true},
                                           LeaderboardStepCase{"At1500Offline", 1500, true, false}),
                         [](const ::testing::TestParamInfo<LeaderboardStepCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
