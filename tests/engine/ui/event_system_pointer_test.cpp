/*
 * Feeds screen points to the EventSystem by hand and checks which components hear which pointer
 * events, in what order and with what data. Recorder components on the nodes append "name.Event"
 * strings to one trace held by the test's scene, and each test compares that trace as a whole, so
 * a missing, extra or misplaced event fails it. Events are delivered inside the PointerDown,
 * PointerMove, PointerUp and Tap calls, which is why traces are compared right after them without
 * running a frame. A frame is run only where a destroyed node really has to go away.
 */
#include "engine/host.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::Node;
using Engine::Vector2;
using Engine::UI::EventSystem;
using Engine::UI::PointerEventData;
using TestSupport::TestHost;
using UITestScene::AddBox;
using UITestScene::AddCanvas;
using UITestScene::AddImage;
using Trace = std::vector<std::string>;

// Handlers that write "name.Event" into a shared trace and may run an action on one event.
class Recording : public Engine::Component {
 public:
  // The trace is borrowed and shared by the recorders of a scene, so the order of its entries is
  // the order of delivery across nodes.
  Recording(std::string name, Trace* trace) : name_(std::move(name)), trace_(trace) {}
  // Runs during the named event, after it was recorded.
  void ActOn(std::string event, std::function<void(Recording&)> action) {
    actEvent_ = std::move(event);
    action_ = std::move(action);
  }
  // Holds a copy of the data from the latest event of whatever kind this recorder heard, so after
  // a click it describes the Click and no longer the Down.
  const PointerEventData& Last() const { return last_; }

 protected:
  // The data and the trace entry are stored before the action runs, so an action that destroys or
  // switches off the node can't lose the event that set it off, and whatever the action causes is
  // traced after it.
  void Record(const char* event, const PointerEventData& data) {
    last_ = data;
    trace_->push_back(name_ + "." + event);
    if (action_ && actEvent_ == event) action_(*this);
  }

 private:
  std::string name_;
  Trace* trace_;
  // There is room for one event and one action: a second ActOn replaces the first. The action
  // isn't used up, it runs again whenever the same event arrives.
  std::string actEvent_;
  std::function<void(Recording&)> action_;
  PointerEventData last_;
};

// Down, Up and Click share one recorder, hence one Last(). Drags are left to a separate component,
// so a node can take presses without also being a drag target.
class PressRecorder final : public Recording,
                            public Engine::UI::IPointerDownHandler,
                            public Engine::UI::IPointerUpHandler,
                            public Engine::UI::IPointerClickHandler {
 public:
  using Recording::Recording;
  void HandlePointerDown(const PointerEventData& d) override { Record("Down", d); }
  void HandlePointerUp(const PointerEventData& d) override { Record("Up", d); }
  void HandlePointerClick(const PointerEventData& d) override { Record("Click", d); }
};

class HoverRecorder final : public Recording,
                            public Engine::UI::IPointerEnterHandler,
                            public Engine::UI::IPointerExitHandler {
 public:
  using Recording::Recording;
  void HandlePointerEnter(const PointerEventData& d) override { Record("Enter", d); }
  void HandlePointerExit(const PointerEventData& d) override { Record("Exit", d); }
};

class DragRecorder final : public Recording,
                           public Engine::UI::IBeginDragHandler,
                           public Engine::UI::IDragHandler,
                           public Engine::UI::IEndDragHandler {
 public:
  using Recording::Recording;
  void HandleBeginDrag(const PointerEventData& d) override { Record("BeginDrag", d); }
  void HandleDrag(const PointerEventData& d) override { Record("Drag", d); }
  void HandleEndDrag(const PointerEventData& d) override { Record("EndDrag", d); }
};

class DropRecorder final : public Recording, public Engine::UI::IDropHandler {
 public:
  using Recording::Recording;
  void HandleDrop(const PointerEventData& d) override { Record("Drop", d); }
};

// Members are initialised in the order they are declared, so the host has to stay first: the
// canvas and the event system reference are both taken from it.
struct Scene {
  TestHost host;
  Node* ui = AddCanvas(*host, "UI");
  EventSystem& events = host->Events();
  Trace trace;
};

// The icon covers 100..150 on both axes, so (110, 110) hits the icon, while the press walks up to
// the button. The event data keeps the two apart: pointerCurrentRaycast is the node that was hit,
// pointerPress the node that handles the press.
TEST(EventSystemPointerTest, PressGoesToTheNearestHandlerAboveTheHitNode) {
  Scene s;
  Node* button = AddImage(s.ui, "Button", {100, 100, 200, 200});
  auto* press = button->AddComponent<PressRecorder>("button", &s.trace);
  Node* icon = AddImage(button, "Icon", {0, 0, 50, 50});
  // A disabled handler on the way is passed over.
  icon->AddComponent<PressRecorder>("icon", &s.trace)->SetEnabled(false);

  s.events.PointerDown({110, 110});
  EXPECT_TRUE(s.events.PointerIsDown());
  EXPECT_EQ(press->Last().pointerPress, button);
  EXPECT_EQ(press->Last().pointerCurrentRaycast, icon);
  EXPECT_EQ(press->Last().pressPosition, (Vector2{110, 110}));
  s.events.PointerUp({120, 115});
  EXPECT_FALSE(s.events.PointerIsDown());
  EXPECT_EQ(s.trace, (Trace{"button.Down", "button.Up", "button.Click"}));
  EXPECT_EQ(press->Last().position, (Vector2{120, 115}));

  s.trace.clear();
  // The button spans 100..300 and the icon 100..150, so the first tap meets no graphic and adds
  // nothing. The trace therefore holds the events of the second tap alone.
  s.events.Tap({500, 500});  // nothing there
  s.events.Tap({250, 250});  // the button, outside the icon
  EXPECT_EQ(s.trace, (Trace{"button.Down", "button.Up", "button.Click"}));
}

// The path must hold at least one point, because its last element is read unconditionally as the
// release point.
struct ClickCase {
  const char* name;
  std::vector<Vector2> path;  // moves between press (on A) and release (at the last point)
  Trace trace;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Failures then show the case name instead of raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class EventSystemClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(EventSystemClickTest, ClickNeedsTheReleaseOverTheClickHandlerThatSawThePress) {
  const ClickCase& c = GetParam();
  Scene s;
  AddImage(s.ui, "A", {0, 0, 100, 100})->AddComponent<PressRecorder>("a", &s.trace);
  AddImage(s.ui, "B", {200, 0, 100, 100})->AddComponent<PressRecorder>("b", &s.trace);
  AddImage(s.ui, "Plain", {400, 0, 100, 100});  // a hit without handlers
  // The farthest point in the table is about 919 away from the press, so no path comes near this
  // threshold and only the click rule is tested.
  s.events.SetDragThreshold(1e6f);
  s.events.PointerDown({50, 50});
  // Stops before the last point, which goes to PointerUp alone. With the one-point path {250, 50}
  // no move is sent at all, so the release has to find out for itself what lies under it.
  for (std::size_t i = 0; i + 1 < c.path.size(); ++i) s.events.PointerMove(c.path[i]);
  s.events.PointerUp(c.path.back());
  EXPECT_EQ(s.trace, c.trace);
}

// Up goes to A wherever the pointer is let go, Click only if that is over A again. AwayAndBack
// shows that leaving A in between does not cancel the click. The case names become part of the
// test names, so they must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Releases, EventSystemClickTest,
    ::testing::Values(ClickCase{"SamePlace", {{50, 50}}, {"a.Down", "a.Up", "a.Click"}},
                      ClickCase{"OverAnotherHandler", {{250, 50}}, {"a.Down", "a.Up"}},
                      ClickCase{"OverAPlainGraphic", {{450, 50}}, {"a.Down", "a.Up"}},
                      ClickCase{"OverNothing", {{700, 700}}, {"a.Down", "a.Up"}},
                      ClickCase{"AwayAndBack", {{250, 50}, {700, 700}, {60, 40}}, {"a.Down", "a.Up", "a.Click"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EventSystemPointerTest, EnterAndExitReachEveryNodeUpToTheCommonAncestor) {
  Scene s;
  Node* group = AddBox(s.ui, "Group", {0, 0, 1080, 500});
  group->AddComponent<HoverRecorder>("group", &s.trace);
  Node* a = AddImage(group, "A", {0, 0, 100, 100});
  a->AddComponent<HoverRecorder>("a", &s.trace);
  a->AddComponent<HoverRecorder>("a2", &s.trace);  // every handler on the node hears it
  AddImage(group, "B", {200, 0, 100, 100})->AddComponent<HoverRecorder>("b", &s.trace);
  AddImage(a, "Inner", {10, 10, 20, 20});

  // Enter runs from the hit node upwards, and the two recorders on A are called in the order they
  // were added.
  s.events.PointerMove({50, 50});
  EXPECT_EQ(s.trace, (Trace{"a.Enter", "a2.Enter", "group.Enter"}));
  s.trace.clear();
  s.events.PointerMove({60, 60});  // still over A: nothing
  s.events.PointerMove({15, 15});  // into A's child, which has no handlers: nothing either
  EXPECT_TRUE(s.trace.empty());
  // A and B meet in Group, so the walk stops below it: A's branch hears Exit first, then B's hears
  // Enter, and Group hears neither.
  s.events.PointerMove({250, 50});
  EXPECT_EQ(s.trace, (Trace{"a.Exit", "a2.Exit", "b.Enter"}));
  s.trace.clear();
  // Group ends at y = 500 and nothing lies at this point, so there is no common ancestor and the
  // exits run all the way up.
  s.events.PointerMove({700, 1000});
  EXPECT_EQ(s.trace, (Trace{"b.Exit", "group.Exit"}));
}

struct DragCase {
  const char* name;
  std::vector<Vector2> moves;  // after the press at (50, 50)
  // Kept apart from the moves because a release at a new point is itself a movement and yields one
  // more Drag.
  Vector2 release;
  Trace trace;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class EventSystemDragTest : public ::testing::TestWithParam<DragCase> {};

// A list that scrolls by dragging holds an item that clicks; a drop slot sits beside it.
TEST_P(EventSystemDragTest, DragBeginsPastTheThresholdAndTakesOverThePress) {
  const DragCase& c = GetParam();
  Scene s;
  Node* list = AddImage(s.ui, "List", {0, 0, 500, 500});
  auto* drag = list->AddComponent<DragRecorder>("list", &s.trace);
  AddImage(list, "Item", {0, 0, 100, 100})->AddComponent<PressRecorder>("item", &s.trace);
  AddImage(s.ui, "Slot", {600, 0, 100, 100})->AddComponent<DropRecorder>("slot", &s.trace);
  // Distance counts from the press at (50, 50), and reaching the threshold is enough: (59, 50) is
  // 9 away and stays a click, (60, 50) is exactly 10 and begins the drag.
  s.events.SetDragThreshold(10);
  s.events.PointerDown({50, 50});
  for (Vector2 move : c.moves) s.events.PointerMove(move);
  s.events.PointerUp(c.release);
  EXPECT_EQ(s.trace, c.trace);
  // The list gets drag data only in the cases that really drag. Last() is then the data of
  // EndDrag, so dragging must still be true while that event is delivered.
  if (std::find(c.trace.begin(), c.trace.end(), "list.EndDrag") != c.trace.end()) {
    EXPECT_EQ(drag->Last().pointerDrag, list);
    EXPECT_TRUE(drag->Last().dragging);
    EXPECT_EQ(drag->Last().pointerPress, nullptr);  // the drag took the press over
  }
}

// Once the list begins to drag, the item gets its Up early and no Click. In the second case the
// moves to 60 and 80 give the two Drags, and the release at 80 adds none. In the third, the move
// to 90 gives one and the release back at 50 the other.
INSTANTIATE_TEST_SUITE_P(
    Moves, EventSystemDragTest,
    ::testing::Values(
        DragCase{"BelowTheThresholdIsAClick", {{55, 55}, {59, 50}}, {59, 50}, {"item.Down", "item.Up", "item.Click"}},
        DragCase{"PastTheThresholdDragsTheList",
                 {{55, 50}, {60, 50}, {80, 50}},
                 {80, 50},
                 {"item.Down", "list.BeginDrag", "item.Up", "list.Drag", "list.Drag", "list.EndDrag"}},
        DragCase{"ReleaseBackOnTheItemAfterADragIsNoClick",
                 {{90, 50}},
                 {50, 50},
                 {"item.Down", "list.BeginDrag", "item.Up", "list.Drag", "list.Drag", "list.EndDrag"}},
        DragCase{"ReleaseOverADropHandler",
                 {{650, 50}},
                 {650, 50},
                 {"item.Down", "list.BeginDrag", "item.Up", "list.Drag", "slot.Drop", "list.EndDrag"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Here one node handles both press and drag, so the drag takes nothing over: Up waits for the
// release and comes before Drop and EndDrag. Drop still names the card as pointerPress although
// its Up has already been sent.
TEST(EventSystemPointerTest, DropCarriesTheDraggedNodeAndTheDragNodeKeepsItsOwnPress) {
  Scene s;
  Node* card = AddImage(s.ui, "Card", {0, 0, 100, 100});
  card->AddComponent<PressRecorder>("card", &s.trace);
  card->AddComponent<DragRecorder>("card", &s.trace);
  auto* slot = AddImage(s.ui, "Slot", {600, 0, 100, 100})->AddComponent<DropRecorder>("slot", &s.trace);
  s.events.PointerDown({50, 50});
  s.events.PointerMove({650, 50});
  s.events.PointerUp({650, 50});
  EXPECT_EQ(s.trace, (Trace{"card.Down", "card.BeginDrag", "card.Drag", "card.Up", "slot.Drop", "card.EndDrag"}));
  EXPECT_EQ(slot->Last().pointerDrag, card);
  EXPECT_EQ(slot->Last().pointerPress, card);
  EXPECT_TRUE(slot->Last().dragging);
  EXPECT_EQ(slot->Last().pressPosition, (Vector2{50, 50}));
}

// Handlers that switch off or destroy nodes in the middle of the events.
struct MidEventCase {
  const char* name;
  // Compared as text with the names passed to Record, so a misspelt event would simply never act.
  const char* actOn;  // the button's event that acts
  bool destroy;       // destroy the button's node, else switch it off
  Trace trace;        // from a tap on the button
};

void PrintTo(const MidEventCase& c, std::ostream* os) { *os << c.name; }

class EventSystemMidEventTest : public ::testing::TestWithParam<MidEventCase> {};

TEST_P(EventSystemMidEventTest, HandlersMaySwitchOffOrDestroyTheirNodes) {
  const MidEventCase& c = GetParam();
  Scene s;
  Node* back = AddImage(s.ui, "Back", {0, 0, 1080, 1920});
  back->AddComponent<PressRecorder>("back", &s.trace);
  back->AddComponent<HoverRecorder>("back", &s.trace);
  Node* button = AddImage(back, "Button", {100, 100, 200, 200});
  auto* press = button->AddComponent<PressRecorder>("button", &s.trace);
  auto* hover = button->AddComponent<HoverRecorder>("button", &s.trace);
  const bool destroy = c.destroy;
  // The action gets whichever recorder heard the event and acts on its whole node, which takes the
  // press and the hover recorder out together.
  const auto act = [destroy](Recording& r) {
    if (destroy) {
      Engine::Destroy(r.GetNode());
    } else {
      r.GetNode()->SetActive(false);
    }
  };
  // Both recorders get the action, but they hear different events, so just one of them fires:
  // hover for "Enter", press for "Down" and "Click".
  press->ActOn(c.actOn, act);
  hover->ActOn(c.actOn, act);

  s.events.Tap({200, 200});
  EXPECT_EQ(s.trace, c.trace);
  s.host.Frame();  // destruction happens here
  s.trace.clear();
  // Back was entered during the first tap and not left since, so no second back.Enter appears, and
  // the button must no longer take hits. The last move lies beyond Back's 1080 x 1920 and brings
  // the Exit.
  s.events.PointerMove({210, 210});
  s.events.Tap({220, 220});
  s.events.PointerMove({2000, 2000});
  EXPECT_EQ(s.trace, (Trace{"back.Down", "back.Up", "back.Click", "back.Exit"}));
}

// A destroyed button still hears Exit and Up, while a switched-off one hears nothing more. In both
// cases back.Enter still follows when the button acts on Enter, and the next press then goes to
// Back. If the button goes away during Down, the press is not handed on: Back gets no Down and
// nobody gets a Click.
INSTANTIATE_TEST_SUITE_P(
    Actions, EventSystemMidEventTest,
    ::testing::Values(
        MidEventCase{"DestroyOnEnter", "Enter", true,
                     {"button.Enter", "back.Enter", "button.Exit", "back.Down", "back.Up", "back.Click"}},
        // The dying node still hears the end of what it started; it takes no new hits.
        MidEventCase{"DestroyOnDown", "Down", true, {"button.Enter", "back.Enter", "button.Down", "button.Exit", "button.Up"}},
        MidEventCase{"DestroyOnClick", "Click", true,
                     {"button.Enter", "back.Enter", "button.Down", "button.Up", "button.Click"}},
        MidEventCase{"SwitchOffOnEnter", "Enter", false, {"button.Enter", "back.Enter", "back.Down", "back.Up", "back.Click"}},
        MidEventCase{"SwitchOffOnDown", "Down", false, {"button.Enter", "back.Enter", "button.Down"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EventSystemPointerTest, ReleaseWithoutPressIsLoggedAndIgnored) {
  Scene s;
  // The button lies under the release point, so an empty trace means that the release was ignored,
  // not that it missed.
  AddImage(s.ui, "Button", {0, 0, 100, 100})->AddComponent<PressRecorder>("button", &s.trace);
  TestSupport::CaptureLog log;
  s.events.PointerUp({50, 50});
  EXPECT_TRUE(s.trace.empty());
  EXPECT_TRUE(log.Contains("the pointer is not down", Engine::LogLevel::Warning));
}

}  // namespace
