#include "game/util/singleton_behaviour.h"

#include "engine/host.h"
#include "engine/node.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::TestHost;

class Solo final : public SingletonBehaviour<Solo> {
 public:
  int awakeCalls = 0;
  int* destroyCalls = nullptr;

 protected:
  void OnSingletonAwake() override { ++awakeCalls; }
  void OnSingletonDestroy() override {
    if (destroyCalls != nullptr) ++*destroyCalls;
  }
};

class Other final : public SingletonBehaviour<Other> {};

TEST(SingletonBehaviourTest, FirstBecomesTheInstanceAndADuplicateDestroysItsOwnNode) {
  TestHost host;
  Solo* first = host->CreateNode("First")->AddComponent<Solo>();
  EXPECT_EQ(Solo::instance, first);
  EXPECT_EQ(first->awakeCalls, 1);
  Solo* duplicate = host->CreateNode("Duplicate")->AddComponent<Solo>();
  EXPECT_EQ(Solo::instance, first);
  EXPECT_EQ(duplicate->awakeCalls, 0);
  // Each component type has its own instance.
  Other* other = host->CreateNode("Other")->AddComponent<Other>();
  EXPECT_EQ(Other::instance, other);
  host.Frame();
  EXPECT_EQ(host->Find("Duplicate"), nullptr);
  EXPECT_NE(host->Find("First"), nullptr);
  EXPECT_EQ(Solo::instance, first);
}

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
