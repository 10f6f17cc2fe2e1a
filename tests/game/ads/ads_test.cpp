#include "engine/host.h"
#include "engine/prefs_store.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ads/my_ad_manager.h"
#include "game/ads/remove_ads.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/data/level_data_group.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/support/fake_ad_network.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_consent.h"
#include "tests/support/fake_device.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using FenraStudio::FenraLibs::GDPR::FenraGdprManager;
using Fenra::Extensions::Database::ExtensionMethods::SetCount;
using RewardedOutcome = Platform::AdNetwork::RewardedOutcome;

using GameTests::FixedNextLevel;

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    Fenra::Database::Wallet::Wallet::Unload();
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    Engine::Node* store = host_->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    main_ = store->AddChild("Main")->AddComponent<FixedNextLevel>();
    main_->gameMode = Enums::GameMode::GameMode::Main;
    ads_ = host_->CreateNode("MyAdManager")->AddComponent<MyAdManager>();
    network_.SetAutoComplete(true);
    ads_->Initialize();
    host_.Frame();
  }
  void TearDown() override {
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  // Runs frames until the task has finished (the network answers through the main-thread queue).
  template <class T>
  void Finish(Engine::Task<T>& task) {
    host_->RunUntil([&task] { return task.IsCompleted(); }, 5.0);
    ASSERT_TRUE(task.IsCompleted());
  }

  Engine::PrefsStore prefs_;
  TestSupport::FakeDevice device_;
  TestSupport::FakeAnalytics analytics_;
  TestSupport::FakeAudio audio_;
  TestSupport::FakeAdNetwork network_;
  TestSupport::TestHost host_;
  Fenra::RemoteConfigManager* remote_ = nullptr;
  FixedNextLevel* main_ = nullptr;
  MyAdManager* ads_ = nullptr;
};

TEST_F(AdsTest, InterstitialBelowItsStartLevelShowsNothing) {
  main_->nextIndex = remote_->InterstitialStart_level - 1;
  audio_.SetListenerVolume(0.0f);
  bool callbackAnswer = true;
  auto task = MyAdManager::ShowInterstitialAsync([&callbackAnswer](bool shown) { callbackAnswer = shown; });
  Finish(task);
  EXPECT_FALSE(task.Get());
  EXPECT_FALSE(callbackAnswer);
  EXPECT_EQ(audio_.ListenerVolume(), 1.0f);
  EXPECT_TRUE(analytics_.Names().empty());
}

TEST_F(AdsTest, InterstitialShownSendsItsEventAndBooksThePause) {
  main_->nextIndex = remote_->InterstitialStart_level;
  Fenra::PrefsHelper::SetPlayTime(120);
  auto task = MyAdManager::ShowInterstitialAsync();
  Finish(task);
  EXPECT_TRUE(task.Get());
  EXPECT_EQ(analytics_.Names(), std::vector<std::string>{"c_add_interstitial_total"});
  EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), 120);
}

TEST_F(AdsTest, RemoveAdsOwnersSeeNoInterstitialOrBanner) {
  main_->nextIndex = 50;
  SetCount(ItemType::RemoveAds, 1);
  auto task = MyAdManager::ShowInterstitialAsync();
  Finish(task);
  EXPECT_FALSE(task.Get());
  MyAdManager::ShowBanner();
  EXPECT_FALSE(network_.BannerVisible());
  SetCount(ItemType::RemoveAds, 0);
  MyAdManager::ShowBanner();
  EXPECT_TRUE(network_.BannerVisible());
  MyAdManager::HideBanner();
  EXPECT_FALSE(network_.BannerVisible());
}

TEST_F(AdsTest, RemoveAdsIsOwnedFromACountOfOneForTheBannerAndTheInterstitial) {
  const struct {
    int count;
    bool owned;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  main_->nextIndex = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    SetCount(ItemType::RemoveAds, c.count);
    EXPECT_EQ(FenraStudio::FenraLibs::AdsManager::OwnsRemoveAds(), c.owned);
    Fenra::PrefsHelper::SetLastInterstitialTime(0);
    network_.SetInterstitialReady(true);
    auto task = MyAdManager::ShowInterstitialAsync();
    Finish(task);
    EXPECT_EQ(task.Get(), !c.owned);
    MyAdManager::ShowBanner();
    EXPECT_EQ(network_.BannerVisible(), !c.owned);
    MyAdManager::HideBanner();
  }
}

TEST_F(AdsTest, RewardedOfflineFailsToLoadAtOnce) {
  device_.SetReachable(false);
  RewardedAdResult callbackResult = RewardedAdResult::Rewarded;
  auto task = MyAdManager::ShowRewardedAdAsync([&](RewardedAdResult r) { callbackResult = r; });
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Get(), RewardedAdResult::FailedToLoad);
  EXPECT_EQ(callbackResult, RewardedAdResult::FailedToLoad);
}

struct RewardCase {
  RewardedOutcome outcome;
  RewardedAdResult expected;
  int capActive;
  int expectedLastInterstitial;
};

class RewardedTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedTest, ResultAndTheInterstitialPause) {
  const RewardCase& c = GetParam();
  remote_->rewardedCapActive = c.capActive;
  Fenra::PrefsHelper::SetPlayTime(300);
  Fenra::PrefsHelper::SetLastInterstitialTime(10);
  network_.SetRewardedOutcome(c.outcome);
  auto task = MyAdManager::ShowRewardedAdAsync();
  Finish(task);
  EXPECT_EQ(task.Get(), c.expected);
  EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), c.expectedLastInterstitial);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedTest,
                         ::testing::Values(RewardCase{RewardedOutcome::Rewarded, RewardedAdResult::Rewarded, 1, 300},
                                           RewardCase{RewardedOutcome::Rewarded, RewardedAdResult::Rewarded, 0, 10},
                                           RewardCase{RewardedOutcome::Cancelled, RewardedAdResult::Cancelled, 1, 10},
                                           RewardCase{RewardedOutcome::FailedToDisplay,
                                                      RewardedAdResult::FailedToDisplay, 1, 10}));

TEST(FenraGdprManagerTest, ReleasesAdStartUpOnceFromAnswersOnAnotherThread) {
  TestSupport::FakeConsent consent;
  TestSupport::TestHost host;
  FenraGdprManager* manager = FenraGdprManager::Instance();
  ASSERT_NE(manager, nullptr) << "made on demand";
  EXPECT_EQ(host->Find("FenraGdprManager"), manager->GetNode());
  manager->Init();
  ASSERT_EQ(consent.Requests(), std::vector<bool>{false}) << "not tagged as under the age of consent";
  std::thread answer([&consent] { consent.Complete(Platform::ConsentService::Outcome::Obtained); });
  answer.join();
  EXPECT_FALSE(manager->isInitAdManagerCalled) << "the answer is acted on by the main thread";
  host.Frame();
  EXPECT_TRUE(manager->isInitAdManagerCalled);
}

}  // namespace
