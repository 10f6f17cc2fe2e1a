#pragma once

#include "app/media_decoders.h"
#include "app/script_runner.h"
#include "app/tracking_sample/sample_options.h"
#include "engine/event.h"

#include <memory>
#include <string>

namespace Engine {
class Host;
class PrefsStore;
class ResourceStore;
class Settings;
}  // namespace Engine

namespace Platform {
class CredentialStore;
class Device;
}  // namespace Platform

namespace FenraStudio::FenraTrackingSystem::Sample {
struct SampleScene;
}

namespace App {
class WindowSession;
}

namespace App::TrackingSample {

// The composition root of the install-tracking sample app: the services the sample needs (saved
// preferences, credential store, device, settings, image decoder), the sample scene, and the
// frame loop in the window or headless.
class SampleApplication {
 public:
  explicit SampleApplication(Options options);
  ~SampleApplication();
  SampleApplication(const SampleApplication&) = delete;
  SampleApplication& operator=(const SampleApplication&) = delete;

  // Runs the sample to its end; the process exit code.
  int Run();
  // Builds the services and the scene. False, with the reason, when the sample cannot start.
  bool Start(std::string& error);
  // Quit notices, the last flush of the saved preferences, the scene torn down.
  void Shutdown();

  Engine::Host& GetHost() { return *host_; }
  // run, until-idle, focus, screenshot, and the UI commands.
  void RegisterCommands(ScriptRunner& runner);

  // Whether the sample has nothing in progress: its driver has started and finished every
  // handler, and the busy overlay is hidden.
  bool Idle() const;

 private:
  int RunScripted();
  void InstallPlatform(const std::filesystem::path& dataDir);
  // Frames of 1/60 s, 1 ms of wall-clock time apart, until the sample is idle or the game quits;
  // whether it became idle within the wall-clock limit.
  bool RunUntilIdle(double limitSeconds);

  Options options_;
  std::unique_ptr<Engine::ResourceStore> resources_;
  std::unique_ptr<Engine::Settings> settings_;
  std::unique_ptr<Engine::PrefsStore> prefs_;
  std::unique_ptr<Platform::Device> device_;
  std::unique_ptr<Platform::CredentialStore> credentials_;
  MediaDecoders decoders_;
  std::unique_ptr<WindowSession> window_;
  std::unique_ptr<Engine::Host> host_;
  std::unique_ptr<FenraStudio::FenraTrackingSystem::Sample::SampleScene> scene_;
  Engine::Subscription quitOnSignal_;
  bool started_ = false;
};

}  // namespace App::TrackingSample
