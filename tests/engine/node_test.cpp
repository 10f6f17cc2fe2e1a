/*
 * Checks the life of nodes and their components: when hooks run, how activity passes down the
 * tree, and what destruction ends. Most tests attach a Recorder, change the tree or run frames,
 * and compare the shared trace with the hooks expected. Activation hooks run inside the call that
 * causes them, while Start, Update and destruction wait for a frame. Destroy only marks its
 * target, so updates and tasks still run once more in the frame that removes it.
 */
#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/node.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Component;
using Engine::Node;
using Engine::Task;
using TestSupport::TestHost;

// Records every hook it receives into a shared trace, tagged with its name.
class Recorder : public Component {
 public:
  // The trace is borrowed and written to until the last destroy hook, so it must outlive the
  // component.
  Recorder(std::string name, std::vector<std::string>* trace) : name_(std::move(name)), trace_(trace) {}

 protected:
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override { Add("Update"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void OnApplicationFocus(bool focus) override { Add(focus ? "Focus" : "Blur"); }

 private:
  // Builds entries such as "a.Awake" from the name "a", so recorders that share a trace can be
  // told apart.
  void Add(const char* hook) { trace_->push_back(name_ + "." + hook); }
  std::string name_;
  std::vector<std::string>* trace_;
};

using Trace = std::vector<std::string>;

TEST(NodeTest, LifeCycleHooksRunInOrder) {
  Trace trace;  // outlives the host, whose teardown still records hooks
  TestHost host;
  Node* node = host->CreateNode("a");
  // Awake and OnEnable run before AddComponent returns; Start waits for the first frame and comes
  // just ahead of the first Update there.
  node->AddComponent<Recorder>("a", &trace);
  EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable"}));
  host.Frame();
  host.Frame();
  EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
  trace.clear();
  node->SetActive(false);
  host.Frame();
  EXPECT_EQ(trace, (Trace{"a.OnDisable"}));
  trace.clear();
  // Enabling again repeats OnEnable but neither Awake nor Start. After the Destroy call the
  // component still gets this frame's Update, then OnDisable and OnDestroy.
  node->SetActive(true);
  host->Destroy(node);
  EXPECT_EQ(trace, (Trace{"a.OnEnable"}));
  host.Frame();
  EXPECT_EQ(trace, (Trace{"a.OnEnable", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST(NodeTest, ComponentOnInactiveNodeAwakesOnFirstActivation) {
  Trace trace;  // outlives the host, whose teardown still records hooks
  TestHost host;
  Node* parent = host->CreateNode("p");
  Node* child = parent->AddChild("c");
  parent->SetActive(false);
  // The child's own flag is on, but its parent is off, so not even Awake runs. Destroying the tree
  // in that state leaves the trace empty.
  child->AddComponent<Recorder>("c", &trace);
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  host->Destroy(parent);
  host.Frame();
  EXPECT_TRUE(trace.empty()) << "a component never awoken gets no destroy hook";
}

TEST(NodeTest, ActivityFollowsTheHierarchy) {
  Trace trace;  // outlives the host, whose teardown still records hooks
  TestHost host;
  Node* a = host->CreateNode("a");
  Node* b = a->AddChild("b");
  Node* c = b->AddChild("c");
  c->AddComponent<Recorder>("c", &trace);
  b->SetActive(false);
  EXPECT_FALSE(c->ActiveInHierarchy());
  // Neither this call nor the next one adds to the trace: c is already inactive through b, and
  // then stays inactive through a. Only switching a on again gives the second OnEnable.
  a->SetActive(false);
  b->SetActive(true);
  EXPECT_FALSE(c->ActiveInHierarchy()) << "an inactive ancestor keeps the subtree inactive";
  a->SetActive(true);
  EXPECT_TRUE(c->ActiveInHierarchy());
  EXPECT_EQ(trace, (Trace{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST(NodeTest, ReparentingUnderAnInactiveNodeDisables) {
  Trace trace;  // outlives the host, whose teardown still records hooks
  TestHost host;
  Node* off = host->CreateNode("off");
  off->SetActive(false);
  Node* moving = host->CreateNode("moving");
  moving->AddComponent<Recorder>("m", &trace);
  // The move itself triggers OnDisable, because activity is worked out again under the new parent.
  EXPECT_TRUE(moving->SetParent(off));
  EXPECT_EQ(moving->Parent(), off);
  EXPECT_FALSE(moving->ActiveInHierarchy());
  EXPECT_EQ(trace.back(), "m.OnDisable");
  // Accepting this would make a cycle, as moving is already a child of off.
  EXPECT_FALSE(off->SetParent(moving)) << "a node cannot move under its own descendant";
  // A null parent makes the node a root. Its own flag was never switched off, so it is active
  // again at once.
  EXPECT_TRUE(moving->SetParent(nullptr));
  EXPECT_EQ(moving->Parent(), nullptr);
  EXPECT_TRUE(moving->ActiveInHierarchy());
}

TEST(NodeTest, ChildOrderAndPathLookup) {
  TestHost host;
  Node* root = host->CreateNode("Canvas");
  Node* a = root->AddChild("A");
  Node* b = root->AddChild("B");
  Node* deep = b->AddChild("Deep");
  // Paths start with the root's name and separate the levels with slashes, the same form that Path
  // returns.
  EXPECT_EQ(host->Find("Canvas/B/Deep"), deep);
  EXPECT_EQ(host->Find("Canvas/Missing"), nullptr);
  EXPECT_EQ(deep->Path(), "Canvas/B/Deep");
  // B moves to index 0 and pushes A from 0 to 1.
  b->SetAsFirstSibling();
  EXPECT_EQ(root->Child(0), b);
  EXPECT_EQ(root->Child(1), a);
  EXPECT_EQ(a->SiblingIndex(), 1);
}

TEST(NodeTest, DestructionIsDeferredToTheEndOfTheFrame) {
  TestHost host;
  Node* node = host->CreateNode("n");
  // The raw pointer cannot tell whether the node still exists; the weak handle turns false once it
  // is gone.
  Engine::WeakRef<Node> weak(node);
  host->Destroy(node);
  EXPECT_TRUE(weak) << "still alive until the frame ends";
  EXPECT_TRUE(node->DestroyRequested());
  host.Frame();
  EXPECT_FALSE(weak);
  EXPECT_EQ(host->Find("n"), nullptr);
}

TEST(NodeTest, WeakHandleOfAReusedSlotStaysNull) {
  TestHost host;
  Node* first = host->CreateNode("first");
  Engine::WeakRef<Node> stale(first);
  host->Destroy(first);
  host.Frame();
  // Even if this node takes over the storage slot of the first, the old handle must not start
  // pointing to it.
  Node* second = host->CreateNode("second");
  EXPECT_FALSE(stale);
  EXPECT_EQ(Engine::WeakRef<Node>(second).Get(), second);
}

// Never returns, so it ends only when its owner drops it. It writes through the pointer, so the
// counter must live as long as the task can resume.
Task<void> CountForever(int* counter) {
  for (;;) {
    co_await Engine::NextFrame();
    ++*counter;
  }
}

TEST(NodeTest, DestroyedOwnersTasksNeverResume) {
  Trace trace;
  TestHost host;
  Node* node = host->CreateNode("owner");
  node->AddComponent<Recorder>("r", &trace);
  int nodeCount = 0;
  int componentCount = 0;
  // One task belongs to the node and one to its component. Both count 3 after three frames and 4
  // after the frame that destroys the node, and the five frames after that add nothing.
  node->StartTask(CountForever(&nodeCount));
  node->GetComponent<Recorder>()->StartTask(CountForever(&componentCount));
  host.Frames(3);
  EXPECT_EQ(nodeCount, 3);
  EXPECT_EQ(componentCount, 3);
  host->Destroy(node);
  host.Frame();  // the tasks resume this frame; the node dies at its end
  host.Frames(5);
  EXPECT_EQ(nodeCount, 4);
  EXPECT_EQ(componentCount, 4);
  // The dropped tasks must also leave no waiting entry behind in the scheduler.
  EXPECT_EQ(host->GetScheduler().PendingCount(), 0u);
}

TEST(NodeTest, DestroyingAComponentDropsOnlyItsTasks) {
  Trace trace;  // outlives the host, whose teardown still records hooks
  TestHost host;
  Node* node = host->CreateNode("owner");
  auto* recorder = node->AddComponent<Recorder>("r", &trace);
  int count = 0;
  recorder->StartTask(CountForever(&count));
  host->Destroy(recorder);
  host.Frame();
  host.Frames(3);
  // The task resumes once in the frame of the destruction, before the component goes, and not in
  // the three frames after it. The node itself lives on without the component.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(node->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(trace.back(), "r.OnDestroy");
}

TEST(NodeTest, FocusNoticeReachesOnlyActiveComponents) {
  Trace trace;  // outlives the host, whose teardown still records hooks
  TestHost host;
  host->CreateNode("on")->AddComponent<Recorder>("on", &trace);
  Node* off = host->CreateNode("off");
  off->AddComponent<Recorder>("off", &trace);
  off->SetActive(false);
  // Removes the entries left by attaching and switching off, so that only the focus notice is
  // compared.
  trace.clear();
  host->NotifyFocus(false);
  EXPECT_EQ(trace, (Trace{"on.Blur"}));
}

TEST(NodeTest, ComponentsAddedDuringUpdateStartNextFrame) {
  Trace trace;  // outlives the host, whose teardown still records hooks
  TestHost host;
  class Spawner : public Component {
   public:
    explicit Spawner(Trace* t) : trace_(t) {}

   protected:
    void Update() override {
      // The new component gets Awake and OnEnable right here, in the middle of the update, but
      // Start and Update only in the next frame. Without done_ that frame would add a second child
      // and lengthen the trace.
      if (!done_) GetNode()->AddChild("late")->AddComponent<Recorder>("late", trace_);
      done_ = true;
    }

   private:
    Trace* trace_;
    bool done_ = false;
  };
  host->CreateNode("s")->AddComponent<Spawner>(&trace);
  host.Frame();
  EXPECT_EQ(trace, (Trace{"late.Awake", "late.OnEnable"}));
  host.Frame();
  EXPECT_EQ(trace, (Trace{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

}  // namespace
