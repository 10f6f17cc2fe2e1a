// The main menu's arrival sequence played headless on the manual clock, online against the
// loopback game server.
//   ArrivalSequencePlayedHeadless: per iteration a fresh data directory and a returning player
//     seeded so that the arrival plays every step that does not end it early: the race button,
//     the flights of pending coins and popularity that cross a rank, the ranks popup the waiting
//     rank reward opens, the profile popup (no name yet: an avatar is picked and a name typed and
//     submitted), the leaderboard tutorial step (followed onto the leaderboard page and back home),
//     the daily reward and the reminders' set-up. The popups are driven with the game's own script
//     commands. The span measured runs from the change to Main until the menu has settled; the
//     frames while the name submission waits for the server are left out of it (server_wait_ms).
//     "speedup" is the simulated time of the span divided by its wall time (target: at least
//     200), "speedup_cpu" the same over the game thread's CPU time. data_in_memory:1 keeps the
//     data directory in /dev/shm, which shows what the saves' syncs to the disk cost (every
//     preference flush and every reminder written is synced). The run fails when a step did not
//     play, or when the daily reward opened while the leaderboard page was still open.
#include "bench/bench_common.h"
#include "app/application.h"
#include "app/script_runner.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/tutorial_step_ids.h"
#include "game/data/classes.h"
#include "game/data/enums.h"
#include "game/data/game_server_manager.h"
#include "game/data/wallet.h"
#include "game/menus/daily_reward/daily_reward_canvas.h"
#include "game/menus/leaderboard/leaderboard.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/menus/profile/profile_canvas.h"
#include "game/menus/ranks/ranks_canvas.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/ui_element.h"
#include "tests/support/loopback_game_server.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using BenchCommon::QuietSink;
using Fenra::Database::Wallet::Wallet;
using Clock = std::chrono::steady_clock;

// The CPU time of the calling thread, in seconds.
double ThreadCpu() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr const char* kRaceButton = "MainMenu/MenuCanvas/HomePage/RivaZezEruverezurButton";
constexpr const char* kAvatarPanel = "ProfileCanvas/Popup/AvatarPanel";
constexpr const char* kNamePanel = "ProfileCanvas/Popup/NamePanel";
constexpr const char* kRanksClose = "RanksCanvas/Popup/Panel/CloseButton";
constexpr const char* kLeaderboardTab = "MainMenu/MenuCanvas/TabBar/LeaderboardTab";
// The first three Main levels played: reminders are set up once the next one lies beyond index 2.
constexpr int kPlayedLevels = 3;
// Popularity that the pending points carry across the Celebrity rank (from 2000), above the
// leaderboard tutorial's 1500.
constexpr int kPopularity = 1900;
constexpr int kPendingPopularity = 200;
constexpr int kPendingCoins = 150;
constexpr double kFrame = 1.0 / 60.0;
// Simulated seconds the start or the arrival may take at most.
constexpr double kLimit = 180.0;

// Under the temporary directory, or in memory (/dev/shm), where the saves' syncs cost next to nothing.
std::filesystem::path FreshDir(const char* name, bool inMemory) {
  const std::filesystem::path parent =
      inMemory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  auto dir = parent / ("tallyquest-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The Main level list with the first kPlayedLevels completed and the next ones not yet played.
std::string PlayedMainLevels() {
  Fenra::Classes::LevelDataList levels;
  for (int i = 0; i < 10; ++i) {
    auto level = std::make_shared<Fenra::Classes::LevelData>();
    level->levelID = std::to_string(i);
    level->levelIndex = i;
    level->levelMode = "";
    level->status = i < kPlayedLevels ? ::Status::Completed : ::Status::Closed;
    level->completeStats.emplace();
    level->rewards.emplace();
    levels.push_back(std::move(level));
  }
  return Fenra::Classes::ToJsonText(levels);
}

// Saves the player in dataDir/prefs.sqlite before the start: past the first-play and
// earn-popularity steps, the race screen seen, levels played, popularity and coins pending, and
// no name, no avatar, no daily reward taken, no reminders set up and the leaderboard step unseen.
void SeedPlayer(const std::filesystem::path& dataDir) {
  std::unique_ptr<Engine::PrefsStore> prefs = Engine::PrefsStore::Open(dataDir / "prefs.sqlite");
  Engine::PrefsStore* previous = Engine::PrefsStore::SetCurrent(prefs.get());
  Wallet::Unload();
  prefs->SetInt(Fenra::TutorialStepIds::FirstPlay, 1);
  prefs->SetInt(Fenra::TutorialStepIds::EarnPopularity, 1);
  Fenra::PrefsHelper::SetRFPHasPlay(true);
  Fenra::PrefsHelper::SetRfpLevel(0);
  Fenra::PrefsHelper::SetGameModeLevelDatas(::Enums::GameMode::GameMode::Main, "", PlayedMainLevels(), "");
  // The rank popup and the header's rank bar last showed the popularity the player has.
  prefs->SetInt(Fenra::PrefKeys::RankLastPopularityPoint, kPopularity);
  prefs->SetInt(Fenra::PrefKeys::LastPopularityPointRanksModule, kPopularity);
  Wallet::UpdateItem(ItemType::PopularityPoint, kPopularity);
  Wallet::SetCacheValue(ItemType::PopularityPoint, kPendingPopularity);
  Wallet::SetCacheValue(ItemType::Coin, kPendingCoins);
  prefs->Flush();
  Wallet::Unload();
  Engine::PrefsStore::SetCurrent(previous);
}

App::Options Options(const std::filesystem::path& dir, const TestSupport::LoopbackGameServer& server) {
  const auto remote = dir / "remote.json";
  // The race event runs around the clock's now, from the first level on; the clock lies inside
  // the built-in event window as well, so the race button shows whether the remote values have
  // arrived by then or not.
  std::ofstream(remote) << nlohmann::json{{"rfpActive", 1},
                                          {"rfpLevel", 0},
                                          {"rfpStartTime", "2024/1/1"},
                                          {"rfpEndTime", "2027/1/1"}}
                               .dump();
  const nlohmann::json settings = {{"serverScheme", "http"},
                                   {"serverHost", "127.0.0.1"},
                                   {"serverPort", server.Port()},
                                   {"serverKey", server.ServerKey()},
                                   {"remoteConfigFile", remote.string()}};
  std::ofstream(dir / "settings.json") << settings.dump();
  App::Options options;
  options.headless = true;
  options.dataDir = dir / "data";
  options.settingsFile = dir / "settings.json";
  options.seed = 7;
  options.now = Engine::DateTime::Make(2024, 6, 1, 9, 0, 0);
  return options;
}

App::ScriptRunner::Result RunScript(App::Application& app, const std::string& script) {
  App::ScriptRunner runner;
  app.RegisterCommands(runner);
  std::istringstream in(script);
  return runner.Run(in);
}

bool Shows(const Fenra::UI::UIElement* element) { return element != nullptr && element->IsActive(); }

// What the arrival has shown so far, seen frame by frame.
struct Seen {
  bool raceButton = false;
  bool overlay = false;
  bool ranks = false;
  bool profile = false;
  bool leaderboardTutorial = false;
  bool leaderboard = false;
  bool dailyReward = false;

  // The first step expected that did not play; null when all did.
  const char* Missing() const {
    if (!raceButton) return "the race button did not show";
    if (!overlay) return "the reward overlay did not show";
    if (!ranks) return "the ranks popup did not open";
    if (!profile) return "the profile popup did not open";
    if (!leaderboardTutorial) return "the leaderboard tutorial step did not show";
    if (!leaderboard) return "the leaderboard page did not open";
    if (!dailyReward) return "the daily reward did not show";
    return nullptr;
  }
};

bool ProfileShows() {
  const Fenra::ProfileCanvas* profile = Fenra::ProfileCanvas::Instance();
  return profile != nullptr && profile->isActive;
}
bool NameSubmitting() {
  const Fenra::ProfileCanvas* profile = Fenra::ProfileCanvas::Instance();
  return profile != nullptr && profile->waitingTask;
}
bool RanksShow() {
  const Fenra::UI::Modules::Ranks::RanksCanvas* ranks = Fenra::UI::Modules::Ranks::RanksCanvas::Instance();
  return ranks != nullptr && ranks->isActive;
}
bool BoardShows() {
  const Fenra::MainMenuCanvas* menu = Fenra::MainMenuCanvas::Instance();
  const Fenra::Leaderboard* board = menu != nullptr ? menu->leaderboard.Get() : nullptr;
  return board != nullptr && board->isActive;
}
bool DailyRewardShows() {
  const Fenra::UI::DailyReward::DailyRewardCanvas* gift = Fenra::UI::DailyReward::DailyRewardCanvas::Instance();
  return gift != nullptr && gift->isActive;
}
bool LeaderboardTutorialShows() {
  const Fenra::TutorialManager* tutorials = Fenra::TutorialManager::Instance();
  return tutorials != nullptr && tutorials->tutorialActive &&
         tutorials->activeTutorial == Fenra::TutorialStepIds::LeaderboardOpen;
}

void Observe(App::Application& app, Seen& seen) {
  const Engine::Node* race = app.GetHost().Find(kRaceButton);
  seen.raceButton |= race != nullptr && race->ActiveInHierarchy();
  const Fenra::MainMenuReward* reward = Fenra::MainMenuReward::Instance();
  seen.overlay |= reward != nullptr && Shows(reward->uiElement.Get());
  seen.ranks |= RanksShow();
  seen.profile |= ProfileShows();
  seen.leaderboardTutorial |= LeaderboardTutorialShows();
  seen.leaderboard |= BoardShows();
  seen.dailyReward |= DailyRewardShows();
}

// One arrival from the change to Main until the menu has settled, the popups answered as a player
// would. Empty when every step played; else what went wrong.
struct Span {
  double simulated = 0;
  double wall = 0;
  // The frames while the profile popup waited for the server to take the name: left out of the
  // two above, as their number only says how fast frames run while the server thread answers.
  double serverWaitWall = 0;
  double serverWaitCpu = 0;
  int serverWaitFrames = 0;
  // The game thread's CPU time over the span, the server wait left out: the wall time less what
  // it spent blocked (the saves' syncs to the disk above all).
  double cpu = 0;
  // The daily reward opened while the leaderboard page the tutorial step led to was still open.
  bool dailyOverBoard = false;
};

std::string PlayArrival(App::Application& app, const std::filesystem::path& dataDir, Span& span) {
  Engine::Host& host = app.GetHost();
  const auto inMain = [] {
    const Fenra::GameManager* game = Fenra::GameManager::Instance();
    return game != nullptr && game->GameState() == GameState::Main;
  };
  const auto signedIn = [] {
    const Fenra::Database::GameServerManager* client = Fenra::Database::GameServerManager::Instance();
    return client != nullptr && client->clientActive && client->Account().has_value();
  };
  // The start and the splash, up to the change to Main. The login and the remote configuration
  // answer on their own threads: until the player is signed in, each frame leaves them a
  // millisecond, so that the arrival finds the device online however busy the machine is.
  for (double waited = 0; !inMain(); waited += kFrame) {
    if (waited > kLimit) return "the game did not reach the main menu";
    if (!signedIn()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    host.Step(kFrame);
  }
  if (!signedIn()) return "the player was not signed in to the game server before the main menu";
  const double simulatedAt = host.RealTime();
  const Clock::time_point wallAt = Clock::now();
  const double cpuAt = ThreadCpu();

  Seen seen;
  bool profileAnswered = false;
  bool ranksClosed = false;
  bool tutorialFollowed = false;
  bool boardLeft = false;
  const Fenra::MainMenuCanvas* menu = Fenra::MainMenuCanvas::Instance();
  if (menu == nullptr) return "there is no main menu";
  while (!menu->Settled()) {
    if (host.RealTime() - simulatedAt > kLimit) {
      const char* missing = seen.Missing();
      return std::string("the arrival did not end; ") + (missing != nullptr ? missing : "every step had played");
    }
    Observe(app, seen);
    std::string script;
    if (!profileAnswered && ProfileShows()) {
      // An avatar, then the name the popup asks for next.
      script = std::string("run 1500\ntap ") + kAvatarPanel + "/Grid/Avatar3\nrun 500\ntap " + kAvatarPanel +
               "/SelectButton\nrun 1000\ntap " + kNamePanel + "/NameField\ntype Annabel\nrun 300\ntap " +
               kNamePanel + "/SubmitButton\n";
      profileAnswered = true;
    } else if (!ranksClosed && !ProfileShows() && RanksShow()) {
      script = std::string("run 2500\ntap ") + kRanksClose + "\n";
      ranksClosed = true;
    } else if (!tutorialFollowed && LeaderboardTutorialShows()) {
      script = std::string("run 1500\ntap ") + kLeaderboardTab + "\n";
      tutorialFollowed = true;
    } else if (!boardLeft && BoardShows()) {
      script = "run 2000\nback\n";
      boardLeft = true;
    }
    if (!script.empty()) {
      const App::ScriptRunner::Result result = RunScript(app, script);
      if (!result.ok) return result.message;
      continue;
    }
    if (NameSubmitting()) {
      const Clock::time_point frameAt = Clock::now();
      const double frameCpuAt = ThreadCpu();
      host.Step(kFrame);
      span.serverWaitWall += std::chrono::duration<double>(Clock::now() - frameAt).count();
      span.serverWaitCpu += ThreadCpu() - frameCpuAt;
      ++span.serverWaitFrames;
      continue;
    }
    host.Step(kFrame);
  }
  span.simulated = host.RealTime() - simulatedAt - span.serverWaitFrames * kFrame;
  span.wall = std::chrono::duration<double>(Clock::now() - wallAt).count() - span.serverWaitWall;
  span.cpu = ThreadCpu() - cpuAt - span.serverWaitCpu;
  Observe(app, seen);

  // The daily reward, the arrival's last popup, is still open (and the leaderboard page, should
  // the arrival have gone past its wait for it). The back key closes them, the topmost first.
  const App::ScriptRunner::Result looked = RunScript(app, "run 1500\n");
  if (!looked.ok) return looked.message;
  Observe(app, seen);
  span.dailyOverBoard = DailyRewardShows() && BoardShows();
  for (int press = 0; press < 3 && (DailyRewardShows() || BoardShows()); ++press) {
    const App::ScriptRunner::Result closed = RunScript(app, "run 1500\nback\nrun 1000\n");
    if (!closed.ok) return closed.message;
    Observe(app, seen);
  }
  if (const char* missing = seen.Missing()) return missing;
  if (DailyRewardShows() || BoardShows()) return "the back key did not close the daily reward and the leaderboard page";
  if (!profileAnswered || !ranksClosed || !tutorialFollowed) return "a popup was not answered";
  if (Fenra::PrefsHelper::Username() != "Annabel") return "the profile popup did not take the name";
  if (!std::filesystem::exists(dataDir / "notifications.json")) return "the reminders were not set up";
  if (Wallet::HaveCache()) return "the pending rewards were not credited";
  return "";
}

void BM_ArrivalSequencePlayedHeadless(benchmark::State& state) {
  const bool inMemory = state.range(0) != 0;
  if (inMemory && !std::filesystem::is_directory("/dev/shm")) {
    state.SkipWithError("there is no /dev/shm for a data directory in memory");
    return;
  }
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  TestSupport::LoopbackGameServer server;
  if (!server.Start()) {
    state.SkipWithError("the loopback game server did not start");
    Engine::Log::SetSink(nullptr);
    return;
  }
  // Sessions outlast the benchmark.
  server.SetTokenLifetimes(std::chrono::hours(24), std::chrono::hours(48));
  double simulated = 0;
  double wall = 0;
  double serverWait = 0;
  double cpu = 0;
  for (auto _ : state) {
    const auto dir = FreshDir("arrival", inMemory);
    const App::Options options = Options(dir, server);
    std::filesystem::create_directories(*options.dataDir);
    SeedPlayer(*options.dataDir);
    std::string error;
    {
      App::Application app(options);
      if (!app.Start(error)) {
        error = "the game did not start: " + error;
      } else {
        Span span;
        error = PlayArrival(app, *options.dataDir, span);
        simulated += span.simulated;
        wall += span.wall;
        if (error.empty() && span.dailyOverBoard) error = "the daily reward opened while the leaderboard page was open";
        serverWait += span.serverWaitWall;
        cpu += span.cpu;
        state.SetIterationTime(span.wall);
      }
      app.Shutdown();
    }
    std::filesystem::remove_all(dir);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  if (wall > 0) {
    state.counters["speedup"] = simulated / wall;
    state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    if (cpu > 0) state.counters["speedup_cpu"] = simulated / cpu;
    state.counters["server_wait_ms"] = benchmark::Counter(serverWait * 1000, benchmark::Counter::kAvgIterations);
  }
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_ArrivalSequencePlayedHeadless)
    ->ArgName("data_in_memory")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
