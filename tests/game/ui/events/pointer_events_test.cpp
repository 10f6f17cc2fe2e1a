/*
 * Feeds pointer events to a PointerEvents component and checks which hooks and listener groups
 * they reach, in what order and with which point. Some tests go through the toolkit's dispatch
 * with host_->Events(), others call a Handle method directly to fix exactly what the component
 * receives. Hooks and listeners write to one shared trace, so a single comparison covers both the
 * calls and their order. The last test does the same for DraggableUIObject, which moves its
 * rectangle with the pointer and puts it back on a drop.
 */
#include "game/ui/events/pointer_events.h"

#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/events/draggable_ui_object.h"
#include "game/util/generic_extensions.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Fenra::UI::Events::DraggableUIObject;
using Fenra::UI::Events::PointerEvents;
using Kind = PointerEvents::EventTriggerType;
using UITestSupport::Trace;

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new kind. The final return covers values outside the enumeration.
const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::PointerEnter:
      return "enter";
    case Kind::PointerExit:
      return "exit";
    case Kind::PointerDown:
      return "down";
    case Kind::PointerUp:
      return "up";
    case Kind::Drag:
      return "drag";
    case Kind::BeginDrag:
      return "begin drag";
    case Kind::EndDrag:
      return "end drag";
  }
  return "?";
}

// Casts to int, so fractions are cut off: 150.9 reads as 150. The tests use whole coordinates, for
// which the text is exact.
std::string PointText(Engine::Vector3 p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + "," +
         std::to_string(static_cast<int>(p.z)) + ")";
}

// Records its hooks.
class RecordingPointer final : public PointerEvents {
 public:
  explicit RecordingPointer(Trace* trace) : trace_(trace) {}

 protected:
  void OnPointerDown() override { trace_->push_back("hook down"); }
  void OnPointerUp() override { trace_->push_back("hook up"); }
  void OnPointerEnter() override { trace_->push_back("hook enter"); }
  void OnPointerExit() override { trace_->push_back("hook exit"); }
  void OnBeginDrag() override { trace_->push_back("hook begin drag"); }
  void OnDrag(Engine::Vector3 worldPoint) override { trace_->push_back("hook drag " + PointText(worldPoint)); }
  void OnEndDrag() override { trace_->push_back("hook end drag"); }

 private:
  // Borrowed from the fixture, whose listeners append to the same trace.
  Trace* trace_;
};

// Gives each test a target that the points (150,150) and (180,160) hit and (600,600) misses. Its
// depth of 7 is neither zero nor a pointer coordinate, so a 7 in the trace must come from the
// rectangle.
class PointerEventsTest : public UITestSupport::UIFixture {
 protected:
  PointerEventsTest() {
    node_ = AddRect(canvas_, "Target", {100, 100, 200, 200});
    Engine::UI::RectTransform::Of(node_)->SetLocalZ(7);
    pointer_ = node_->AddComponent<RecordingPointer>(&trace_);
  }

  // A group of the kind whose listener records the kind and the event's point.
  PointerEvents::PointerEventGroup& AddRecordingGroup(Kind kind, bool onTop = false, const std::string& tag = "group") {
    PointerEvents::PointerEventGroup& group = pointer_->AddPointerEventGroup(kind, onTop);
    // The listener copies kind and tag, since it runs long after this call has returned, and
    // reaches the trace through the fixture.
    group.AddListener([this, kind, tag](const PointerEvents::EventData& data) {
      trace_.push_back(tag + " " + NameOf(kind) + " " + PointText(data.screenPosition));
    });
    return group;
  }

  Engine::Node* node_ = nullptr;
  RecordingPointer* pointer_ = nullptr;
};

TEST_F(PointerEventsTest, EachEventRunsItsHookAndThenItsGroupWithThePointOnTheRectanglesPlane) {
  for (Kind kind : {Kind::PointerEnter, Kind::PointerExit, Kind::PointerDown, Kind::PointerUp, Kind::Drag,
                    Kind::BeginDrag, Kind::EndDrag}) {
    AddRecordingGroup(kind);
  }
  Engine::UI::EventSystem& events = host_->Events();
  events.PointerDown({150, 150});
  events.PointerMove({180, 160});
  events.PointerUp({180, 160});
  events.PointerMove({600, 600});
  // The single move to (180,160) yields both the begin of the drag and its first step. On release,
  // up comes before end drag, and the exit follows when the pointer leaves for (600,600).
  EXPECT_EQ(trace_, (Trace{"hook enter", "group enter (150,150,7)", "hook down", "group down (150,150,7)",
                           "hook begin drag", "group begin drag (180,160,7)", "hook drag (180,160,7)",
                           "group drag (180,160,7)", "hook up", "group up (180,160,7)", "hook end drag",
                           "group end drag (180,160,7)", "hook exit", "group exit (600,600,7)"}));
}

// A group for another kind is present, so this also shows that a press does not raise the group
// for the release.
TEST_F(PointerEventsTest, WithoutAGroupOfTheKindOnlyTheHookRuns) {
  AddRecordingGroup(Kind::PointerUp);
  host_->Events().PointerDown({150, 150});
  EXPECT_EQ(trace_, (Trace{"hook enter", "hook down"}));
}

TEST_F(PointerEventsTest, OnlyTheFirstGroupOfAKindIsRaised) {
  AddRecordingGroup(Kind::PointerDown, false, "first");
  AddRecordingGroup(Kind::PointerDown, false, "second");
  // The tap causes other events too, so the test counts the two entries it cares about instead of
  // comparing the whole trace.
  host_->Events().Tap({150, 150});
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "first down (150,150,7)"), 1);
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "second down (150,150,7)"), 0);
}

TEST_F(PointerEventsTest, ARemovedListenerIsNotCalled) {
  PointerEvents::PointerEventGroup& group = pointer_->AddPointerEventGroup(Kind::PointerDown);
  int calls = 0;
  const Fenra::UI::Events::ListenerId id = group.AddListener([&calls](const PointerEvents::EventData&) { ++calls; });
  host_->Events().Tap({150, 150});
  // The first removal finds the listener and returns true; the id is then unknown and a second
  // removal returns false. The tap after that leaves the count at 1.
  EXPECT_TRUE(group.RemoveListener(id));
  EXPECT_FALSE(group.RemoveListener(id));
  host_->Events().Tap({150, 150});
  EXPECT_EQ(calls, 1);
}

// One row of the table: whether a child covers the whole target, where the pointer is, and whether
// a group that asks to be on top should be raised there.
struct OnTopCase {
  const char* name;
  bool coveredByChild;
  Engine::Vector2 point;
  bool raised;
};
void PrintTo(const OnTopCase& c, std::ostream* os) { *os << c.name; }


class PointerEventsOnTopTest : public PointerEventsTest, public ::testing::WithParamInterface<OnTopCase> {};

// The toolkit hands the event to this component (a covering child passes it up; an ended drag
// reaches it wherever the pointer is); the group is raised only when this node is the top hit.
TEST_P(PointerEventsOnTopTest, JustTriggerOnTopRaisesOnlyWhenThisNodeIsTheTopmostHit) {
  const OnTopCase& c = GetParam();
  // The child is as large as the target, so it becomes the top hit at the pointer's position.
  if (c.coveredByChild) AddRect(node_, "Cover", {0, 0, 200, 200});
  AddRecordingGroup(Kind::PointerUp, true);
  Engine::UI::PointerEventData data;
  data.position = c.point;
  // Handed over directly, so the component gets the event even where real dispatch would not
  // choose it. The hook must run in all cases; the group depends on the hit.
  pointer_->HandlePointerUp(data);
  Trace expected{"hook up"};
  // The point expected by the group combines the pointer's x and y with the target's depth of 7.
  if (c.raised) expected.push_back("group up " + PointText({c.point.x, c.point.y, 7}));
  EXPECT_EQ(trace_, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerEventsOnTopTest,
                         ::testing::Values(OnTopCase{"OnTop", false, {150, 150}, true},
                                           OnTopCase{"CoveredByAChild", true, {150, 150}, false},
                                           OnTopCase{"NothingUnderThePointer", false, {900, 1500}, false}),
                         [](const ::testing::TestParamInfo<OnTopCase>& test) { return std::string(test.param.name); });

// The label is the top hit at the press point and the event still arrives at its parent. The
// parent's hook runs, but its group was added with onTop set and stays silent.
TEST_F(PointerEventsTest, ACoveredButtonStillRunsItsHookThroughRealDispatch) {
  AddRect(node_, "Label", {50, 50, 100, 100});
  AddRecordingGroup(Kind::PointerDown, true);
  host_->Events().PointerDown({150, 150});
  EXPECT_EQ(trace_, (Trace{"hook enter", "hook down"}));
}

TEST(ScreenPositionTest, IsThePointersPointAtTheRectanglesDepthAndZeroWithoutARectangle) {
  TestSupport::CaptureLog log;
  TestSupport::TestHost host;
  Engine::Node* node = host->CreateNode("Rect");
  Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(node);
  rect->SetLocalZ(-3);
  Engine::UI::PointerEventData data;
  data.position = {12, 34};
  // Differs from position so that a mix-up of the two points would show in the result.
  data.pressPosition = {1, 1};
  EXPECT_EQ(Fenra::Extensions::Generic::ExtensionMethods::ScreenPosition(data, rect), Engine::Vector3(12, 34, -3));
  // A missing rectangle gives the zero vector, even though the event has a position, and logs an
  // error.
  EXPECT_EQ(Fenra::Extensions::Generic::ExtensionMethods::ScreenPosition(data, nullptr), Engine::Vector3());
  EXPECT_TRUE(log.Contains("the rectangle is missing", Engine::LogLevel::Error));
}

// ---- dragging an image ----

TEST_F(PointerEventsTest, ADraggedImageFollowsThePointerAndSnapsBackWhenDropped) {
  Engine::Node* piece = AddRect(canvas_, "Piece", {400, 400, 100, 100});
  auto* drag = piece->AddComponent<DraggableUIObject>();
  Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(piece);
  const Engine::Vector3 start = rect->Position();
  std::vector<Engine::Vector3> seen;
  // Starts as true, so the check below also fails if onBeginDrag is never called.
  bool raycastDuringBegin = true;
  // The image must already have stopped being a raycast target when the callback runs, not just
  // after it.
  drag->onBeginDrag = [&] { raycastDuringBegin = drag->Image()->RaycastTarget(); };
  drag->onDrag = [&seen](Engine::Vector3 p) { seen.push_back(p); };
  drag->onDrop = [&seen](Engine::Vector3 p) { seen.push_back(p); };

  Engine::UI::PointerEventData data;
  data.position = {460, 470};
  drag->HandleBeginDrag(data);
  EXPECT_FALSE(raycastDuringBegin);
  drag->HandleDrag(data);
  EXPECT_EQ(rect->Position(), Engine::Vector3(460, 470, 0));
  data.position = {700, 900};
  drag->HandleDrag(data);
  EXPECT_EQ(rect->Position(), Engine::Vector3(700, 900, 0));
  drag->HandleDrop(data);
  // onDrag is given the position from before the step's move: the first drag reports the start
  // while the rectangle goes to (460,470), the second reports (460,470) while it goes to
  // (700,900). onDrop then reports (700,900), before the rectangle returns to the start.
  EXPECT_EQ(seen, (std::vector<Engine::Vector3>{start, {460, 470, 0}, {700, 900, 0}}));
  EXPECT_EQ(rect->Position(), start);
  EXPECT_TRUE(drag->Image()->RaycastTarget());
}

}  // namespace
