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
#include "tests/support/fake_ad_network.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_device.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ShopTests {

// The platform doubles outlive the scene.
struct ShopServices {
  TestSupport::FakeDevice device;
  TestSupport::FakeAnalytics analytics;
  TestSupport::FakeAdNetwork network;
};

// A shop scene: the back-key stack, the remote configuration, a sound manager whose effects each
// have one clip named after the type, an ad network that has started and holds every rewarded ad
// until the test completes it, and item flights for coins and tickets that land on a spot at the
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
    network.SetAutoComplete(true);
    network.Initialize({});
    network.SetAutoComplete(false);
    network.SetRewardedReady(true);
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

  // Ends the oldest held rewarded ad with the outcome and lets its answer reach the game.
  void FinishAd(Platform::AdNetwork::RewardedOutcome outcome) {
    ASSERT_TRUE(network.CompleteRewarded(outcome)) << "no rewarded ad was asked for";
    host_.Frames(2);
  }

  // Frames until the condition holds; whether it did within the limit.
  bool RunUntil(const std::function<bool()>& condition, double limit = 5) {
    return host_->RunUntil(condition, limit, TestSupport::TestHost::kFrame);
  }

  struct Change {
    ItemType type;
    int count;
  };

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
