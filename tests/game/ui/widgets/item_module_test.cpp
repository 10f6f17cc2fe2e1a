#include "game/ui/widgets/item_module.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/ui/item_particle_animation_manager.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using Fenra::ItemModule;
using namespace Fenra::Extensions::Database::ExtensionMethods;

class ItemModuleTest : public ::testing::Test {
 protected:
  ItemModuleTest() {
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    Fenra::Database::Wallet::Wallet::Unload();
    manager_ = host_->CreateNode("ItemParticleAnimationManager")->AddComponent<Fenra::ItemParticleAnimationManager>();
    for (ItemType type : {ItemType::Coin, ItemType::PopularityPoint}) {
      Fenra::ParticleSample sample;
      sample.type = type;
      manager_->particleSamples.push_back(sample);
    }
  }
  ~ItemModuleTest() override {
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  struct Counter {
    ItemModule* module;
    Engine::UI::RectTransform* icon;
    Engine::UI::Text* label;
  };

  // A counter built inactive and configured, as a prefab would.
  Counter Build(ItemType type, bool setReference, bool withIcon) {
    Engine::Node* node = host_->CreateNode("Counter");
    node->SetActive(false);
    Counter counter{node->AddComponent<ItemModule>(), nullptr, nullptr};
    counter.module->type = type;
    counter.module->setReferenceParticleManager = setReference;
    if (withIcon) {
      counter.icon = Engine::UI::RectTransform::Of(node->AddChild("Icon"));
      counter.module->icon = counter.icon;
    }
    counter.label = node->AddChild("Count")->AddComponent<Engine::UI::Text>();
    counter.module->countText = counter.label;
    return counter;
  }

  Engine::UI::RectTransform* Reference(ItemType type) const {
    for (const auto& sample : manager_->particleSamples) {
      if (sample.type == type) return sample.endPositionReference.Get();
    }
    return nullptr;
  }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  TestSupport::TestHost host_;
  Fenra::ItemParticleAnimationManager* manager_ = nullptr;
};

TEST_F(ItemModuleTest, ShowsTheWalletCountAndFakeCountsOnTopWithoutTouchingTheWallet) {
  SetCount(ItemType::Coin, 120);
  Counter counter = Build(ItemType::Coin, false, true);
  counter.module->GetNode()->SetActive(true);
  EXPECT_EQ(counter.label->GetText(), "120");
  counter.module->AddFakeCount(5);
  counter.module->AddFakeCount(5);
  EXPECT_EQ(counter.label->GetText(), "130");
  EXPECT_EQ(counter.module->DisplayedCount(), 130);
  EXPECT_EQ(Count(ItemType::Coin), 120);
  counter.module->UpdateCount();
  EXPECT_EQ(counter.label->GetText(), "120");
}

TEST_F(ItemModuleTest, FakeCountsStopAtTheEndsOfTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    int count;
    int fake;
    int shown;
  } cases[] = {{kMax - 3, 5, kMax}, {kMin + 3, -5, kMin}, {kMax, kMin, -1}};
  Counter counter = Build(ItemType::Coin, false, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    SetCount(ItemType::Coin, c.count);
    counter.module->GetNode()->SetActive(true);
    counter.module->AddFakeCount(c.fake);
    EXPECT_EQ(counter.module->DisplayedCount(), c.shown);
    EXPECT_EQ(counter.label->GetText(), std::to_string(c.shown));
    counter.module->GetNode()->SetActive(false);
  }
}

TEST_F(ItemModuleTest, RedrawsWhenTheWalletChangesItsItemWhileEnabled) {
  struct Change {
    ItemType type;
    int count;
    bool enabled;
    const char* shown;
  };
  SetCount(ItemType::Coin, 10);
  Counter counter = Build(ItemType::Coin, false, true);
  counter.module->GetNode()->SetActive(true);
  const Change changes[] = {
      {ItemType::Coin, 25, true, "25"},
      {ItemType::PopularityPoint, 900, true, "25"},  // another item: no redraw
      {ItemType::Coin, 40, false, "25"},             // disabled: no redraw
      {ItemType::Coin, 55, true, "55"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.count);
    counter.module->GetNode()->SetActive(c.enabled);
    counter.module->AddFakeCount(0);
    const std::string before = counter.label->GetText();
    SetCount(c.type, c.count);
    if (c.enabled) {
      EXPECT_EQ(counter.label->GetText(), c.shown);
    } else {
      EXPECT_EQ(counter.label->GetText(), before);
    }
  }
}

TEST_F(ItemModuleTest, RegistersItsIconAsTheFlightsFallbackWhenEnabledAndAskedTo) {
  struct Case {
    const char* name;
    bool setReference;
    bool withIcon;
    bool registered;
  };
  const Case cases[] = {
      {"flag and icon", true, true, true},
      {"no flag", false, true, false},
      {"flag without icon", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& sample : manager_->particleSamples) sample.endPositionReference = {};
    Counter counter = Build(ItemType::PopularityPoint, c.setReference, c.withIcon);
    EXPECT_EQ(Reference(ItemType::PopularityPoint), nullptr) << "nothing before it is enabled";
    counter.module->GetNode()->SetActive(true);
    EXPECT_EQ(Reference(ItemType::PopularityPoint), c.registered ? counter.icon : nullptr);
    EXPECT_EQ(Reference(ItemType::Coin), nullptr) << "only its own item";
    Engine::Destroy(counter.module->GetNode());
    host_.Frame();
  }
}

TEST_F(ItemModuleTest, AnInactiveCounterStillServesAsTheFallbackTarget) {
  Counter counter = Build(ItemType::PopularityPoint, true, true);
  counter.module->GetNode()->SetActive(true);
  counter.module->GetNode()->SetActive(false);
  Engine::UI::RectTransform* start = Engine::UI::RectTransform::Of(host_->CreateNode("Start"));
  EXPECT_EQ(manager_->FindTarget(ItemType::PopularityPoint, *start), counter.icon);
}

}  // namespace
