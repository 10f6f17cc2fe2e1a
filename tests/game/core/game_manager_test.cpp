#include "game/core/game_manager.h"

#include "engine/host.h"
#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "engine/settings.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ads/my_ad_manager.h"
#include "game/scenes/scenes.h"
#include "game/data/wallet.h"
#include "game/ui/button_manager.h"
#include "game/util/thread_dispatcher.h"
#include "platform/ads/simulated_fallback_sdk.h"
#include "platform/ads/simulated_mediation_sdk.h"
#include "platform/ads/simulated_prebid_sdk.h"
#include "platform/game_server/curl_client.h"
#include "tests/support/capture_log.h"
#include "tests/support/closed_port.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Fenra::GameManager;
using FenraStudio::FenraLibs::GDPR::FenraGdprManager;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

// The main scene on a manual clock with every platform service replaced by a double.
class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    Fenra::Database::Wallet::Wallet::Unload();
    Platform::Ads::MediationSdk::SetCurrent(&mediation_);
    Platform::Ads::FallbackSdk::SetCurrent(&fallback_);
    Platform::Ads::PrebidSdk::SetCurrent(&prebid_);
    // The consent manager acts on the SDK's completions through the dispatcher, as in the game.
    FenraStudio::FenraLibs::Utilities::ThreadDispatcher::Init();
  }
  void TearDown() override {
    Platform::Ads::MediationSdk::SetCurrent(nullptr);
    Platform::Ads::FallbackSdk::SetCurrent(nullptr);
    Platform::Ads::PrebidSdk::SetCurrent(nullptr);
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  // Builds the main scene and records every commit with the real time it happened at.
  void BuildScene() {
    Fenra::Scenes::BuildMainScene(host_.Get());
    game_ = GameManager::Instance();
    ASSERT_NE(game_, nullptr);
    subscription_ = game_->onGameStateChange.Subscribe([this](GameState from, GameState to) {
      commits_.push_back({from, to});
      commitTimes_.push_back(host_->RealTime());
      seenDuringCommit_.push_back(game_->GameState());
    });
  }

  // The consent SDK answers every request at once: no consent needed, ads may be requested.
  void ConsentNotRequired() {
    platform_.consent.SetStatus(Platform::ConsentStatus::NotRequired);
    platform_.consent.SetCanRequestAds(true);
    platform_.consent.SetAnswerAtOnce(true);
  }

  // Real seconds until the state became Main, or none within the limit.
  std::optional<double> RunToMain(double limitSeconds) {
    const bool reached = host_->RunUntil([this] { return game_->GameState() == GameState::Main; }, limitSeconds);
    if (!reached) return std::nullopt;
    return commitTimes_.back();
  }

  Engine::PrefsStore prefs_;
  TestSupport::FakePlatform platform_;
  TestSupport::TestHost host_;
  // The ad networks start-up starts: made while the host runs, gone before it.
  Platform::Ads::SimulatedMediationSdk mediation_;
  Platform::Ads::SimulatedFallbackSdk fallback_;
  Platform::Ads::SimulatedPrebidSdk prebid_;
  GameManager* game_ = nullptr;
  Engine::Subscription subscription_;
  std::vector<std::pair<GameState, GameState>> commits_;
  std::vector<double> commitTimes_;
  std::vector<GameState> seenDuringCommit_;
};

TEST_F(GameManagerTest, OnlineWithConsentAtOnceReachesMainAfterTheSplashWaits) {
  ConsentNotRequired();
  BuildScene();
  auto mainAt = RunToMain(10.0);
  ASSERT_TRUE(mainAt.has_value());
  // 400 ms, one 10 ms poll (a frame here), the readiness of remote configuration (at once with
  // this double), then 1500 ms.
  EXPECT_NEAR(*mainAt, 0.4 + 1.5, 0.1);
  EXPECT_FALSE(platform_.remote.Calls().empty()) << "remote configuration starts when online";
  auto* ads = MyAdManager::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->Initialized());
  EXPECT_EQ(platform_.audio.MusicVolume(), 1.0f) << "music starts with the saved switch on";
}

TEST_F(GameManagerTest, OfflineSkipsRemoteConfigurationAndAds) {
  platform_.device.SetReachable(false);
  ConsentNotRequired();
  BuildScene();
  auto mainAt = RunToMain(10.0);
  ASSERT_TRUE(mainAt.has_value());
  EXPECT_NEAR(*mainAt, 0.4 + 1.5, 0.1);
  EXPECT_TRUE(platform_.remote.Calls().empty());
  EXPECT_FALSE(MyAdManager::Instance()->Initialized());
}

TEST_F(GameManagerTest, ConsentIsAskedFor400MsAfterTheStart) {
  BuildScene();
  host_.Advance(0.38);
  EXPECT_TRUE(platform_.consent.Requests().empty());
  host_.Advance(0.04);
  ASSERT_EQ(platform_.consent.Requests().size(), 1u);
  EXPECT_EQ(platform_.consent.Requests()[0], TestSupport::FakeConsentSdk::Request::InfoUpdate);
}

// Start-up goes on without the release once its checks run out: it still starts remote
// configuration and the ads when online, and reaches the main menu.
TEST_F(GameManagerTest, ConsentNeverReleasedStillStartsEverythingAfterThePollBound) {
  BuildScene();  // the double holds the request and never answers
  int checks = 0;
  auto released = game_->services.adStartReleased;
  game_->services.adStartReleased = [&checks, released] {
    ++checks;
    return released();
  };
  auto mainAt = RunToMain(20.0);
  ASSERT_TRUE(mainAt.has_value());
  EXPECT_FALSE(FenraGdprManager::Instance()->isInitAdManagerCalled);
  // Once right after the request, then after each 10 ms wait until the single-precision counter
  // reaches 3: 301 waits.
  EXPECT_EQ(checks, 302);
  // Each 10 ms wait takes one 60 Hz frame here.
  const double waits = (*mainAt - 0.4 - 1.5) * 60.0;
  EXPECT_NEAR(waits, 301.0, 3.0);
  EXPECT_FALSE(platform_.remote.Calls().empty());
  EXPECT_TRUE(MyAdManager::Instance()->Initialized());
}

TEST_F(GameManagerTest, ConsentAnsweredLaterEndsThePollEarly) {
  BuildScene();
  host_.Advance(1.0);
  platform_.consent.SetStatus(Platform::ConsentStatus::Obtained);
  platform_.consent.SetCanRequestAds(true);
  ASSERT_TRUE(platform_.consent.CompleteInfoUpdate());
  auto mainAt = RunToMain(10.0);
  ASSERT_TRUE(mainAt.has_value());
  EXPECT_NEAR(*mainAt, 1.0 + 1.5, 0.1);
  EXPECT_TRUE(FenraGdprManager::Instance()->isInitAdManagerCalled);
  EXPECT_TRUE(MyAdManager::Instance()->Initialized());
}

TEST_F(GameManagerTest, FirstCommitIsInitialToInitialAndHandlersSeeTheOldState) {
  ConsentNotRequired();
  BuildScene();
  ASSERT_TRUE(RunToMain(10.0).has_value());
  ASSERT_EQ(commits_.size(), 2u);
  EXPECT_EQ(commits_[0], std::make_pair(GameState::Initial, GameState::Initial));
  EXPECT_EQ(commits_[1], std::make_pair(GameState::Initial, GameState::Main));
  EXPECT_EQ(seenDuringCommit_[1], GameState::Initial) << "the state is stored after the event";
}

TEST_F(GameManagerTest, CommitClearsBackActionsAndThePendingRequest) {
  ConsentNotRequired();
  BuildScene();
  ASSERT_TRUE(RunToMain(10.0).has_value());
  auto* buttons = Fenra::Events::ButtonManager::Instance();
  ASSERT_NE(buttons, nullptr);
  int requests = 0;
  auto sub = game_->onGameStateChangeRequest.Subscribe([&](GameState wanted) {
    EXPECT_EQ(wanted, GameState::GameMode);
    ++requests;
  });
  // Without the main menu, which would answer the request by handing over to the mode.
  Engine::Destroy(host_->Find("MainMenu"));
  host_.Frame();
  const Fenra::Events::BackAction close = Fenra::Events::BackAction::Named(this, "close", [] {});
  buttons->AddEventToBackButton(close);
  game_->GameModeRequest(Enums::GameMode::GameMode::FastFame);
  EXPECT_TRUE(game_->stateChangeRequest);
  EXPECT_EQ(game_->gameMode, Enums::GameMode::GameMode::FastFame);
  EXPECT_EQ(game_->GameState(), GameState::Main) << "a request changes no state by itself";
  game_->SetGameState(GameState::GameMode);
  EXPECT_FALSE(game_->stateChangeRequest);
  // The mode entered by the commit may push its own action afterwards; the one pushed before is gone.
  const auto& actions = buttons->onBackButtonPressActions;
  EXPECT_EQ(std::count(actions.begin(), actions.end(), close), 0);
  EXPECT_EQ(requests, 1);
}

TEST_F(GameManagerTest, ACommitMadeDuringACommitFollowsItInsteadOfBeingOverwritten) {
  ConsentNotRequired();
  BuildScene();
  ASSERT_TRUE(RunToMain(10.0).has_value());
  std::vector<std::pair<GameState, GameState>> seen;
  auto sub = game_->onGameStateChange.Subscribe([&](GameState from, GameState to) {
    seen.emplace_back(from, to);
    // A mode that cannot start sends the player straight back.
    if (to == GameState::GameMode) game_->SetGameState(GameState::Main);
  });
  game_->SetGameState(GameState::GameMode);
  EXPECT_EQ(game_->GameState(), GameState::Main);
  EXPECT_EQ(seen, (std::vector<std::pair<GameState, GameState>>{{GameState::Main, GameState::GameMode},
                                                                 {GameState::GameMode, GameState::Main}}));
}

TEST_F(GameManagerTest, LosingFocusStopsScaledTime) {
  ConsentNotRequired();
  BuildScene();
  host_.Frame();
  host_->NotifyFocus(false);
  EXPECT_EQ(host_->TimeScale(), 0.0);
  host_->NotifyFocus(true);
  EXPECT_EQ(host_->TimeScale(), 1.0);
}

TEST_F(GameManagerTest, FocusLossAndPauseWriteTheSavedPreferencesToDisk) {
  struct Case {
    const char* notice;
    bool isFocus;  // else a pause notice
    bool value;
    bool written;
  };
  const Case cases[] = {
      {"focus off", true, false, true},
      {"pause", false, true, true},
      {"focus on", true, true, false},
      {"resume", false, false, false},
  };
  host_->CreateNode("GameManager")->AddComponent<GameManager>();
  TestSupport::TempDirectory dir("focus-flush");
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    const auto file = dir / ("prefs-" + std::to_string(index++) + ".sqlite");
    std::unique_ptr<Engine::PrefsStore> store = Engine::PrefsStore::Open(file);
    Engine::PrefsStore::SetCurrent(store.get());
    store->SetString("Probe", c.notice);
    if (c.isFocus) {
      host_->NotifyFocus(c.value);
    } else {
      host_->NotifyPause(c.value);
    }
    // Another store opened on the same file sees only what reached the disk.
    const std::unique_ptr<Engine::PrefsStore> reader = Engine::PrefsStore::Open(file);
    EXPECT_EQ(reader->GetString("Probe", "(not written)"), c.written ? c.notice : "(not written)");
    Engine::PrefsStore::SetCurrent(&prefs_);
  }
}

// An online start whose game server does not listen still reaches the main menu, and its whole
// log about the server is one warning that names the address and says the game plays offline.
TEST_F(GameManagerTest, AGameServerThatDoesNotListenIsOneWarningWithItsAddressAndNoError) {
  Platform::GameServer::CurlClient::Options options;
  options.scheme = "http";
  options.host = "127.0.0.1";
  options.port = TestSupport::ClosedPort();
  options.serverKey = "test-key";
  options.maxRetries = 0;
  Platform::GameServer::CurlClient client(options);
  Platform::GameServer::Client* previous = Platform::GameServer::Client::SetCurrent(&client);
  // The game's own assets and settings, as the app has them, so that nothing else of the start warns.
  Engine::ResourceStore resources(Engine::ResourceStore::DefaultRoot());
  Engine::ResourceStore* previousResources = Engine::ResourceStore::SetCurrent(&resources);
  const Engine::Settings settings =
      Engine::Settings::Load(Engine::ResourceStore::DefaultRoot() / "settings.json", std::nullopt);
  const Engine::Settings* previousSettings = Engine::Settings::SetCurrent(&settings);
  TestSupport::CaptureLog log;
  ConsentNotRequired();
  BuildScene();
  ASSERT_TRUE(RunToMain(10.0).has_value());
  // The refusal comes from the client's worker thread: frames until the login has given up (on
  // the wall clock, for at most ten seconds), then a few for its callers to resume.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!log.Contains("plays offline") && std::chrono::steady_clock::now() < giveUp) {
    host_.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (int i = 0; i < 5; ++i) host_.Frame();
  Platform::GameServer::Client::SetCurrent(previous);
  Engine::ResourceStore::SetCurrent(previousResources);
  Engine::Settings::SetCurrent(previousSettings);

  // Every warning and error of the start, except remote configuration's (its double holds no
  // values, which the manager reports for each one it reads) and the consent manager's note that
  // consent let the ads start.
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
  for (const auto& line : log.Lines()) {
    if (line.message.rfind("RemoteConfigManager", 0) == 0) continue;
    if (line.message == "Consent Check 2" || line.message == "Consent Check") continue;
    if (line.level == Engine::LogLevel::Warning) warnings.push_back(line.message);
    if (line.level == Engine::LogLevel::Error) errors.push_back(line.message);
  }
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
  EXPECT_NE(warnings[0].find("http://127.0.0.1:" + std::to_string(options.port)), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("the game plays offline"), std::string::npos) << warnings[0];
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
