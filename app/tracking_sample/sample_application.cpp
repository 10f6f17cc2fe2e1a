/*
 * Wires the services, the host, the optional window and the sample scene together, runs them and
 * takes them apart. Start publishes each service through a global current pointer before it builds
 * the scene. Run then gives the frames to the window's loop, or to RunScripted when headless or
 * given a script. Shutdown ends the scene and the host while the services are still in place, and
 * the destructor clears the global pointers before the members behind them are freed.
 */
#include "app/tracking_sample/sample_application.h"

#include "app/host_commands.h"
#include "app/quit_signals.h"
#include "app/run_host.h"
#include "app/window_session.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "engine/settings.h"
#include "engine/texture.h"
#include "platform/device.h"
#include "platform/game_server/credential_store.h"
#include "platform/system_device.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"
#include "tracking/sample/install_tracking_sample_code.h"
#include "tracking/sample/sample_scene.h"

#include <chrono>
#include <thread>

namespace App::TrackingSample {
SampleApplication::SampleApplication(Options options) : options_(std::move(options)) {}

// Shutdown does nothing if Run has already called it or Start did not finish. The pointers are
// cleared in either case, since a Start that failed halfway may have set some of them; the members
// are destroyed only after this body.
SampleApplication::~SampleApplication() {
  Shutdown();
  decoders_.Uninstall();
  Platform::Device::SetCurrent(nullptr);
  Platform::CredentialStore::SetCurrent(nullptr);
  Engine::Settings::SetCurrent(nullptr);
  Engine::ResourceStore::SetCurrent(nullptr);
  Engine::PrefsStore::SetCurrent(nullptr);
  Engine::SetRunDataDirectory(std::nullopt);
}

bool SampleApplication::Start(std::string& error) {
  if (!options_.headless && window_ == nullptr) {
    auto window = std::make_unique<WindowSession>();
    std::string why;
    if (!window->Open(options_.software, why)) {
      error = "Cannot open the sample's window (" + why + "); run with --headless to run without one.";
      return false;
    }
    // Kept only once it has opened: Run takes a null window_ as the sign that this step failed.
    window_ = std::move(window);
  }
  const auto dataDir = Engine::ResolveDataDirectory(options_.dataDir);
  if (!Engine::EnsureDirectory(dataDir)) {
    error = "cannot create the data directory " + dataDir.string();
    return false;
  }
  // The tracker keeps its cache under the data directory it resolves itself: the one chosen here.
  Engine::SetRunDataDirectory(dataDir);

  resources_ = std::make_unique<Engine::ResourceStore>(Engine::ResourceStore::DefaultRoot());
  Engine::ResourceStore::SetCurrent(resources_.get());
  // A file named on the command line replaces the data directory's settings.json as the source of
  // overrides; the two are not combined.
  const auto overrideFile = options_.settingsFile ? *options_.settingsFile : dataDir / "settings.json";
  settings_ = std::make_unique<Engine::Settings>(
      Engine::Settings::Load(resources_->Root() / "settings.json", overrideFile));
  Engine::Settings::SetCurrent(settings_.get());

  prefs_ = Engine::PrefsStore::Open(dataDir / "prefs.sqlite");
  Engine::PrefsStore::SetCurrent(prefs_.get());
  InstallPlatform(dataDir);

  host_ = MakeRunHost(options_.headless);
  // The session keeps a plain pointer to the host, so Shutdown has to detach it before the host is
  // freed.
  if (window_ != nullptr) window_->Attach(*host_);
  quitOnSignal_ = QuitOnSignals(*host_, "the sample");
  scene_ = std::make_unique<FenraStudio::FenraTrackingSystem::Sample::SampleScene>(
      FenraStudio::FenraTrackingSystem::Sample::BuildSampleScene(*host_));
  // Set last, so that Shutdown acts only on a start that was completed and can rely on host_.
  started_ = true;
  return true;
}

void SampleApplication::InstallPlatform(const std::filesystem::path& dataDir) {
  Platform::SystemDevice::Options device;
  device.dataDirectory = dataDir;
  device_ = std::make_unique<Platform::SystemDevice>(device);
  Platform::Device::SetCurrent(device_.get());
  credentials_ = std::make_unique<Platform::CredentialStore>(dataDir / "credentials.json");
  Platform::CredentialStore::SetCurrent(credentials_.get());
  decoders_.Install();
}

// A missing scene or driver counts as busy, while a missing overlay counts as hidden.
bool SampleApplication::Idle() const {
  if (scene_ == nullptr) return false;
  FenraStudio::FenraTrackingSystem::Sample::InstallTrackingSampleCode* driver = scene_->driver;
  const auto* overlay = scene_->screens.overlay;
  return driver != nullptr && !driver->Working() && (overlay == nullptr || !overlay->IsVisible());
}

bool SampleApplication::RunUntilIdle(double limitSeconds) {
  // Measured on the real clock, because each step moves the host by a fixed 1/60 s however long
  // the servers take.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  // Idle is tested before the time, so a sample that is already idle succeeds even with a limit of
  // 0.
  while (!Idle() && !host_->QuitRequested()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    host_->Step(1.0 / 60.0);
    // The servers answer on threads of their own, at their own pace.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A requested quit also ends here, so true means idle or quitting.
  return true;
}

void SampleApplication::RegisterCommands(ScriptRunner& runner) {
  RegisterHostCommands(runner, *host_, window_.get());
  runner.Register("until-idle", [this](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "expected a limit in milliseconds";
    auto ms = ParseScriptInt(args[0]);
    if (!ms || *ms < 0) return "\"" + args[0] + "\" is not a number of milliseconds";
    // Dividing by a double keeps the fraction: 1500 ms becomes 1.5 s.
    if (!RunUntilIdle(*ms / 1000.0)) return "the sample was still busy after " + args[0] + " ms";
    return {};
  });
  RegisterUiCommands(runner, *host_);
}

// A script takes precedence over a frame count, and the wait for idle is used only when neither is
// given.
int SampleApplication::RunScripted() {
  if (options_.script) {
    ScriptRunner runner;
    RegisterCommands(runner);
    // Lets a quit signal or the game's own quit end the script after the command in progress, with
    // success.
    runner.SetEndWhen([this] { return host_->QuitRequested(); });
    return RunScriptFile(*options_.script, runner);
  }
  if (options_.frames > 0) {
    for (int i = 0; i < options_.frames && !host_->QuitRequested(); ++i) host_->RunFrame();
    return 0;
  }
  // No script: the login and the first app's recommendations, then quit.
  constexpr double kStartUpLimitSeconds = 30.0;
  if (!RunUntilIdle(kStartUpLimitSeconds)) {
    Engine::Log::Error("the sample was still busy after {} s", kStartUpLimitSeconds);
    return 1;
  }
  Engine::Log::Info("the sample is ready");
  return 0;
}

int SampleApplication::Run() {
  // Made before Start subscribes the host to the signals, and kept until Shutdown is over.
  const QuitSignals signals;
  std::string error;
  if (!Start(error)) {
    // In a run with a window, window_ is null only if opening it failed. That message is written
    // for the user and printed plainly; other failures go through the log.
    if (!options_.headless && window_ == nullptr) {
      std::fprintf(stderr, "%s\n", error.c_str());
    } else {
      Engine::Log::Error("start-up failed: {}", error);
    }
    return 2;
  }
  int code = 0;
  // A script in a window also goes this way: the attached session draws the frames that its
  // commands run.
  if (options_.headless || options_.script) {
    code = RunScripted();
  } else {
    window_->Play(*host_, options_.frames);
  }
  Shutdown();
  return code;
}

// The order matters. The quit notice goes out while the scene still exists, the window and the
// signal subscription let go of the host before it is freed, and the scene goes before the host it
// was built on. The preferences are flushed last, so that values changed during the teardown are
// written too. Clearing started_ first makes a second call harmless.
void SampleApplication::Shutdown() {
  if (!started_) return;
  started_ = false;
  host_->NotifyQuit();
  if (window_ != nullptr) window_->Detach();
  quitOnSignal_.Reset();
  scene_.reset();
  host_.reset();
  if (prefs_ && !prefs_->Flush()) Engine::Log::Error("the saved preferences could not be written at quit");
}

}  // namespace App::TrackingSample
