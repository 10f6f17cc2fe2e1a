/*
 * Tests small helpers for node lists, int and bool conversion, empty lists and shuffling. The node
 * tests attach a Recorder to each node and compare the order of its notices. DestroyChilds works
 * in two steps: detaching and deactivating happen during the call, while destruction and the
 * task's completion need a later host frame. The shuffle tests install a seeded random source, so
 * their results are repeatable.
 */
#include "game/util/generic_extensions.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/task.h"
#include "tests/support/capture_log.h"
#include "tests/support/scoped_random.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace Ext = Fenra::Extensions::Generic::ExtensionMethods;
using TestSupport::ScopedRandom;
using TestSupport::TestHost;
using Trace = std::vector<std::string>;

// Records its node's enable, disable and destroy notices.
class Recorder final : public Engine::Component {
 public:
  // The trace is not owned and must outlive the component, because destruction still writes to it.
  explicit Recorder(Trace* trace) : trace_(trace) {}

 protected:
  void OnEnable() override { trace_->push_back(GetNode()->Name() + " on"); }
  void OnDisable() override { trace_->push_back(GetNode()->Name() + " off"); }
  void OnDestroy() override { trace_->push_back(GetNode()->Name() + " destroyed"); }

 private:
  Trace* trace_;
};

TEST(GenericExtensionsTest, SetActiveAllSwitchesEveryNodeInListOrderAndSkipsMissingOnes) {
  TestSupport::CaptureLog log;
  Trace trace;  // outlives the host, whose teardown still notifies the recorders
  TestHost host;
  std::vector<Engine::Node*> nodes;
  for (const char* name : {"b", "a", "c"}) {
    Engine::Node* node = host->CreateNode(name);
    node->AddComponent<Recorder>(&trace);
    nodes.push_back(node);
  }
  // The list is now b, null, a, c. The gap must be reported without stopping the switch for a and
  // c.
  nodes.insert(nodes.begin() + 1, nullptr);
  // Drops the "on" notices from adding the recorders to active nodes.
  trace.clear();
  Ext::SetActiveAll(nodes, false);
  EXPECT_EQ(trace, (Trace{"b off", "a off", "c off"}));
  EXPECT_TRUE(log.Contains("SetActiveAll() -->", Engine::LogLevel::Error));
  Ext::SetActiveAll(nodes, true);
  EXPECT_EQ(trace, (Trace{"b off", "a off", "c off", "b on", "a on", "c on"}));
}

TEST(GenericExtensionsTest, ToBoolIsTrueOnlyForOneAndToIntGivesOneOrZero) {
  const std::vector<std::pair<int, bool>> cases{{0, false}, {1, true}, {2, false}, {-1, false}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(Ext::ToBool(value), expected) << value;
  EXPECT_EQ(Ext::ToInt(true), 1);
  EXPECT_EQ(Ext::ToInt(false), 0);
  EXPECT_TRUE(Ext::ToBool(Ext::ToInt(true)));
  EXPECT_FALSE(Ext::ToBool(Ext::ToInt(false)));
}

TEST(GenericExtensionsTest, DestroyChildsDetachesAtOnceAndCompletesAFrameLater) {
  Trace trace;  // outlives the host, whose teardown still notifies the recorders
  TestHost host;
  Engine::Node* container = host->CreateNode("List");
  // Weak references let the test see both that the children still exist after the call and that
  // they are gone a frame later.
  std::vector<Engine::WeakRef<Engine::Node>> children;
  for (const char* name : {"c0", "c1", "c2"}) {
    Engine::Node* child = container->AddChild(name);
    child->AddComponent<Recorder>(&trace);
    children.emplace_back(child);
  }
  trace.clear();
  Engine::Task<void> task = Ext::DestroyChilds(container);
  EXPECT_EQ(container->ChildCount(), 0u);
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(trace, (Trace{"c0 off", "c1 off", "c2 off"}));
  for (const auto& child : children) {
    // Only detached and marked so far; the node itself lives until the frame runs.
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_FALSE(child->ActiveSelf());
    EXPECT_TRUE(child->DestroyRequested());
  }
  // The caller may refill the container straight away.
  Engine::Node* fresh = container->AddChild("fresh");
  // Carries out the requested destruction and completes the task. The new child must survive, so
  // only the nodes detached earlier may be destroyed.
  host.Frame();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.IsFaulted());
  for (const auto& child : children) EXPECT_FALSE(child);
  EXPECT_EQ(trace, (Trace{"c0 off", "c1 off", "c2 off", "c0 destroyed", "c1 destroyed", "c2 destroyed"}));
  ASSERT_EQ(container->ChildCount(), 1u);
  EXPECT_EQ(container->Child(0), fresh);
}

TEST(GenericExtensionsTest, DestroyChildsOfAnEmptyContainerCompletesAfterOneFrame) {
  TestHost host;
  Engine::Node* container = host->CreateNode("List");
  Engine::Task<void> task = Ext::DestroyChilds(container);
  // Even with nothing to destroy, the task waits for a frame, so callers see the same timing for
  // empty and filled containers.
  EXPECT_FALSE(task.IsCompleted());
  host.Frame();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(host->SceneRoot().ChildCount(), 1u);
}

TEST(GenericExtensionsTest, DestroyChildsStartedWhileTheQueueDrainsCompletesInTheNextFrame) {
  TestHost host;
  Engine::Node* container = host->CreateNode("List");
  // Optional because the task comes into being only when the posted function runs inside the
  // frame.
  std::optional<Engine::Task<void>> task;
  host->Queue().Post([&task, container] { task = Ext::DestroyChilds(container); });
  // The call happens while this frame drains its queue. The wait must not end in the same drain,
  // so a second frame is needed.
  host.Frame();
  ASSERT_TRUE(task.has_value());
  EXPECT_FALSE(task->IsCompleted());
  host.Frame();
  EXPECT_TRUE(task->IsCompleted());
}

TEST(GenericExtensionsTest, IsNullOrEmptyIsTrueForMissingAndEmptyLists) {
  const std::vector<int> empty;
  const std::vector<int> one{1};
  // The cast gives the null pointer a list type, from which the element type can be deduced.
  EXPECT_TRUE(Ext::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
  EXPECT_TRUE(Ext::IsNullOrEmpty(&empty));
  EXPECT_FALSE(Ext::IsNullOrEmpty(&one));
  EXPECT_TRUE(Ext::IsNullOrEmpty(std::optional<std::vector<int>>()));
  EXPECT_TRUE(Ext::IsNullOrEmpty(std::optional<std::vector<int>>(empty)));
  EXPECT_FALSE(Ext::IsNullOrEmpty(std::optional<std::vector<int>>(one)));
}

TEST(GenericExtensionsTest, ShuffleOfZeroOrOneElementLeavesItAndReturnsTheArgument) {
  for (const std::vector<int>& original : {std::vector<int>{}, std::vector<int>{42}}) {
    std::vector<int> list = original;
    std::vector<int>& result = Ext::Shuffle(list);
    // The same object comes back, not a copy, so the call can be used inside an expression.
    EXPECT_EQ(&result, &list);
    EXPECT_EQ(list, original);
  }
}

TEST(GenericExtensionsTest, ShuffleIsAPermutationDrawnFromTheEngineRandomSource) {
  std::vector<int> original(20);
  std::iota(original.begin(), original.end(), 0);
  std::vector<int> first = original;
  std::vector<int> second = original;
  {
    ScopedRandom random(99);
    EXPECT_EQ(&Ext::Shuffle(first), &first);
  }
  {
    // Seeded like the first run, so an equal result shows that the order depends on the engine's
    // random source alone.
    ScopedRandom random(99);
    Ext::Shuffle(second);
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, original);
  // Sorting brings back 0 to 19 only if no element was lost or doubled.
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, original);
}

TEST(GenericExtensionsTest, ShuffleMakesEveryOrderEquallyLikely) {
  ScopedRandom random(2024);
  constexpr int kRuns = 60000;
  // Counts how often each of the 3! = 6 orders comes up. A shuffle that swaps every position with
  // any of the three would have 27 equally likely paths, giving some orders 4/27 and others 5/27
  // of the runs, about 8889 or 11111. Both miss 10000 by more than the 500 allowed.
  std::map<std::vector<int>, int> counts;
  for (int run = 0; run < kRuns; ++run) {
    // Starts from the same order in every run, so that a bias cannot even out from one run to the
    // next.
    std::vector<int> list{0, 1, 2};
    ++counts[Ext::Shuffle(list)];
  }
  ASSERT_EQ(counts.size(), 6u);
  // Expected 10000 each; the standard deviation is about 91.
  for (const auto& [order, count] : counts) EXPECT_NEAR(count, kRuns / 6, 500) << order[0] << order[1] << order[2];
}

}  // namespace
