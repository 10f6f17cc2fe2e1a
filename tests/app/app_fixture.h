#pragma once

#include "app/application.h"
#include "app/script_runner.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/prefs_store.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/tutorial_step_ids.h"
#include "game/data/game_server_manager.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include "tests/support/loopback_game_server.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace AppTests {

// The options of a first-time player's headless run: the real game on its own data directory,
// with a fixed seed and clock.
inline App::Options FreshHeadlessOptions(const std::filesystem::path& dataDir) {
  App::Options options;
  options.headless = true;
  options.dataDir = dataDir;
  options.seed = 7;
  options.now = Engine::DateTime::Make(2026, 3, 2, 9, 0, 0);
  return options;
}

// Saves, in the data directory's preferences, a player who has been here before: the greeting
// tutorial steps seen, a name and an avatar chosen and today's daily reward taken, so that an
// arrival on the main menu plays no popup or tutorial step in front of the menu. Without
// firstPlaySeen the first arrival still leads into the first (tutorial) level. Nothing when the
// directory holds preferences already (a run started again on it).
inline void SeedReturningPlayer(const std::filesystem::path& dataDir, Engine::DateTime now, bool firstPlaySeen = true) {
  if (std::filesystem::exists(dataDir / "prefs.sqlite")) return;
  std::filesystem::create_directories(dataDir);
  std::unique_ptr<Engine::PrefsStore> prefs = Engine::PrefsStore::Open(dataDir / "prefs.sqlite");
  Engine::PrefsStore* previous = Engine::PrefsStore::SetCurrent(prefs.get());
  if (firstPlaySeen) prefs->SetInt(Fenra::TutorialStepIds::FirstPlay, 1);
  prefs->SetInt(Fenra::TutorialStepIds::EarnPopularity, 1);
  prefs->SetInt(Fenra::TutorialStepIds::LeaderboardOpen, 1);
  prefs->SetString(Fenra::PrefKeys::Username, "Tester");
  prefs->SetInt(Fenra::PrefKeys::SelectedAvatar, 1);
  Fenra::PrefsHelper::SetTime(std::string(Fenra::PrefKeys::DailyReward), now);
  prefs->Flush();
  Engine::PrefsStore::SetCurrent(previous);
}

// What follows a level's return to the main menu while a rank reward waits unclaimed (from the
// tutorial level on, which crosses the first rank's bonus), for a player past the greeting: the
// arrival opens the ranks popup, and closing it lets the arrival end.
inline constexpr const char* kCloseRanksPopup =
    "run 2000\ntap RanksCanvas/Popup/Panel/CloseButton\nuntil-menu 10000\n";

// A returning player's headless run (SeedReturningPlayer): what most runs of the menus want.
inline App::Options HeadlessOptions(const std::filesystem::path& dataDir) {
  App::Options options = FreshHeadlessOptions(dataDir);
  SeedReturningPlayer(dataDir, *options.now);
  return options;
}

// The simulated ad networks without waits, for runs that watch ads on the manual clock: they
// start and load at once and every ad is over within a frame or two. A rewarded ad ends as
// `rewarded` says: "completed" (rewarded), "closedEarly" (cancelled) or "notShown" (no network
// displays it).
inline nlohmann::json QuickAdSettings(const std::string& rewarded = "completed") {
  const bool shown = rewarded != "notShown";
  return {{"simulatedAdMediationInitializeDelayMs", 0},
          {"simulatedAdMediationLoadDelayMs", 0},
          {"simulatedAdMediationShowMs", 0},
          {"simulatedAdMediationShowOutcome", shown ? rewarded : "displayFailed"},
          {"simulatedAdFallbackInitializeDelayMs", 0},
          {"simulatedAdFallbackLoadDelayMs", 0},
          {"simulatedAdFallbackShowMs", 0},
          {"simulatedAdFallbackShowsDisplay", shown},
          {"simulatedAdPrebidInitializeDelayMs", 0},
          {"simulatedAdPrebidBidDelayMs", 0}};
}

// Writes dir/test-settings.json pointing the game at the loopback server and at the remote
// configuration file, with the extra settings over them; the file's path.
// The ad networks are quick (QuickAdSettings) unless the extra settings say otherwise.
inline std::filesystem::path WriteLoopbackSettings(const std::filesystem::path& dir,
                                                   const TestSupport::LoopbackGameServer& server,
                                                   const std::filesystem::path& remoteConfigFile,
                                                   const nlohmann::json& extra = nlohmann::json::object()) {
  nlohmann::json settings = {{"serverScheme", "http"},
                             {"serverHost", "127.0.0.1"},
                             {"serverPort", server.Port()},
                             {"serverKey", server.ServerKey()},
                             {"remoteConfigFile", remoteConfigFile.string()}};
  settings.update(QuickAdSettings());
  settings.update(extra);
  const auto file = dir / "test-settings.json";
  std::ofstream(file) << settings.dump();
  return file;
}

// Runs the started game until the main menu shows; whether it did within 30 s of game time.
inline bool ReachMain(App::Application& app) {
  return app.GetHost().RunUntil(
      [] {
        return Fenra::GameManager::Instance() != nullptr &&
               Fenra::GameManager::Instance()->GameState() == GameState::Main;
      },
      30.0);
}

// Runs 60 Hz frames, giving a loopback server real time to answer (1 ms a frame), until the
// condition holds; whether it did within 20 s of game time.
inline bool WaitForServer(App::Application& app, const std::function<bool()>& condition) {
  for (int frame = 0; frame < 1200; ++frame) {
    if (condition()) return true;
    app.GetHost().Advance(1.0 / 60, 1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

// Runs 60 Hz frames, 1 ms of real time apart, until the condition holds; whether it did within
// `limit` of real time. For answers that arrive on a server's thread, whose pace the game's manual
// clock does not set.
inline bool RunUntilWallClock(App::Application& app, const std::function<bool()>& condition,
                              std::chrono::milliseconds limit = std::chrono::seconds(8)) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    app.GetHost().Advance(1.0 / 60, 1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Starts the game of the options signed in to the loopback server, with an empty remote
// configuration (dir/remote.json) and the settings in dir, and runs it onto the main menu until
// the game-server client is active with its account. Fails fatally on the way.
inline void StartSignedIn(std::unique_ptr<App::Application>& app, App::Options options, const std::filesystem::path& dir,
                          const TestSupport::LoopbackGameServer& server) {
  const auto remote = dir / "remote.json";
  std::ofstream(remote) << "{}";
  options.settingsFile = WriteLoopbackSettings(dir, server, remote);
  app = std::make_unique<App::Application>(options);
  Engine::Input::Reset();
  std::string error;
  ASSERT_TRUE(app->Start(error)) << error;
  ASSERT_TRUE(ReachMain(*app));
  ASSERT_TRUE(RunUntilWallClock(*app, [] {
    const Fenra::Database::GameServerManager* client = Fenra::Database::GameServerManager::Instance();
    return client != nullptr && client->clientActive && client->Account().has_value();
  })) << "no login on the loopback server";
}

// Runs a script of commands on the started game.
inline App::ScriptRunner::Result RunScript(App::Application& app, const std::string& script) {
  App::ScriptRunner runner;
  app.RegisterCommands(runner);
  std::istringstream in(script);
  return runner.Run(in);
}

// A test of the real game, started headless on its own data directory and run onto the main menu.
class MenuRunTest : public ::testing::Test {
 protected:
  explicit MenuRunTest(const std::string& name) : dir_(name) {}

  void SetUp() override {
    app_ = std::make_unique<App::Application>(HeadlessOptions(dir_.Path()));
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    Run("until-menu 10000\n");
  }
  void TearDown() override {
    if (app_) app_->Shutdown();
  }

  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  TestSupport::TempDirectory dir_;
  std::unique_ptr<App::Application> app_;
};

// How many analytics events of that name, with those parameters among theirs, a run in the data
// directory has logged so far.
inline int AnalyticsEventCount(const std::filesystem::path& dataDir, const std::string& name,
                               const nlohmann::json& parameters = nlohmann::json::object()) {
  int count = 0;
  std::ifstream lines(dataDir / "analytics.jsonl");
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object() || event.value("name", "") != name) continue;
    bool matches = true;
    for (const auto& [key, value] : parameters.items()) {
      const nlohmann::json* given = event.contains("parameters") && event["parameters"].is_object() &&
                                            event["parameters"].contains(key)
                                        ? &event["parameters"][key]
                                        : nullptr;
      matches = matches && given != nullptr && *given == value;
    }
    if (matches) ++count;
  }
  return count;
}

// The node of a `dump` tree's "nodes" at the path, or null.
inline const nlohmann::json* FindDumped(const nlohmann::json& nodes, const std::string& path) {
  for (const auto& node : nodes) {
    if (node.value("path", "") == path) return &node;
    if (node.contains("children")) {
      if (const nlohmann::json* found = FindDumped(node["children"], path)) return found;
    }
  }
  return nullptr;
}

}  // namespace AppTests
