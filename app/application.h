#pragma once

#include "app/media_decoders.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "engine/event.h"

#include <memory>
#include <string>

namespace Engine {
class Host;
class ImageDecoder;
class VideoDecoder;
class PrefsStore;
class RandomSource;
class ResourceStore;
class Settings;
class DateTimeSource;
}  // namespace Engine

namespace Engine {
class SceneLoader;
}
namespace Platform {
class Analytics;
class ReportLog;
class Audio;
class NodeConsentForm;
class RegionLookup;
class SimulatedConsentSdk;
class Device;
class ExternalLinks;
class LocalNotifications;
class RemoteConfigService;
class CredentialStore;
namespace GameServer {
class Client;
}
namespace Ads {
class FallbackSdk;
class MediationSdk;
class PrebidSdk;
class NodeAdScreen;
}
}  // namespace Platform

namespace App {

class WindowSession;

// The composition root: builds the services, creates the scene and runs the frame loop.
class Application {
 public:
  explicit Application(Options options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the game to its end; the process exit code. SIGINT and SIGTERM end it as the game's quit
  // does: saved, and with the code of a run that ended well.
  int Run();

  // Builds the services and the first scene. False, with the reason, when the game cannot start.
  bool Start(std::string& error);
  // Ends the run: quit notices, the last flush of the saved preferences, the scene torn down.
  void Shutdown();

  Engine::Host& GetHost() { return *host_; }
  // The window of a run that has one (Start opened it), else null.
  WindowSession* Window() const { return window_.get(); }
  // The script commands of headless runs on this game (benchmarks drive it with them too).
  void RegisterCommands(ScriptRunner& runner);

 private:
  // The script, or the frames asked for, or the start-up to the main menu; headless or in the window.
  int RunScripted();
  // The player's loop in the window.
  int RunWindow();
  void InstallPlatform(const std::string& dataDir);
  void InstallAdNetworks();
  // The image and video decoders of pictures made at run time, for the windowed and headless runs.
  void UninstallAdNetworks();

  Options options_;
  std::unique_ptr<Engine::Settings> settings_;
  std::unique_ptr<Engine::RandomSource> random_;
  std::unique_ptr<Engine::DateTimeSource> clock_;
  std::unique_ptr<Engine::ResourceStore> resources_;
  std::unique_ptr<Engine::PrefsStore> prefs_;
  MediaDecoders decoders_;
  std::unique_ptr<Platform::Device> device_;
  std::unique_ptr<Platform::RemoteConfigService> remoteConfig_;
  std::unique_ptr<Platform::Analytics> analytics_;
  std::unique_ptr<Platform::ReportLog> reports_;
  std::unique_ptr<Platform::LocalNotifications> notifications_;
  std::unique_ptr<Platform::Audio> audio_;
  // Null while a service installed before the start (a test's double) is kept.
  std::unique_ptr<Platform::ExternalLinks> links_;
  std::unique_ptr<Platform::SimulatedConsentSdk> consent_;
  // Null while a lookup installed before the start (a test's double) is kept.
  std::unique_ptr<Platform::RegionLookup> regionLookup_;
  std::unique_ptr<Platform::CredentialStore> credentials_;
  std::unique_ptr<Platform::GameServer::Client> gameServer_;
  std::unique_ptr<WindowSession> window_;
  std::unique_ptr<Engine::Host> host_;
  std::unique_ptr<Engine::SceneLoader> scenes_;
  // What the simulated ad networks show, on the host's nodes; null while a screen installed before
  // the start (a test's double) is kept.
  std::unique_ptr<Platform::Ads::NodeAdScreen> adScreen_;
  // Where the simulated consent SDK shows its forms, on the host's nodes.
  std::unique_ptr<Platform::NodeConsentForm> consentForm_;
  // The simulated ad networks time their answers on the host's clock: made after it, gone before it.
  std::unique_ptr<Platform::Ads::MediationSdk> mediationSdk_;
  std::unique_ptr<Platform::Ads::FallbackSdk> fallbackSdk_;
  std::unique_ptr<Platform::Ads::PrebidSdk> prebidSdk_;
  // Turns a SIGINT or SIGTERM noted by the handlers (QuitSignals) into the game's quit.
  Engine::Subscription quitOnSignal_;
  bool started_ = false;
};

}  // namespace App
