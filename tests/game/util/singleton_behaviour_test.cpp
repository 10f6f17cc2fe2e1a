/*
 * Checks how component types that allow one instance settle which component that is, and that
 * ending it frees the place for the next. One test body is driven by a table whose rows hide the
 * type behind plain functions and name the rule a second component follows. The later tests use a
 * small component that counts its hooks to exercise the shared template directly. The instance is
 * static and outlives a test, so tests rely on their host's teardown to clear it. Removal is
 * deferred, so its results are read after a frame.
 */
#include "engine/singleton_behaviour.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/game_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/notification_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/core/vibration_manager.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/menus/profile/avatar_offer_canvas.h"
#include "game/menus/rating/rate_us_canvas.h"
#include "game/menus/shop/hint_buy_canvas.h"
#include "game/menus/shop/remove_ads_canvas.h"
#include "game/menus/shop/rewarded_coin_module.h"
#include "game/menus/shop/shop_popup.h"
#include "game/modes/complete_animation.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/popups/info_canvas.h"
#include "game/popups/loading_canvas.h"
#include "game/popups/quit_game_canvas.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/button_manager.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/loading_text_dot_animation_controller.h"
#include "game/ui/splash_canvas.h"
#include "game/util/routine_manager.h"
#include "game/util/thread_dispatcher.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using TestSupport::TestHost;

// ---- The single-instance types of the game, one row each ----

// What a second component of the type does once it wakes while the first is the instance.
enum class Second {
  DestroysItsNode,  // first wins: the newcomer's node goes at the end of the frame
  RemovesItself,    // first wins: only the newcomer's component goes, its node stays
  Stays,            // first wins: the newcomer lives on, not the instance
  Replaces,         // last wins: the newcomer is the instance, the first lives on
};

struct SingleInstanceCase {
  std::string name;
  Engine::Component* (*add)(Engine::Node&);
  Engine::Component* (*find)(const Engine::Node&);
  Engine::Component* (*instance)();
  Second second;
  // The instance's node survives scene loads.
  bool keptAcrossLoads;
};

// GoogleTest finds this by argument-dependent lookup and prints the type's name in failures;
// without it a row would show as raw bytes.
void PrintTo(const SingleInstanceCase& row, std::ostream* out) { *out << row.name; }

// Captureless lambdas convert to plain function pointers, so T is fixed in the row's code.
// T::instance is read anew on each call, so a row built before main still reports the current
// instance.
template <class T>
SingleInstanceCase Row(std::string name, Second second, bool keptAcrossLoads) {
  return {std::move(name),
          [](Engine::Node& node) -> Engine::Component* { return node.AddComponent<T>(); },
          [](const Engine::Node& node) -> Engine::Component* { return node.GetComponent<T>(); },
          []() -> Engine::Component* { return T::instance; },
          second,
          keptAcrossLoads};
}

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using FenraStudio::FenraLibs::GDPR::FenraGdprManager;
using FenraStudio::FenraLibs::Utilities::RoutineManager;
using FenraStudio::FenraLibs::Utilities::ThreadDispatcher;

// The names become test names, so they must be unique and made of letters, digits or underscores.
// The rule and the kept flag are independent: MyAdManager and TimeManager are both replaced by a
// newcomer, but only the former is kept.
const SingleInstanceCase kCases[] = {
    Row<Fenra::GameManager>("GameManager", Second::DestroysItsNode, true),
    Row<Fenra::RemoteConfigManager>("RemoteConfigManager", Second::DestroysItsNode, true),
    Row<Fenra::SoundManager>("SoundManager", Second::DestroysItsNode, true),
    Row<Fenra::VibrationManager>("VibrationManager", Second::DestroysItsNode, true),
    Row<Fenra::Database::Database>("Database", Second::DestroysItsNode, true),
    Row<Fenra::Database::GameServerManager>("GameServerManager", Second::DestroysItsNode, false),
    Row<Fenra::Events::ButtonManager>("ButtonManager", Second::DestroysItsNode, false),
    Row<Fenra::ItemParticleAnimationManager>("ItemParticleAnimationManager", Second::DestroysItsNode, false),
    Row<RoutineManager>("RoutineManager", Second::DestroysItsNode, false),
    Row<ThreadDispatcher>("ThreadDispatcher", Second::DestroysItsNode, true),
    Row<Fenra::TutorialManager>("TutorialManager", Second::DestroysItsNode, false),
    Row<Fenra::MainMenuReward>("MainMenuReward", Second::DestroysItsNode, false),
    Row<Fenra::SpecialAvatarCanvas>("SpecialAvatarCanvas", Second::DestroysItsNode, false),
    Row<Fenra::RateUsCanvas>("RateUsCanvas", Second::DestroysItsNode, false),
    Row<Fenra::HintBuyCanvas>("HintBuyCanvas", Second::DestroysItsNode, false),
    Row<Fenra::RemoveAdsCanvas>("RemoveAdsCanvas", Second::DestroysItsNode, false),
    Row<Fenra::ShopPopup>("ShopPopup", Second::DestroysItsNode, false),
    Row<Fenra::RewardedCoinModule>("RewardedCoinModule", Second::DestroysItsNode, false),
    Row<Fenra::LoadingCanvas>("LoadingCanvas", Second::DestroysItsNode, false),
    Row<Fenra::ConnectionFailedCanvas>("ConnectionFailedCanvas", Second::DestroysItsNode, false),
    Row<Fenra::QuitGameCanvas>("QuitGameCanvas", Second::DestroysItsNode, false),
    Row<Fenra::LoadingTextDotAnimationController>("LoadingTextDotAnimationController", Second::RemovesItself, false),
    Row<Fenra::SplashCanvas>("SplashCanvas", Second::Stays, false),
    Row<Fenra::MainMenuCanvas>("MainMenuCanvas", Second::Stays, false),
    Row<Fenra::InfoCanvas>("InfoCanvas", Second::Stays, false),
    Row<FenraGdprManager>("FenraGdprManager", Second::Stays, true),
    Row<MyAdManager>("MyAdManager", Second::Replaces, true),
    Row<Fenra::LocalizationManager>("LocalizationManager", Second::Replaces, false),
    Row<Fenra::Notifications::NotificationManager>("NotificationManager", Second::Replaces, false),
    Row<Fenra::ResourceManager>("ResourceManager", Second::Replaces, false),
    Row<Fenra::TimeManager>("TimeManager", Second::Replaces, false),
    Row<Fenra::GameMode::CompleteAnimation>("CompleteAnimation", Second::Replaces, false),
};

// Gives each row a preferences store of its own, so what a type keeps in the current store does
// not reach the next row.
class SingleInstanceTypeTest : public ::testing::TestWithParam<SingleInstanceCase> {
 protected:
  // The members are built before this body runs, so prefs_ exists by the time it becomes current.
  // The destructor body runs before they go, so the current store no longer points at prefs_ when
  // that is destroyed.
  SingleInstanceTypeTest() { previousPrefs_ = Engine::PrefsStore::SetCurrent(&prefs_); }
  ~SingleInstanceTypeTest() override { Engine::PrefsStore::SetCurrent(previousPrefs_); }

  Engine::Component* Instance() const { return GetParam().instance(); }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore prefs_;
  Engine::PrefsStore* previousPrefs_ = nullptr;
  TestHost host_;
};

// The stages build on each other: the nodes left by the second component's rule are still there
// when the instance is destroyed and a newcomer takes its place.
TEST_P(SingleInstanceTypeTest, TheFirstRegistersASecondFollowsTheRuleAndDestroyingTheInstanceClearsIt) {
  const SingleInstanceCase& type = GetParam();
  Engine::Node* firstNode = host_->CreateNode("First");
  Engine::Component* first = type.add(*firstNode);
  // No frame has run yet, so registration has to happen inside AddComponent.
  EXPECT_EQ(Instance(), first);
  EXPECT_EQ(firstNode->DontDestroyOnLoad(), type.keptAcrossLoads);

  Engine::Node* secondNode = host_->CreateNode("Second");
  Engine::Component* second = type.add(*secondNode);
  // Taken while the component surely exists. The frame below may delete it, after which the raw
  // pointer must not be followed.
  const Engine::WeakRef<Engine::Component> secondRef(second);
  // The newcomer's removal is put off to the end of the frame, so the checks need a full frame
  // first.
  host_.Frame();
  switch (type.second) {
    case Second::DestroysItsNode:
      EXPECT_EQ(Instance(), first);
      EXPECT_EQ(host_->Find("Second"), nullptr);
      break;
    case Second::RemovesItself:
      EXPECT_EQ(Instance(), first);
      ASSERT_EQ(host_->Find("Second"), secondNode);
      EXPECT_EQ(type.find(*secondNode), nullptr);
      break;
    case Second::Stays:
      EXPECT_EQ(Instance(), first);
      ASSERT_EQ(host_->Find("Second"), secondNode);
      EXPECT_EQ(type.find(*secondNode), second);
      break;
    case Second::Replaces:
      EXPECT_EQ(Instance(), second);
      EXPECT_EQ(secondNode->DontDestroyOnLoad(), type.keptAcrossLoads);
      ASSERT_EQ(host_->Find("First"), firstNode);
      EXPECT_EQ(type.find(*firstNode), first);
      // The one replaced is not the instance: its end leaves the instance alone.
      Engine::Destroy(firstNode);
      host_.Frame();
      EXPECT_EQ(Instance(), second);
      break;
  }
  // Replaces is left out because its branch has already destroyed the first node.
  if (type.second != Second::Replaces) {
    EXPECT_EQ(host_->Find("First"), firstNode) << "the first stays";
  }

  Engine::Component* live = Instance();
  ASSERT_NE(live, nullptr);
  Engine::Destroy(live->GetNode());
  host_.Frame();
  // Under Stays the second component is still alive here, so this is where a takeover would show.
  EXPECT_EQ(Instance(), nullptr) << "a component left behind does not take over";
  if (type.second == Second::Stays) {
    EXPECT_TRUE(secondRef) << "the one that stayed lives on";
  }

  // With Stays, the leftover second component is still in the scene and must not keep the newcomer
  // from registering. This last instance is left for the host's teardown to clear.
  Engine::Component* next = type.add(*host_->CreateNode("Next"));
  EXPECT_EQ(Instance(), next);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, SingleInstanceTypeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SingleInstanceCase>& row) { return row.param.name; });

// ---- The template's hooks ----

// Counts the hooks the template runs for it.
template <SingleInstanceRule Rule>
class Counting final : public SingletonBehaviour<Counting<Rule>, Rule> {
 public:
  Counting() = default;
  // Registers during construction, before the component wakes. The this-> is needed because
  // RegisterNow comes from a base that depends on the template parameter.
  explicit Counting(bool registerNow) {
    if (registerNow) this->RegisterNow();
  }

  int awakeCalls = 0;
  // Points to a counter in the test, because the component is gone by the time the count is read.
  // Null means the count is not wanted.
  int* destroyCalls = nullptr;

 protected:
  void OnSingletonAwake() override { ++awakeCalls; }
  void OnSingletonDestroy() override {
    if (destroyCalls != nullptr) ++*destroyCalls;
  }
};

using Solo = Counting<SingleInstanceRule::FirstWins>;
using Latest = Counting<SingleInstanceRule::LastWins>;

TEST(SingletonBehaviourTest, StartUpAndCleanUpHooksRunForTheRegisteredInstanceOnly) {
  TestHost host;
  int soloDestroys = 0;
  Solo* first = host->CreateNode("First")->AddComponent<Solo>();
  first->destroyCalls = &soloDestroys;
  Solo* duplicate = host->CreateNode("Duplicate")->AddComponent<Solo>();
  duplicate->destroyCalls = &soloDestroys;
  EXPECT_EQ(first->awakeCalls, 1);
  EXPECT_EQ(duplicate->awakeCalls, 0);
  host.Frame();
  EXPECT_EQ(soloDestroys, 0) << "the duplicate's end is not the instance's";

  int latestDestroys = 0;
  Latest* older = host->CreateNode("Older")->AddComponent<Latest>();
  older->destroyCalls = &latestDestroys;
  Latest* newer = host->CreateNode("Newer")->AddComponent<Latest>();
  newer->destroyCalls = &latestDestroys;
  // Under last wins both were the instance when they woke, so the start-up hook ran for both.
  EXPECT_EQ(older->awakeCalls, 1);
  EXPECT_EQ(newer->awakeCalls, 1);
  // older has already been replaced, so its end must not run the clean-up hook.
  Engine::Destroy(older->GetNode());
  host.Frame();
  EXPECT_EQ(latestDestroys, 0);
  Engine::Destroy(newer->GetNode());
  Engine::Destroy(first->GetNode());
  host.Frame();
  EXPECT_EQ(latestDestroys, 1);
  EXPECT_EQ(soloDestroys, 1);
  // Each component type has its own instance.
  EXPECT_EQ(Solo::instance, nullptr);
  EXPECT_EQ(Latest::instance, nullptr);
}

// Covers two ways an instance ends: its node is destroyed, or the whole host goes away. The inner
// scope ends the host before the last check.
TEST(SingletonBehaviourTest, DestroyedInstanceIsClearedSoANewOneRegisters) {
  int destroyCalls = 0;
  {
    TestHost host;
    Solo* first = host->CreateNode("First")->AddComponent<Solo>();
    first->destroyCalls = &destroyCalls;
    Engine::Destroy(first->GetNode());
    host.Frame();
    EXPECT_EQ(Solo::instance, nullptr);
    EXPECT_EQ(destroyCalls, 1);
    Solo* second = host->CreateNode("Second")->AddComponent<Solo>();
    EXPECT_EQ(Solo::instance, second);
  }
  // The host took its scene with it.
  EXPECT_EQ(Solo::instance, nullptr);
}

TEST(SingletonBehaviourTest, RegisteredBeforeWakingAndDestroyedWithoutWakingClearsTheInstance) {
  TestHost host;
  Engine::Node* sleeping = host->CreateNode("Sleeping");
  sleeping->SetActive(false);
  // The argument picks the constructor that registers. The node is inactive, so the start-up hook
  // has not run and the registration can have come only from the constructor.
  Solo* early = sleeping->AddComponent<Solo>(true);
  EXPECT_EQ(Solo::instance, early);
  EXPECT_EQ(early->awakeCalls, 0);
  // A later one that wakes first gives way to it.
  host->CreateNode("Awake")->AddComponent<Solo>(true);
  // The later component also tried to register in its constructor, but found the place taken; this
  // frame removes its node.
  host.Frame();
  EXPECT_EQ(host->Find("Awake"), nullptr);
  EXPECT_EQ(Solo::instance, early);
  Engine::Destroy(sleeping);
  host.Frame();
  EXPECT_EQ(Solo::instance, nullptr);
}

// Clearing the pointer by hand frees the place without touching the component that held it: the
// next one registers, and the first lives on unregistered.
TEST(SingletonBehaviourTest, InstanceIsWritable) {
  TestHost host;
  Solo* first = host->CreateNode("First")->AddComponent<Solo>();
  Solo::instance = nullptr;
  Solo* second = host->CreateNode("Second")->AddComponent<Solo>();
  EXPECT_EQ(Solo::instance, second);
  host.Frame();
  EXPECT_NE(host->Find("First"), nullptr);
  EXPECT_NE(first, second);
}

}  // namespace
