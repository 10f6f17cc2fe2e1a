#include "app/application.h"

#include "engine/data_directory.h"
#include "engine/date_time.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/resource_store.h"
#include "engine/settings.h"

#include <charconv>
#include <fstream>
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
    return start_.AddSeconds(host != nullptr ? host->RealTime() : 0.0);
  }

 private:
  Engine::DateTime start_;
};

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() {
  Shutdown();
  Engine::DateTimeSource::SetCurrent(nullptr);
  Engine::RandomSource::SetCurrent(nullptr);
  Engine::Settings::SetCurrent(nullptr);
  Engine::ResourceStore::SetCurrent(nullptr);
  Engine::PrefsStore::SetCurrent(nullptr);
}

bool Application::Start(std::string& error) {
  const auto dataDir = Engine::ResolveDataDirectory(options_.dataDir);
  if (!Engine::EnsureDirectory(dataDir)) {
    error = "cannot create the data directory " + dataDir.string();
    return false;
  }

  resources_ = std::make_unique<Engine::ResourceStore>(Engine::ResourceStore::DefaultRoot());
  Engine::ResourceStore::SetCurrent(resources_.get());

  const auto overrideFile = options_.settingsFile ? *options_.settingsFile : dataDir / "settings.json";
  settings_ = std::make_unique<Engine::Settings>(
      Engine::Settings::Load(resources_->Root() / "settings.json", overrideFile));
  Engine::Settings::SetCurrent(settings_.get());

  random_ = std::make_unique<Engine::RandomSource>(options_.seed ? *options_.seed : std::random_device{}());
  Engine::RandomSource::SetCurrent(random_.get());

  if (options_.headless || options_.now) {
    const Engine::DateTime start = options_.now ? *options_.now : Engine::SystemDateTimeSource().Now();
    clock_ = std::make_unique<HostDateTimeSource>(start);
    Engine::DateTimeSource::SetCurrent(clock_.get());
  }

  prefs_ = Engine::PrefsStore::Open(dataDir / "prefs.sqlite");
  Engine::PrefsStore::SetCurrent(prefs_.get());

  std::unique_ptr<Engine::FrameClock> frameClock;
  if (options_.headless) {
    frameClock = std::make_unique<Engine::ManualFrameClock>();
  } else {
    frameClock = std::make_unique<Engine::RealFrameClock>();
  }
  host_ = std::make_unique<Engine::Host>(std::move(frameClock));
  host_->SetTargetFrameRate(60);
  started_ = true;
  return true;
}

void Application::RegisterCommands(ScriptRunner& runner) {
  runner.Register("run", [this](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "expected one argument, the milliseconds to run";
    auto ms = ParseInt(args[0]);
    if (!ms || *ms < 0) return "\"" + args[0] + "\" is not a number of milliseconds";
    host_->Advance(*ms / 1000.0);
    return {};
  });
  runner.Register("focus", [this](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return "expected on or off";
    host_->NotifyFocus(args[0] == "on");
    host_->Step(1.0 / 60.0);
    return {};
  });
}

int Application::RunHeadless() {
  if (options_.script) {
    std::ifstream in(*options_.script);
    if (!in) {
      Engine::Log::Error("cannot read the script {}", options_.script->string());
      return 2;
    }
    ScriptRunner runner;
    RegisterCommands(runner);
    const auto result = runner.Run(in);
    if (!result.ok) {
      Engine::Log::Error("script {} failed: {}", options_.script->string(), result.message);
      return 1;
    }
    return 0;
  }
  for (int i = 0; i < options_.frames && !host_->QuitRequested(); ++i) host_->RunFrame();
  return 0;
}

int Application::Run() {
  if (!options_.headless) {
    Engine::Log::Error("This build has no window yet; run the game with --headless.");
    return 2;
  }
  std::string error;
  if (!Start(error)) {
    Engine::Log::Error("start-up failed: {}", error);
    return 2;
  }
  const int code = RunHeadless();
  Shutdown();
  return code;
}

void Application::Shutdown() {
  if (!started_) return;
  started_ = false;
  host_->NotifyQuit();
  if (prefs_ && !prefs_->Flush()) Engine::Log::Error("the saved preferences could not be written at quit");
  host_.reset();
}

}  // namespace App
