#pragma once

#include "engine/date_time.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/resource_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/wallet.h"
#include "game/modes/race/race_prefab.h"
#include "game/modes/race/rivazezeruverezur.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/popups/loading_canvas.h"
#include "game/popups/popups_prefab.h"
#include "game/ui/base/button.h"
#include "game/ui/button_manager.h"
#include "platform/game_server/credential_store.h"
#include "platform/game_server/curl_client.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_device.h"
#include "tests/support/loopback_client.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/simulated_ads.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace RaceTests {

// The platform doubles, the credential store and the loopback game server outlive the scene.
struct RaceServices {
  RaceServices() {
    previousResources = Engine::ResourceStore::SetCurrent(&resources);
    previousCredentials = Platform::CredentialStore::SetCurrent(&credentials);
    previousRandom = Engine::RandomSource::SetCurrent(&random);
    started = server.Start();
    client = std::make_unique<Platform::GameServer::CurlClient>(TestSupport::LoopbackClientOptions(server));
    previousClient = Platform::GameServer::Client::SetCurrent(client.get());
  }
  ~RaceServices() {
    Platform::GameServer::Client::SetCurrent(previousClient);
    client.reset();
    server.Stop();
    Engine::RandomSource::SetCurrent(previousRandom);
    Platform::CredentialStore::SetCurrent(previousCredentials);
    Engine::ResourceStore::SetCurrent(previousResources);
  }
  RaceServices(const RaceServices&) = delete;
  RaceServices& operator=(const RaceServices&) = delete;

  // The data store reads its rank table from the assets.
  Engine::ResourceStore resources{Engine::ResourceStore::DefaultRoot()};
  Engine::ResourceStore* previousResources = nullptr;
  TestSupport::TempDirectory dir{"race-module"};
  TestSupport::FakeDevice device;
  TestSupport::FakeAnalytics analytics;
  Platform::CredentialStore credentials{dir / "credentials.json"};
  Engine::RandomSource random{31};
  TestSupport::LoopbackGameServer server;
  bool started = false;
  std::unique_ptr<Platform::GameServer::CurlClient> client;
  Platform::CredentialStore* previousCredentials = nullptr;
  Engine::RandomSource* previousRandom = nullptr;
  Platform::GameServer::Client* previousClient = nullptr;
};

// The race screen as the main scene builds it, with the managers it calls (the ad policy started
// over the simulated network, each rewarded ad up for a second and watched to the end unless a
// test scripts otherwise), logged in to the loopback game server. Answers come from the server's
// thread, so waits run frames and also look at the wall clock (for at most ten seconds); nothing
// here measures time.
class RaceFixture : public RaceServices, public ModeWidgetTests::WidgetFixture {
 protected:
  using Module = Fenra::UI::Modules::RivaZezEruverezur;
  using Server = TestSupport::LoopbackGameServer;

  RaceFixture() {
    // The client's local clock stands at the server's now, so end times compare as on a device.
    clock_.Set(ServerLocalTime(0));
    previousClock_ = Engine::DateTimeSource::SetCurrent(&clock_);
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    Engine::Node* store = host_->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    auto* main = store->AddChild("Main")->AddComponent<GameTests::FixedNextLevel>(7);
    main->gameMode = Enums::GameMode::GameMode::Main;
    serverManager_ = host_->CreateNode("GameServerManager")->AddComponent<Fenra::Database::GameServerManager>();
    serverManager_->unixTimeSource = [this] { return server.Now(); };
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<Fenra::Events::ButtonManager>();
    host_->CreateNode("MyAdManager")->AddComponent<FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager>();
    // The ad network's revenue events are the ad layer's; these tests count the game's own.
    analytics.Ignore("ad_impression");
    ads_.emplace(host_);
    parts_ = Fenra::UI::Modules::BuildRaceScreen(&host_->SceneRoot());
    popups_ = Fenra::BuildPopups(&host_->SceneRoot());
    module_ = parts_.module;
    host_.Frame();
  }

  ~RaceFixture() override { Engine::DateTimeSource::SetCurrent(previousClock_); }

  // The server's now plus the offset, as local time.
  Engine::DateTime ServerLocalTime(std::int64_t offsetSeconds) const {
    const auto instant = static_cast<std::time_t>(server.Now() + offsetSeconds);
    std::tm fields{};
    ::gmtime_r(&instant, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &fields);
    return Fenra::UI::Modules::RoomData::ParseCreateTime(text).value_or(Engine::DateTime{});
  }

  // Runs frames until the condition holds; whether it did.
  bool RunUntil(const std::function<bool()>& condition, double wallSeconds = 10) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      host_.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  template <class T>
  T Await(Engine::Task<T> task) {
    EXPECT_TRUE(RunUntil([&task] { return task.IsCompleted(); })) << "the task did not finish";
    return task.Get();
  }
  void AwaitVoid(Engine::Task<void> task) {
    EXPECT_TRUE(RunUntil([&task] { return task.IsCompleted(); })) << "the task did not finish";
  }

  // Logs in and runs the module's Initialize (started by the client becoming active).
  void LogIn() {
    ASSERT_TRUE(started);
    const auto result = Await(serverManager_->Initialize());
    ASSERT_TRUE(result.Ok()) << result.Error().message;
    ASSERT_TRUE(RunUntil([this] { return module_->TimerRunning(); })) << "the module did not initialize";
  }
  std::string Me() const { return serverManager_->Account()->userId; }

  // A room on the server with the player and the bots, created `agoSeconds` before the server's now.
  std::string PutRoom(const std::vector<Server::RacePlayer>& players, std::int64_t agoSeconds = 60, int duration = 3600,
                      int maxScore = 30) {
    Server::RaceRoom room;
    room.createTime = server.Now() - agoSeconds;
    room.duration = duration;
    room.maxScore = maxScore;
    room.players = players;
    return server.PutRoom(room);
  }
  static Server::RacePlayer Bot(const std::string& id, int score, int completedRank = -1,
                                const std::string& name = "Bot") {
    return {id, score, 0, R"({"username":")" + name + R"(","country":"English","avatarIndex":"2","vip":"0","rankID":0,"perfectCount":0})",
            completedRank};
  }
  Server::RacePlayer MeAt(int score, int completedRank = -1) const { return Bot(Me(), score, completedRank, "Me"); }

  // Frames until the page is shown and its animations have run out.
  bool PageShown(const Fenra::UI::UIElement* page) {
    const bool active = RunUntil([page] { return page->IsActive(); });
    host_.Advance(3.0);
    return active && page->IsActive();
  }

  // A pointer tap on the middle of the button, as a player's press.
  void Tap(const Fenra::UI::Base::Button* button) {
    const Engine::Rect rect = Engine::UI::RectTransform::Of(button->GetNode())->WorldRect();
    host_->Events().Tap({rect.x + rect.width / 2, rect.y + rect.height / 2});
    host_.Frames(3);
  }

  bool LoadingUp() const { return popups_.loading->IsShowing(); }
  bool NoticeUp() const { return popups_.connectionFailed->IsShowing(); }

  Engine::ManualDateTimeSource clock_{Engine::DateTime{}};
  const Engine::DateTimeSource* previousClock_ = nullptr;
  Fenra::RemoteConfigManager* remote_ = nullptr;
  Fenra::Database::GameServerManager* serverManager_ = nullptr;
  Fenra::Events::ButtonManager* buttons_ = nullptr;
  Fenra::UI::Modules::RaceParts parts_;
  Fenra::PopupParts popups_;
  Module* module_ = nullptr;
  // Made after the scene's host and gone before it.
  std::optional<TestSupport::SimulatedAds> ads_;
};

}  // namespace RaceTests
