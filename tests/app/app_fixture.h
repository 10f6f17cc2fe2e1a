#pragma once

#include "app/application.h"
#include "app/script_runner.h"
#include "engine/host.h"
#include "game/core/game_manager.h"

#include <filesystem>
#include <sstream>
#include <string>

namespace AppTests {

// A headless run of the real game on its own data directory, with a fixed seed and clock.
inline App::Options HeadlessOptions(const std::filesystem::path& dataDir) {
  App::Options options;
  options.headless = true;
  options.dataDir = dataDir;
  options.seed = 7;
  options.now = Engine::DateTime::Make(2026, 3, 2, 9, 0, 0);
  return options;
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

// Runs a script of commands on the started game.
inline App::ScriptRunner::Result RunScript(App::Application& app, const std::string& script) {
  App::ScriptRunner runner;
  app.RegisterCommands(runner);
  std::istringstream in(script);
  return runner.Run(in);
}

}  // namespace AppTests
