/*
 * Builds the item flights from their prefab next to a menu of wallet counters and flies two icons
 * of each item type. PlayAnimation gets no finish, so the manager has to find the counter itself,
 * and each landing callback measures how far the nearest icon of that item is from it. The fixture
 * swaps in its own preferences store and unloads the wallet at both ends, so that no saved state
 * passes between tests.
 */
#include "game/ui/item_particle_animation_manager_prefab.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "game/data/wallet.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/widgets/item_module.h"
#include "tests/support/capture_log.h"
#include "tests/support/scoped_random.h"
#include "tests/support/fake_audio.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using Engine::Node;
using Engine::Vector3;
using Engine::UI::RectTransform;

// The flights as the main scene builds them, under a menu with one counter per wallet item that
// has one on the screens.
class ItemFlightsPrefabTest : public ::testing::TestWithParam<ItemType> {
 protected:
  ItemFlightsPrefabTest() {
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    Fenra::Database::Wallet::Wallet::Unload();
    manager_ = Fenra::BuildItemFlights(*host_);
    Node* menu = Fenra::Prefab::BuildRootCanvas(*host_, "Menu", 10);
    // The counters stand in a row 200 units apart, at x = 140, 340, 540, 740 and 940. A landing on
    // the wrong one is therefore far outside the tolerance of the test.
    float x = 140;
    for (ItemType type : {ItemType::Coin, ItemType::Ticket, ItemType::PopularityPoint, ItemType::PerfectAnswer,
                          ItemType::Star}) {
      AddCounter(menu, type, {x, 1700, 0});
      x += 200;
    }
  }
  ~ItemFlightsPrefabTest() override {
    // Comes before the previous store is put back, so the wallet is unloaded while the test's own
    // store is still current.
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  void AddCounter(Node* menu, ItemType type, Vector3 world) {
    Node* node = menu->AddChild(std::string(ToString(type)) + "Counter");
    RectTransform::Of(node)->AnchorAt(RectTransform::kCenter, {0, 0}, {180, 100});
    RectTransform::Of(node)->SetPosition(world);
    Node* icon = node->AddChild("Icon");
    RectTransform::Of(icon)->AnchorAt(RectTransform::kMiddleLeft, {16, 0}, {60, 60});
    auto* module = node->AddComponent<Fenra::ItemModule>();
    module->type = type;
    module->icon = RectTransform::Of(icon);
    // Kept apart from the modules so that CounterIcon can name the expected target without asking
    // the manager under test.
    icons_.push_back({type, RectTransform::Of(icon)});
  }

  // Returns null for a type without a counter, which the test asserts against before using the
  // result.
  RectTransform* CounterIcon(ItemType type) const {
    const auto found = std::find_if(icons_.begin(), icons_.end(), [type](const auto& e) { return e.first == type; });
    return found == icons_.end() ? nullptr : found->second;
  }

  // The distance from the point to the nearest live flying icon of the item under the manager.
  float NearestFlyingIcon(ItemType type, Vector3 point) const {
    const std::string name = std::string(ToString(type)) + "Icon";
    float nearest = std::numeric_limits<float>::max();
    for (RectTransform* rect : manager_->GetNode()->GetComponentsInChildren<RectTransform>(false)) {
      // A node whose destruction has been requested may still be in the tree, so it is skipped; an
      // icon that landed earlier must not stand in for the one landing now.
      if (rect->GetNode()->Name() != name || rect->GetNode()->DestroyRequested()) continue;
      nearest = std::min(nearest, Vector3::Distance(rect->Position(), point));
    }
    // Without a matching icon this is the largest float, so a comparison with a small limit fails
    // instead of passing by accident.
    return nearest;
  }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  TestSupport::ScopedRandom random_{99};
  TestSupport::FakeAudio audio_;
  // Declared after the log, the store, the random source and the audio. Members are destroyed in
  // reverse order, so the scene goes while these still exist.
  TestSupport::TestHost host_;
  Fenra::ItemParticleAnimationManager* manager_ = nullptr;
  std::vector<std::pair<ItemType, RectTransform*>> icons_;
};

// Boosters have no counter of their own: their icons land on the coin counter; every other item
// lands on its own.
TEST_P(ItemFlightsPrefabTest, EveryFlyingItemHasASampleAndLandsOnItsCounter) {
  const ItemType type = GetParam();
  const bool booster = type == ItemType::Hint_Remove || type == ItemType::Hint_Double_Point ||
                       type == ItemType::Hint_Extra_Move || type == ItemType::Hint_Fifty_Fifty;
  RectTransform* target = CounterIcon(booster ? ItemType::Coin : type);
  ASSERT_NE(target, nullptr);
  Node* startNode = host_->CreateNode("Start");
  RectTransform* start = RectTransform::Of(startNode);
  start->SetPosition({540, 400, 0});
  host_.Frame();
  // Drops whatever was logged during set-up, so the error count below belongs to the flight alone.
  log_.Clear();

  ASSERT_TRUE(manager_->ParticleSample(type)) << ToString(type);
  EXPECT_EQ(manager_->FindTarget(type, *start), target);
  std::vector<float> landedFromTarget;
  // The distance is taken inside the landing callback because the icon does not outlast its
  // landing for long. Two icons give two entries.
  Engine::Task<void> flight = manager_->PlayAnimation(type, start, nullptr, 2, {}, {}, [&] {
    landedFromTarget.push_back(NearestFlyingIcon(type, target->Position()));
  });
  ASSERT_TRUE(host_->RunUntil([&] { return flight.IsCompleted(); }, 10, TestSupport::TestHost::kFrame));

  EXPECT_FALSE(log_.Contains("Particle sample not found."));
  EXPECT_EQ(log_.CountErrors(), 0);
  ASSERT_EQ(landedFromTarget.size(), 2u);
  for (float distance : landedFromTarget) EXPECT_LT(distance, 0.5f) << "an icon of the item is on the counter";
}

// The item names double as test name suffixes, so ToString has to give each type a different name
// that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Items, ItemFlightsPrefabTest,
                         ::testing::Values(ItemType::Hint_Remove, ItemType::Hint_Double_Point,
                                           ItemType::Hint_Extra_Move, ItemType::Hint_Fifty_Fifty, ItemType::Coin,
                                           ItemType::Ticket, ItemType::PopularityPoint, ItemType::PerfectAnswer,
                                           ItemType::Star),
                         [](const auto& param) { return std::string(ToString(param.param)); });

}  // namespace
