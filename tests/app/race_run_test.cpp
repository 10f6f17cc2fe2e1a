// The race on the real game, headless, signed in to the loopback game server inside the race
// event's window: the race button, the join, the rows of the race page, the upload of perfect
// answers at the menu's arrival, and the claims once the server's room is over.
#include "app/application.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/enums.h"
#include "game/data/game_server_manager.h"
#include "game/data/race/player.h"
#include "game/data/wallet.h"
#include "game/menus/main_menu/rivazezeruverezur_button.h"
#include "game/modes/main/play_canvas.h"
#include "game/modes/race/rivazezeruverezur.h"
#include "game/modes/race/rivazezeruverezur_player.h"
#include "game/popups/loading_canvas.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/ui_element.h"
#include "tests/app/app_fixture.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Fenra::UI::Modules::RivaZezEruverezur;
using Server = TestSupport::LoopbackGameServer;
using Wallet = Fenra::Database::Wallet::Wallet;

constexpr const char* kRaceButton = "MainMenu/MenuCanvas/HomePage/RivaZezEruverezurButton";
constexpr const char* kRaceCanvas = "RivaZezEruverezurCanvas";
constexpr const char* kAddScore = "/v2/rpc/AddScoreTournamentRoom";
constexpr const char* kShowResult = "/v2/rpc/UpdateShowResultTournamentRoom";
constexpr int kDuration = 3600;
constexpr int kMaxScore = 30;

class RaceRunTest : public ::testing::Test {
 protected:
  RaceRunTest() : started_(server_.Start()) {}

  // Starts the game with the race event running around the clock's now and its levels reached,
  // and runs it onto the main menu once the race module has read the player's room.
  void StartGame(const std::string& rewardedResult = "completed") {
    ASSERT_TRUE(started_);
    const auto remote = dir_.Path() / "remote.json";
    std::ofstream(remote) << nlohmann::json{{"rfpActive", 1},
                                            {"rfpLevel", 0},
                                            {"rfpDuration", kDuration},
                                            {"rfpMaxScore", kMaxScore},
                                            {"rfpStartTime", "2026/1/1"},
                                            {"rfpEndTime", "2027/1/1"}}
                                 .dump();
    App::Options options = AppTests::HeadlessOptions(dir_.Path() / "data");
    options.settingsFile =
        AppTests::WriteLoopbackSettings(dir_.Path(), server_, remote, AppTests::QuickAdSettings(rewardedResult));
    app_ = std::make_unique<App::Application>(options);
    Engine::Input::Reset();
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    Engine::PrefsStore::Current()->SetInt(Fenra::PrefKeys::RfpLevel, 0);
    // The race screen has been seen: the arrival does not open it by itself.
    Fenra::PrefsHelper::SetRFPHasPlay(true);
    ASSERT_TRUE(AppTests::ReachMain(*app_));
    ASSERT_TRUE(RunUntil([] {
      const RivaZezEruverezur* module = RivaZezEruverezur::Instance();
      return module != nullptr && module->TimerRunning();
    })) << "the race module did not read the room after the login";
    // The race button's show animation.
    RunScript("run 2000\n");
  }

  void TearDown() override { Engine::Input::Reset(); }

  // Frames of the game until the condition holds; answers arrive on the server's thread, so this
  // also looks at the wall clock (eight seconds at most).
  bool RunUntil(const std::function<bool()>& condition) { return AppTests::RunUntilWallClock(*app_, condition); }

  void RunScript(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  static std::string Me() { return Fenra::Database::GameServerManager::Instance()->Account()->userId; }
  static RivaZezEruverezur* Module() { return RivaZezEruverezur::Instance(); }
  static bool PageShows(const Engine::WeakRef<Fenra::UI::UIElement>& page) {
    const Fenra::UI::UIElement* element = page.Get();
    return element != nullptr && element->IsActive();
  }

  Fenra::RivaZezEruverezurButton* Button() const {
    Engine::Node* node = app_->GetHost().Find(kRaceButton);
    return node != nullptr ? node->GetComponent<Fenra::RivaZezEruverezurButton>() : nullptr;
  }
  std::string ButtonTimer() const {
    const Fenra::RivaZezEruverezurButton* button = Button();
    const Engine::UI::Text* text = button != nullptr ? button->timerText.Get() : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
  }
  std::string ButtonRank() const {
    const Fenra::RivaZezEruverezurButton* button = Button();
    const Engine::UI::Text* text = button != nullptr ? button->rankText.Get() : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
  }

  // The user ids on the race page's rows, top to bottom, while they are filled.
  static std::vector<std::string> RowIds() {
    std::vector<std::string> ids;
    for (const auto& ref : Module()->players) {
      const Fenra::UI::Modules::RivaZezEruverezurPlayer* row = ref.Get();
      if (row != nullptr && row->player != nullptr) ids.push_back(row->player->userId);
    }
    return ids;
  }

  // A room of the race's time and target with the given players, opened `age` seconds ago by the
  // server's clock.
  std::string PutRoom(std::vector<Server::RacePlayer> players, int age) {
    Server::RaceRoom room;
    room.createTime = server_.Now() - age;
    room.duration = kDuration;
    room.maxScore = kMaxScore;
    room.players = std::move(players);
    return server_.PutRoom(std::move(room));
  }
  static Server::RacePlayer Seat(std::string userId, int score, int completedRank = -1) {
    Server::RacePlayer player;
    player.userId = std::move(userId);
    player.score = score;
    player.completedRank = completedRank;
    return player;
  }

  // Taps the race button and waits for the page the room's state shows.
  void OpenRace(const std::function<bool()>& shown) {
    RunScript("tap " + std::string(kRaceButton) + "\nrun 200\n");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil(shown)) << "the race screen did not show the expected page";
  }

  Server server_;
  bool started_;
  TestSupport::TempDirectory dir_{"app_race_run"};
  std::unique_ptr<App::Application> app_;
};

TEST_F(RaceRunTest, TheButtonShowsJoinAndTheJoinSeatsThePlayerWithTheBotsInPlaceOrder) {
  StartGame();
  if (HasFatalFailure()) return;
  // Runners waiting in an open room of the race's time and target: the join takes a seat there.
  const std::string room = PutRoom({Seat("bot-low", 3), Seat("bot-high", 12), Seat("bot-mid", 5)}, 60);
  ASSERT_TRUE(RunUntil([this] { return ButtonTimer() == "Join"; })) << ButtonTimer();

  OpenRace([] { return PageShows(Module()->joinPage); });
  RunScript("run 1000\ntap " + std::string(kRaceCanvas) + "/JoinPage/Panel/JoinButton\nrun 100\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([] { return PageShows(Module()->racePage); })) << "no race page after the join";

  const auto seated = server_.RoomOf(Me());
  ASSERT_TRUE(seated.has_value());
  EXPECT_EQ(seated->key, room);
  EXPECT_EQ(seated->players.size(), 4u);
  ASSERT_NE(Module()->CurrentRoom(), nullptr);
  EXPECT_EQ(Module()->CurrentRoom()->key, room);
  // Highest score first; the new player, with none yet, last.
  EXPECT_EQ(RowIds(), (std::vector<std::string>{"bot-high", "bot-mid", "bot-low", Me()}));
}

TEST_F(RaceRunTest, FinishedRunnersRankAheadOfRunnersByTheirFinishingOrder) {
  StartGame();
  if (HasFatalFailure()) return;
  PutRoom({Seat("bot-runner", 29), Seat(Me(), kMaxScore, 1), Seat("bot-first", kMaxScore, 0), Seat("bot-slow", 4)},
          60);
  OpenRace([] { return PageShows(Module()->racePage); });
  if (HasFatalFailure()) return;
  EXPECT_EQ(RowIds(), (std::vector<std::string>{"bot-first", Me(), "bot-runner", "bot-slow"}));
}

// ---- Perfect answers of Main levels ----

std::filesystem::path SourceDir() {
  const char* assets = std::getenv("TALLYQUEST_ASSETS_DIR");
  return assets != nullptr ? std::filesystem::path(assets).parent_path() : std::filesystem::current_path();
}

// The payload of a procedure call: the body is a JSON string literal holding the payload's text.
nlohmann::json Payload(const Server::LoggedRequest& request) {
  const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (!body.is_string()) return nlohmann::json();
  return nlohmann::json::parse(body.get<std::string>(), nullptr, false);
}

class RaceUploadRunTest : public RaceRunTest {
 protected:
  // Seats the player through the race screen's join in a room where two runners wait, and
  // closes the screen again.
  void JoinTheRace() {
    room_ = PutRoom({Seat("bot-a", 2), Seat("bot-b", 1)}, 60);
    OpenRace([] { return PageShows(Module()->joinPage); });
    if (HasFatalFailure()) return;
    RunScript("run 1000\ntap " + std::string(kRaceCanvas) + "/JoinPage/Panel/JoinButton\nrun 100\n");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([] { return PageShows(Module()->racePage) && Module()->canClickPlay; }));
    RunScript("run 500\ntap " + std::string(kRaceCanvas) + "/RacePage/Panel/BackButton\nrun 2000\nexpect-state Main\n");
    if (HasFatalFailure()) return;
    ASSERT_EQ(Module()->Status(), RoomStatus::PLAYING);
  }

  // The first Main level with its four picks in the order of the cards (every pick perfect);
  // whether the race cue played on one of its frames.
  bool PlayFirstLevel() {
    std::istringstream script(Engine::ReadFile(SourceDir() / "tests/app/main_tutorial_level.script").value_or(""));
    bool cue = false;
    for (std::string line; std::getline(script, line);) {
      if (line.rfind("run ", 0) != 0) {
        RunScript(line + "\n");
        if (HasFatalFailure()) return cue;
        continue;
      }
      // The script's waits, frame by frame, looking at the cue.
      const int frames = std::stoi(line.substr(4)) * 60 / 1000;
      for (int frame = 0; frame < frames; ++frame) {
        app_->GetHost().Advance(1.0 / 60, 1.0 / 60);
        Engine::Node* node = app_->GetHost().Find("GameModes/MainGameMode/PlayCanvas/Screen");
        const auto* canvas = node != nullptr ? node->GetComponent<Fenra::GameMode::Main::PlayCanvas>() : nullptr;
        const auto* animation = canvas != nullptr ? canvas->rivaZezEruverezurShowAnimation.Get() : nullptr;
        cue = cue || (animation != nullptr && animation->IsPlaying());
      }
    }
    return cue;
  }

  std::string room_;
};

TEST_F(RaceUploadRunTest, PerfectPicksPlayTheRaceCueAndGoToTheRoomOnceAtTheArrival) {
  StartGame();
  if (HasFatalFailure()) return;
  JoinTheRace();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(PlayFirstLevel()) << "no race cue on a perfect pick while the room plays";
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([this] { return !server_.RequestsTo(kAddScore).empty(); })) << "no upload at the arrival";
  RunScript("run 3000\n");
  if (HasFatalFailure()) return;

  const auto uploads = server_.RequestsTo(kAddScore);
  ASSERT_EQ(uploads.size(), 1u);
  const nlohmann::json payload = Payload(uploads[0]);
  EXPECT_EQ(payload.value("score", -1), 4);
  EXPECT_EQ(payload.value("key", ""), room_);
  EXPECT_FALSE(payload.value("uploadId", "").empty());
  EXPECT_EQ(server_.RoomOf(Me())->players.back().score, 4);
  EXPECT_EQ(Wallet::GetCacheCount(ItemType::PerfectAnswer), 0) << "the uploaded perfect answers stay pending";
  ASSERT_TRUE(RunUntil([this] { return ButtonRank() == "1"; })) << ButtonRank();
  const std::string timer = ButtonTimer();
  EXPECT_FALSE(timer.empty());
  EXPECT_NE(timer, "Join");
  EXPECT_NE(timer, "COMPLETE");
  EXPECT_NE(timer.find_first_of("0123456789"), std::string::npos) << timer;
}

TEST_F(RaceUploadRunTest, AnUploadWhoseAnswerWasLostIsSentAgainAndCountedOnce) {
  StartGame();
  if (HasFatalFailure()) return;
  JoinTheRace();
  if (HasFatalFailure()) return;
  server_.InjectFault({Server::FaultKind::DropConnection, 0, 1, kAddScore, true});
  PlayFirstLevel();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([this] {
    const auto uploads = server_.RequestsTo(kAddScore);
    return !uploads.empty() && uploads[0].dropped;
  })) << "no upload at the arrival";
  RunScript("run 3000\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(server_.RoomOf(Me())->players.back().score, 4) << "the server took the upload";
  EXPECT_EQ(Wallet::GetCacheCount(ItemType::PerfectAnswer), 4) << "an unanswered upload leaves them pending";
  RunScript(AppTests::kCloseRanksPopup);
  if (HasFatalFailure()) return;

  // The next arrival: a level left with the back button.
  const std::string level = "tap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 4000\ntap GameModes/MainGameMode/PlayCanvas/Screen/BackButton\nrun 3000\nexpect-state Main\n";
  RunScript(level);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([this] { return server_.RequestsTo(kAddScore).size() == 2 && server_.RequestsTo(kAddScore)[1].status == 200; }));
  RunScript("run 3000\n");
  if (HasFatalFailure()) return;
  const auto uploads = server_.RequestsTo(kAddScore);
  EXPECT_EQ(Payload(uploads[1]), Payload(uploads[0])) << "the same upload is sent again";
  EXPECT_EQ(server_.RoomOf(Me())->players.back().score, 4) << "counted twice";
  EXPECT_EQ(Wallet::GetCacheCount(ItemType::PerfectAnswer), 0);
}

// ---- The end of the race ----

struct ClaimCase {
  const char* name;
  int myScore;
  int myCompletedRank;
  const char* rewardedResult;
  const char* tap;  // under the race canvas
  bool completePage;
  int coins;
  int popularity;
};

class RaceClaimRunTest : public RaceRunTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(RaceClaimRunTest, AnOverRoomShowsItsPageAndTheClaimPaysItsReward) {
  const ClaimCase& c = GetParam();
  // Sessions outlast the clock's move, which the game's own clock does not follow.
  server_.SetTokenLifetimes(std::chrono::hours(24), std::chrono::hours(48));
  StartGame(c.rewardedResult);
  if (HasFatalFailure()) return;
  const std::string room = PutRoom({Seat("bot-a", 20), Seat(Me(), c.myScore, c.myCompletedRank), Seat("bot-b", 8)}, 60);
  // The server's clock moves past the race's end: the server reports the room over.
  server_.AdvanceClock(std::chrono::seconds(kDuration));
  ASSERT_EQ(server_.RoomStatus(room), Server::RoomOver);
  const int coins = Wallet::GetCacheCount(ItemType::Coin);
  const int popularity = Wallet::GetCacheCount(ItemType::PopularityPoint);

  OpenRace([&c] { return PageShows(c.completePage ? Module()->completePage : Module()->timeOutPage); });
  if (HasFatalFailure()) return;
  EXPECT_FALSE(PageShows(c.completePage ? Module()->timeOutPage : Module()->completePage));
  RunScript("run 4000\ntap " + std::string(kRaceCanvas) + "/" + c.tap + "\nrun 100\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([] {
    return !PageShows(Module()->completePage) && !PageShows(Module()->timeOutPage) && !Module()->BlocksBackKey();
  })) << "the claim did not close the race screen";

  EXPECT_EQ(server_.RequestsTo(kShowResult).size(), 1u);
  const auto player = server_.Rooms().back().players[1];
  EXPECT_EQ(player.userId, Me());
  EXPECT_EQ(player.hasShowResult, 1);
  EXPECT_EQ(Wallet::GetCacheCount(ItemType::Coin) - coins, c.coins);
  EXPECT_EQ(Wallet::GetCacheCount(ItemType::PopularityPoint) - popularity, c.popularity);
  EXPECT_FALSE(server_.RoomOf(Me()).has_value()) << "the shown result frees the player's seat";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RaceClaimRunTest,
    ::testing::Values(
        ClaimCase{"FirstPlaceClaim", kMaxScore, 0, "completed", "CompletePage/Panel/ClaimButton", true, 200, 250},
        ClaimCase{"FirstPlaceRewardedClaim", kMaxScore, 0, "completed", "CompletePage/Panel/RewardedClaimButton", true,
                  400, 250},
        ClaimCase{"BelowTheTargetTimeOut", 25, -1, "completed", "TimeOutPage/Panel/OkButton", false, 0, 0}),
    [](const ::testing::TestParamInfo<ClaimCase>& param) { return std::string(param.param.name); });

TEST_F(RaceRunTest, AShowResultTheServerFailsPaysNothingAndGivesBackTheOverlayAndTheBackKey) {
  server_.SetTokenLifetimes(std::chrono::hours(24), std::chrono::hours(48));
  StartGame();
  if (HasFatalFailure()) return;
  PutRoom({Seat(Me(), kMaxScore, 0), Seat("bot-a", 20)}, 60);
  server_.AdvanceClock(std::chrono::seconds(kDuration));
  const int coins = Wallet::GetCacheCount(ItemType::Coin);
  const int popularity = Wallet::GetCacheCount(ItemType::PopularityPoint);
  OpenRace([] { return PageShows(Module()->completePage); });
  if (HasFatalFailure()) return;

  server_.FailNext(1, 400, kShowResult);
  RunScript("run 4000\ntap " + std::string(kRaceCanvas) + "/CompletePage/Panel/ClaimButton\nrun 100\n");
  if (HasFatalFailure()) return;
  const Fenra::LoadingCanvas* loading = Fenra::LoadingCanvas::Instance();
  ASSERT_NE(loading, nullptr);
  ASSERT_TRUE(RunUntil([this, loading] {
    return server_.RequestsTo(kShowResult).size() == 1 && server_.RequestsTo(kShowResult)[0].status != 0 &&
           !loading->IsShowing() && !Module()->BlocksBackKey() && !loading->BlocksBackKey();
  })) << "the failed claim kept the overlay or the back key";
  EXPECT_EQ(Wallet::GetCacheCount(ItemType::Coin), coins);
  EXPECT_EQ(Wallet::GetCacheCount(ItemType::PopularityPoint), popularity);
  EXPECT_EQ(server_.RoomOf(Me())->players[0].hasShowResult, 0);

  // The back key closes what is left (the connection-failed notice, then the screen).
  RunScript("run 1500\nback\nrun 1500\nback\nrun 1500\nexpect-state Main\n");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(RunUntil([] { return !PageShows(Module()->completePage); }));
}

}  // namespace
