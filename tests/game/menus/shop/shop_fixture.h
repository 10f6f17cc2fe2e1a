#pragma once

#include "engine/event.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_type.h"
#include "game/data/enums.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_device.h"
#include "tests/support/simulated_ads.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ShopTests {

// The platform doubles outlive the scene.
struct ShopServices {
  TestSupport::FakeDevice device;
  TestSupport::FakeAnalytics analytics;
};

// A shop scene: the back-key stack, the remote configuration, a sound manager whose effects each
// have one clip named after the type, the ad policy started over the simulated network (each
// full-screen ad up for a second, its outcome scripted before it shows), and item flights for coins and tickets that land on a spot at the
// top of the screen. Every count change of the wallet is recorded.
class ShopFixture : public ShopServices, public ModeWidgetTests::WidgetFixture {
 protected:
  ShopFixture() {
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<Fenra::Events::ButtonManager>();
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    for (Fenra::SoundType type : {Fenra::SoundType::SFX_UI_Appear_Generic,
                                  Fenra::SoundType::SFX_UI_QuestionsAnswers_Sliding}) {
      Fenra::SoundManager::Instance()->soundClips.push_back({type, {ClipOf(type)}, {}});
    }
    flights_ = host_->CreateNode("Flights")->AddComponent<Fenra::ItemParticleAnimationManager>();
    Engine::Node* landing = AddRect(canvas_, "Landing", {500, 1800, 80, 80});
    flights_->defaultFinishPosition = Engine::UI::RectTransform::Of(landing);
    for (ItemType type : {ItemType::Coin, ItemType::Ticket}) {
      Fenra::ParticleSample sample;
      sample.type = type;
      flights_->particleSamples.push_back(sample);
    }
    // The ad network's revenue events are the ad layer's; these tests check the game's own.
    analytics.Ignore("ad_impression");
    ads_.emplace(host_);
    changes_ = Fenra::Database::Wallet::Wallet::onChanged.Subscribe([this](ItemType type) {
      walletChanges_.push_back({type, Fenra::Extensions::Database::ExtensionMethods::Count(type)});
    });
    host_.Frame();
  }

  // Whether the popup's own action is on the back-key stack.
  template <class T>
  bool Pushed(T* popup, void (T::*method)()) const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return std::count(actions.begin(), actions.end(), Fenra::Events::BackAction::Of(popup, method)) > 0;
  }

  // The counts the item went through, one entry per change, from the start of the test.
  std::vector<int> CountsOf(ItemType type) const {
    std::vector<int> counts;
    for (const Change& change : walletChanges_) {
      if (change.type == type) counts.push_back(change.count);
    }
    return counts;
  }
  void ForgetChanges() { walletChanges_.clear(); }

  // How the next rewarded ad ends (watched to the end unless a test says otherwise).
  void ScriptAd(RewardedAdResult result) { ads_->ScriptRewarded({result}); }
  // Lets the rewarded ad that is up close and its answer reach the game.
  void FinishAd() { ASSERT_TRUE(ads_->Finish()) << "no ad was asked for"; }

  // Frames until the condition holds; whether it did within the limit.
  bool RunUntil(const std::function<bool()>& condition, double limit = 5) {
    return host_->RunUntil(condition, limit, TestSupport::TestHost::kFrame);
  }

  struct Change {
    ItemType type;
    int count;
  };

  // Made after the scene's host and gone before it.
  std::optional<TestSupport::SimulatedAds> ads_;
  Fenra::Events::ButtonManager* buttons_ = nullptr;
  Fenra::RemoteConfigManager* remote_ = nullptr;
  Fenra::ItemParticleAnimationManager* flights_ = nullptr;
  std::vector<Change> walletChanges_;
  Engine::Subscription changes_;
};

// The coins of a reward paid five at a time, from the count before it: before + 5, before + 10, ...
inline std::vector<int> StepsOfFive(int before, int icons) {
  std::vector<int> steps;
  for (int i = 1; i <= icons; ++i) steps.push_back(before + 5 * i);
  return steps;
}

}  // namespace ShopTests
