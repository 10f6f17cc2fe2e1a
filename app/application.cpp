/*
 * Runs one game from start to saved end. Run catches the quit signals, Start builds the services,
 * the host and the first scene, then a scripted path or the window's loop drives the frames, and
 * Shutdown takes the scene and the host down. The rest of the program reaches the services through
 * process-wide Current pointers while the Application owns the objects behind them, so a pointer
 * has to be cleared before its object dies. Shutdown does this for what lives on the host, the
 * destructor for the rest. The script commands work on the same host and need a successful Start
 * first.
 */
#include "app/application.h"

#include "app/host_commands.h"
#include "app/media_decoders.h"
#include "app/quit_signals.h"
#include "app/run_host.h"
#include "app/window_session.h"

#include "engine/data_directory.h"
#include "engine/date_time.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/resource_store.h"
#include "engine/settings.h"
#include "engine/scene_loader.h"
#include "game/core/developer_mode.h"
#include "game/core/game_manager.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/ui/splash_canvas.h"
#include "game/scenes/scenes.h"
#include "game/data/wallet.h"
#include "game/util/thread_dispatcher.h"
#include "platform/consent/node_consent_form.h"
#include "platform/consent/simulated_consent_sdk.h"
#include "platform/file_notifications.h"
#include "platform/ads/node_ad_screen.h"
#include "platform/ads/simulated_fallback_sdk.h"
#include "platform/ads/simulated_mediation_sdk.h"
#include "platform/ads/simulated_prebid_sdk.h"
#include "platform/curl_region_lookup.h"
#include "platform/game_server/credential_store.h"
#include "platform/game_server/curl_client.h"
#include "platform/headless_audio.h"
#include "platform/json_remote_config.h"
#include "platform/logged_external_links.h"
#include "platform/jsonl_analytics.h"
#include "platform/jsonl_report_log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_external_links.h"
#include "platform/system_device.h"

#include <cstdio>
#include <random>

namespace App {
namespace {

// Local time that starts at a given moment and moves with the host's real clock, so scripted
// runs see time pass exactly as their frames say.
class HostDateTimeSource final : public Engine::DateTimeSource {
 public:
  explicit HostDateTimeSource(Engine::DateTime start) : start_(start) {}
  Engine::DateTime Now() const override {
    const Engine::Host* host = Engine::Host::Current();
    // With a start of 23:59:30 and 45 s on the host, this gives 00:00:15 of the next day. Without
    // a current host the time stands still at the start.
    return start_.AddSeconds(host != nullptr ? host->RealTime() : 0.0);
  }

 private:
  Engine::DateTime start_;
};

// The match is exact and case-sensitive: "main" gives none, which the script commands turn into an
// error message.
std::optional<GameState> ParseState(const std::string& text) {
  if (text == "Initial") return GameState::Initial;
  if (text == "Main") return GameState::Main;
  if (text == "GameMode") return GameState::GameMode;
  return std::nullopt;
}

// The committed game state, or none before the game manager exists.
std::optional<GameState> CurrentState() {
  const Fenra::GameManager* game = Fenra::GameManager::Instance();
  if (game == nullptr) return std::nullopt;
  return game->GameState();
}

std::string StateName(std::optional<GameState> state) {
  return state ? std::string(ToString(*state)) : std::string("(no game yet)");
}

}  // namespace

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() {
  // Returns at once if the run has already ended or never started. The pointers below are cleared
  // while their objects still live, since members are destroyed only after this body.
  Shutdown();
  Engine::SetRunDataDirectory(std::nullopt);
  Platform::Device::SetCurrent(nullptr);
  Platform::RemoteConfigService::SetCurrent(nullptr);
  Platform::Analytics::SetCurrent(nullptr);
  Platform::ReportLog::SetCurrent(nullptr);
  Platform::LocalNotifications::SetCurrent(nullptr);
  Platform::Audio::SetCurrent(nullptr);
  // links_ and regionLookup_ are null when a service installed before the start was kept, and that
  // service then stays current. The comparison also spares one installed later in place of ours.
  // The unconditional calls around these clear whatever is current.
  if (links_ != nullptr && Platform::ExternalLinks::Current() == links_.get()) Platform::ExternalLinks::SetCurrent(nullptr);
  if (consent_ != nullptr && Platform::ConsentSdk::Current() == consent_.get()) Platform::ConsentSdk::SetCurrent(nullptr);
  if (regionLookup_ != nullptr && Platform::RegionLookup::Current() == regionLookup_.get()) {
    Platform::RegionLookup::SetCurrent(nullptr);
  }
  Platform::GameServer::Client::SetCurrent(nullptr);
  Platform::CredentialStore::SetCurrent(nullptr);
  Engine::DateTimeSource::SetCurrent(nullptr);
  Engine::RandomSource::SetCurrent(nullptr);
  Engine::Settings::SetCurrent(nullptr);
  // Start takes this process-wide flag from the settings; switching it off keeps it from carrying
  // over to another Application in the same process.
  Fenra::DeveloperMode::Set(false);
  Engine::ResourceStore::SetCurrent(nullptr);
  Engine::PrefsStore::SetCurrent(nullptr);
}

bool Application::Start(std::string& error) {
  // Checked before a window opens or a directory is made, so an unknown name leaves nothing
  // behind. ParseOptions checks it too, but a caller may fill in Options by itself.
  const char* firstScene = Fenra::Scenes::StartSceneFor(options_.scene);
  if (firstScene == nullptr) {
    error = "unknown scene \"" + options_.scene + "\"";
    return false;
  }
  // First, so that a machine without a display hears of it before anything else happens.
  if (!options_.headless && window_ == nullptr) {
    // Held in a local until Open succeeds. On failure window_ stays null, which tells Run to print
    // the plain line for the player.
    auto window = std::make_unique<WindowSession>();
    std::string why;
    if (!window->Open(options_.software, why)) {
      error = "Cannot open the game's window (" + why + "); run with --headless to play without one.";
      return false;
    }
    window_ = std::move(window);
  }
  const auto dataDir = Engine::ResolveDataDirectory(options_.dataDir);
  // The last check that returns false: past it, Start goes on to set started_ unless something
  // throws.
  if (!Engine::EnsureDirectory(dataDir)) {
    error = "cannot create the data directory " + dataDir.string();
    return false;
  }
  // Everything that finds the data directory by itself (the install-tracking cache, the
  // promotion videos) finds this one.
  Engine::SetRunDataDirectory(dataDir);

  // Comes before the settings because the first settings file is read from this store's root.
  resources_ = std::make_unique<Engine::ResourceStore>(Engine::ResourceStore::DefaultRoot());
  Engine::ResourceStore::SetCurrent(resources_.get());

  // Load takes two files: settings.json from the resource root and an override, which is the
  // --settings file if given and otherwise settings.json in the data directory.
  const auto overrideFile = options_.settingsFile ? *options_.settingsFile : dataDir / "settings.json";
  settings_ = std::make_unique<Engine::Settings>(
      Engine::Settings::Load(resources_->Root() / "settings.json", overrideFile));
  Engine::Settings::SetCurrent(settings_.get());
  Fenra::DeveloperMode::Set(settings_->GetBool(Fenra::DeveloperMode::Setting, false));

  // A given seed is used as it stands, 0 included, because the optional tells "0" from "not
  // given". Without one, random_device picks a seed for this run.
  random_ = std::make_unique<Engine::RandomSource>(options_.seed ? *options_.seed : std::random_device{}());
  Engine::RandomSource::SetCurrent(random_.get());

  if (options_.headless || options_.now) {
    // A headless run without --now reads the system time once, here, and from then on follows the
    // host. A windowed run without --now installs no time source at all.
    const Engine::DateTime start = options_.now ? *options_.now : Engine::SystemDateTimeSource().Now();
    clock_ = std::make_unique<HostDateTimeSource>(start);
    Engine::DateTimeSource::SetCurrent(clock_.get());
  }

  prefs_ = Engine::PrefsStore::Open(dataDir / "prefs.sqlite");
  Engine::PrefsStore::SetCurrent(prefs_.get());
  // The wallet is read from the store on first use; a previous run in this process must not leak in.
  Fenra::Database::Wallet::Wallet::Unload();

  // Needs window_ to be settled already: it decides between SDL and silent audio, and between
  // desktop and logged links.
  InstallPlatform(dataDir.string());
  decoders_.Install();

  host_ = MakeRunHost(options_.headless);
  if (window_ != nullptr) window_->Attach(*host_);
  // The subscription refers to the host, so Shutdown resets it before the host is destroyed.
  quitOnSignal_ = QuitOnSignals(*host_, "the game");
  // The ads' placeholders and banners are nodes of their own, kept across the scenes.
  if (Platform::Ads::AdScreen::Current() == nullptr) {
    adScreen_ = std::make_unique<Platform::Ads::NodeAdScreen>(*host_);
    Platform::Ads::AdScreen::SetCurrent(adScreen_.get());
  }
  // The consent forms too, under the ads.
  consentForm_ = std::make_unique<Platform::NodeConsentForm>(*host_);
  // InstallPlatform made consent_ before there was a host. Its forms are host nodes, so the two
  // can be joined only now.
  consent_->SetFormScreen(consentForm_.get());
  InstallAdNetworks();
  scenes_ = std::make_unique<Engine::SceneLoader>(*host_);
  Engine::SceneLoader::SetCurrent(scenes_.get());
  Fenra::Scenes::RegisterScenes(*scenes_);
  FenraStudio::FenraLibs::Utilities::ThreadDispatcher::Init();
  // Comes after the services and RegisterScenes, because loading looks the scene up by name and
  // the scene's objects may ask for a service as soon as they exist.
  scenes_->LoadScene(firstScene);
  // Until this is set Shutdown does nothing, so a failed Start never makes it touch a null host_.
  started_ = true;
  return true;
}

void Application::InstallAdNetworks() {
  // A network installed before the start (a test's) stays.
  if (Platform::Ads::MediationSdk::Current() == nullptr) {
    // The member stays null when a network was already installed, and UninstallAdNetworks then
    // leaves that one alone. The three slots are tested separately, so a test can replace one and
    // still get the other two simulated.
    mediationSdk_ = std::make_unique<Platform::Ads::SimulatedMediationSdk>();
    Platform::Ads::MediationSdk::SetCurrent(mediationSdk_.get());
  }
  if (Platform::Ads::FallbackSdk::Current() == nullptr) {
    fallbackSdk_ = std::make_unique<Platform::Ads::SimulatedFallbackSdk>();
    Platform::Ads::FallbackSdk::SetCurrent(fallbackSdk_.get());
  }
  if (Platform::Ads::PrebidSdk::Current() == nullptr) {
    prebidSdk_ = std::make_unique<Platform::Ads::SimulatedPrebidSdk>();
    Platform::Ads::PrebidSdk::SetCurrent(prebidSdk_.get());
  }
}

void Application::UninstallAdNetworks() {
  // Clears the pointer only if our network was made and is still the current one. A network
  // swapped in during the run stays current, while ours is destroyed either way.
  if (mediationSdk_ != nullptr && Platform::Ads::MediationSdk::Current() == mediationSdk_.get()) {
    Platform::Ads::MediationSdk::SetCurrent(nullptr);
  }
  mediationSdk_.reset();
  if (fallbackSdk_ != nullptr && Platform::Ads::FallbackSdk::Current() == fallbackSdk_.get()) {
    Platform::Ads::FallbackSdk::SetCurrent(nullptr);
  }
  fallbackSdk_.reset();
  if (prebidSdk_ != nullptr && Platform::Ads::PrebidSdk::Current() == prebidSdk_.get()) {
    Platform::Ads::PrebidSdk::SetCurrent(nullptr);
  }
  prebidSdk_.reset();
}

void Application::InstallPlatform(const std::string& dataDir) {
  Platform::SystemDevice::Options device;
  device.offline = options_.offline;
  device.language = options_.language;
  device.dataDirectory = dataDir;
  device_ = std::make_unique<Platform::SystemDevice>(device);
  Platform::Device::SetCurrent(device_.get());
  remoteConfig_ = std::make_unique<Platform::JsonRemoteConfig>();
  Platform::RemoteConfigService::SetCurrent(remoteConfig_.get());
  analytics_ = std::make_unique<Platform::JsonlAnalytics>(dataDir);
  Platform::Analytics::SetCurrent(analytics_.get());
  reports_ = std::make_unique<Platform::JsonlReportLog>(dataDir);
  Platform::ReportLog::SetCurrent(reports_.get());
  notifications_ = std::make_unique<Platform::FileNotifications>(dataDir);
  Platform::LocalNotifications::SetCurrent(notifications_.get());
  // The window plays its sounds; a run without a window, or a machine without a sound device, keeps
  // them silent.
  if (window_ != nullptr) audio_ = Platform::SdlAudio::Open();
  // Covers both cases: no window, where Open was not tried, and Open returning null. The current
  // audio is therefore an object in either case.
  if (audio_ == nullptr) audio_ = std::make_unique<Platform::HeadlessAudio>();
  Platform::Audio::SetCurrent(audio_.get());
  // The window hands links to the desktop; a run without one logs them. A service installed before
  // the start (a test's recording double) stays.
  if (Platform::ExternalLinks::Current() == nullptr) {
    if (window_ != nullptr) {
      links_ = std::make_unique<Platform::SdlExternalLinks>();
    } else {
      links_ = std::make_unique<Platform::LoggedExternalLinks>();
    }
    Platform::ExternalLinks::SetCurrent(links_.get());
  }
  // Made without looking for one already installed, unlike the links and the region lookup. Start
  // and Shutdown call SetFormScreen on this very object, so consent_ must not be null.
  consent_ = std::make_unique<Platform::SimulatedConsentSdk>();
  Platform::ConsentSdk::SetCurrent(consent_.get());
  // A lookup installed before the start (a test's double) stays. A device without an internet
  // connection does not ask where it is.
  if (Platform::RegionLookup::Current() == nullptr) {
    Platform::CurlRegionLookup::Options region = Platform::CurlRegionLookup::OptionsFromSettings();
    // Asks the device made at the top of this function, which was given the --offline flag; the
    // device therefore has to come before the lookup.
    if (!device_->InternetReachable()) region.url.clear();
    regionLookup_ = std::make_unique<Platform::CurlRegionLookup>(std::move(region));
    Platform::RegionLookup::SetCurrent(regionLookup_.get());
  }
  credentials_ = std::make_unique<Platform::CredentialStore>(std::filesystem::path(dataDir) / "credentials.json");
  Platform::CredentialStore::SetCurrent(credentials_.get());
  gameServer_ = std::make_unique<Platform::GameServer::CurlClient>();
  Platform::GameServer::Client::SetCurrent(gameServer_.get());
}

// The commands capture this Application and its host, so call this after a successful Start and do
// not run them once Shutdown has destroyed the host. A command returns an empty string for success
// and the reason for a failure.
void Application::RegisterCommands(ScriptRunner& runner) {
  runner.Register("until", [this](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 2) return "expected a state (Initial, Main or GameMode) and a limit in milliseconds";
    auto state = ParseState(args[0]);
    if (!state) return "unknown state \"" + args[0] + "\"; expected Initial, Main or GameMode";
    auto ms = ParseScriptInt(args[1]);
    if (!ms || *ms < 0) return "\"" + args[1] + "\" is not a number of milliseconds";
    // A quit counts as reached, so the command passes and the runner's end condition can stop the
    // script without a failure. "until Main 5000" waits for at most 5.0 s. Before the game manager
    // exists the state is none, which equals no parsed state, so the wait goes on.
    const bool reached =
        host_->RunUntil([&] { return CurrentState() == state || host_->QuitRequested(); }, *ms / 1000.0);
    if (!reached) {
      return "the state was still " + StateName(CurrentState()) + " after " + args[1] + " ms";
    }
    return {};
  });
  runner.Register("until-menu", [this](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "expected a limit in milliseconds";
    auto ms = ParseScriptInt(args[0]);
    if (!ms || *ms < 0) return "\"" + args[0] + "\" is not a number of milliseconds";
    // The state Main alone does not end the wait: the menu must exist and have settled, and the
    // splash must be gone or inactive in the hierarchy.
    auto settled = [] {
      const Fenra::MainMenuCanvas* menu = Fenra::MainMenuCanvas::Instance();
      const Fenra::SplashCanvas* splash = Fenra::SplashCanvas::Instance();
      return CurrentState() == ::GameState::Main && menu != nullptr && menu->Settled() &&
             (splash == nullptr || !splash->GetNode()->ActiveInHierarchy());
    };
    const bool reached = host_->RunUntil([&] { return settled() || host_->QuitRequested(); }, *ms / 1000.0);
    if (!reached) return "the main menu had not finished its arrival after " + args[0] + " ms";
    return {};
  });
  runner.Register("expect-state", [this](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "expected one state (Initial, Main or GameMode)";
    auto state = ParseState(args[0]);
    if (!state) return "unknown state \"" + args[0] + "\"; expected Initial, Main or GameMode";
    // Looks at the state as it is and runs no frame; "until" is the command that waits. With no
    // game manager the check fails and reports "(no game yet)".
    if (CurrentState() != state) return "the state is " + StateName(CurrentState()) + ", not " + args[0];
    return {};
  });
  // run, focus and screenshot move the game's time and window.
  RegisterHostCommands(runner, *host_, window_.get());
  // tap, tap-text, back and dump work on the scene the way a player's input would.
  RegisterUiCommands(runner, *host_);
}

int Application::RunScripted() {
  // A script wins over --frames, and --frames over the plain start-up run. A windowed run gets
  // here only with a script, since Run sends the others to RunWindow.
  if (options_.script) {
    ScriptRunner runner;
    RegisterCommands(runner);
    // Stops the script once the game has quit, so the commands after that point do not run on a
    // host that is ending.
    runner.SetEndWhen([this] {
      if (!host_->QuitRequested()) return false;
      Engine::Log::Info("the game quit; the script ends here");
      return true;
    });
    return RunScriptFile(*options_.script, runner);
  }
  if (options_.frames > 0) {
    // The quit is tested before each frame: if the game quits in the third of 100 frames, the
    // other 97 are not run. The code is 0 either way.
    for (int i = 0; i < options_.frames && !host_->QuitRequested(); ++i) host_->RunFrame();
    return 0;
  }
  // No script: play the start-up through to the main menu, then quit.
  constexpr double kStartUpLimitSeconds = 60.0;
  const bool ended = host_->RunUntil(
      [this] { return CurrentState() == GameState::Main || host_->QuitRequested(); }, kStartUpLimitSeconds);
  if (!ended) {
    Engine::Log::Error("the game did not reach the main menu within {} s", kStartUpLimitSeconds);
    return 1;
  }
  // The wait also ends on a quit, so the state has to tell the two apart. Quitting early is a good
  // end with code 0; only running into the time limit gives 1.
  if (CurrentState() != GameState::Main) {
    Engine::Log::Info("the game quit before it reached the main menu");
    return 0;
  }
  Engine::Log::Info("reached the main menu after {:.2f} s of game time", host_->RealTime());
  return 0;
}

int Application::Run() {
  // Declared first so that the handlers cover all of Start, and the earlier ones come back only
  // when Run returns, after Shutdown has saved.
  const QuitSignals signals;
  std::string error;
  if (!Start(error)) {
    if (!options_.headless && window_ == nullptr) {
      // One line for the player, without the log's decorations.
      std::fprintf(stderr, "%s\n", error.c_str());
    } else {
      // Reached by headless runs, and by windowed ones whose window did open but whose data
      // directory could not be created.
      Engine::Log::Error("start-up failed: {}", error);
    }
    // The same code as for a rejected scene name or an unreadable script; 1 is kept for runs that
    // started and then failed.
    return 2;
  }
  // A script drives a windowed run too, through the same commands; only a window without a script
  // gets the player's loop.
  const int code = options_.headless || options_.script ? RunScripted() : RunWindow();
  // Called here and not left to the destructor, so the preferences are saved while the quit
  // signals are still caught.
  Shutdown();
  return code;
}

int Application::RunWindow() {
  window_->Play(*host_, options_.frames);
  return 0;
}

void Application::Shutdown() {
  // Run calls this and the destructor calls it again. The flag is cleared before any other step,
  // so the teardown happens once per start.
  if (!started_) return;
  started_ = false;
  // Sent before anything is torn down, while the scene's objects can still react to it.
  host_->NotifyQuit();
  if (window_ != nullptr) window_->Detach();
  quitOnSignal_.Reset();
  // The scene goes first (its destroy hooks may still write), then the last flush.
  Engine::SceneLoader::SetCurrent(nullptr);
  scenes_.reset();
  if (adScreen_ != nullptr && Platform::Ads::AdScreen::Current() == adScreen_.get()) {
    Platform::Ads::AdScreen::SetCurrent(nullptr);
  }
  // The networks show their ads on the ad screen, so they go before it, and both go before the
  // host whose clock and nodes they use.
  UninstallAdNetworks();
  adScreen_.reset();
  // consent_ lives on until the destructor, but its forms are nodes of the host. Without this call
  // it would keep a pointer to a destroyed form screen.
  consent_->SetFormScreen(nullptr);
  consentForm_.reset();
  host_.reset();
  decoders_.Uninstall();
  // A failed write is logged and does not change the exit code. The store stays current until the
  // destructor.
  if (prefs_ && !prefs_->Flush()) Engine::Log::Error("the saved preferences could not be written at quit");
}

}  // namespace App
