#pragma once

#include "app/options.h"
#include "app/script_runner.h"

#include <memory>
#include <string>

namespace Engine {
class Host;
class PrefsStore;
class RandomSource;
class ResourceStore;
class Settings;
class DateTimeSource;
}  // namespace Engine

namespace App {

// The composition root: builds the services, creates the scene and runs the frame loop.
class Application {
 public:
  explicit Application(Options options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the game to its end; the process exit code.
  int Run();

  Engine::Host& GetHost() { return *host_; }

 private:
  bool Start(std::string& error);
  int RunHeadless();
  void Shutdown();
  void RegisterCommands(ScriptRunner& runner);

  Options options_;
  std::unique_ptr<Engine::Settings> settings_;
  std::unique_ptr<Engine::RandomSource> random_;
  std::unique_ptr<Engine::DateTimeSource> clock_;
  std::unique_ptr<Engine::ResourceStore> resources_;
  std::unique_ptr<Engine::PrefsStore> prefs_;
  std::unique_ptr<Engine::Host> host_;
  bool started_ = false;
};

}  // namespace App
