/*
 * Checks that SetCount on a ConsumableGroup switches on the leading objects of its list, switches
 * off the others and copes with entries that are gone.
 */
#include "game/ui/consumable_group.h"

#include "engine/host.h"
#include "engine/node.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ConsumableGroupTest, ShowsTheFirstCountObjectsAndHidesTheRest) {
  TestSupport::TestHost host;
  Engine::Node* node = host->CreateNode("Group");
  auto* group = node->AddComponent<Fenra::ConsumableGroup>();
  for (int i = 0; i < 3; ++i) group->objects.emplace_back(node->AddChild("Pip"));

  struct Case {
    int count;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {0, {false, false, false}}, {2, {true, true, false}}, {3, {true, true, true}},
      {5, {true, true, true}},    {1, {true, false, false}}, {-1, {false, false, false}},
  };
  // One group goes through all cases in turn, so 5 followed by 1 also shows that objects are
  // hidden again. Counts out of range act like the nearest end: 5 like 3, -1 like 0.
  for (const Case& c : cases) {
    group->SetCount(c.count);
    std::vector<bool> shown;
    for (const auto& object : group->objects) shown.push_back(object->ActiveSelf());
    EXPECT_EQ(shown, c.shown) << "count " << c.count;
  }
}

TEST(ConsumableGroupTest, MissingObjectsAreSkipped) {
  TestSupport::TestHost host;
  Engine::Node* node = host->CreateNode("Group");
  auto* group = node->AddComponent<Fenra::ConsumableGroup>();
  Engine::Node* gone = node->AddChild("Gone");
  Engine::Node* kept = node->AddChild("Kept");
  group->objects = {gone, {}, kept};
  Engine::Destroy(gone);
  host.Frame();
  // Switched off first, so that finding it active proves that SetCount got past the destroyed node
  // and the empty reference before it.
  kept->SetActive(false);
  group->SetCount(3);
  EXPECT_TRUE(kept->ActiveSelf());
}

}  // namespace
