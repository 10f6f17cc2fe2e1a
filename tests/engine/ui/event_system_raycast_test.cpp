/*
 * Checks which graphics a screen point hits, in what order, and how WhyNotHit explains a node that
 * can't be reached. RaycastAll returns the hits front to back, and the order tests compare them as
 * node paths. The blocking rules are a table: each case changes one small fixed scene, then puts
 * the same point to RaycastAll and to WhyNotHit, so the two answers can't drift apart. Changes to
 * order, flags and hierarchy are expected to show in the very next query, while removing a
 * destroyed object needs a frame.
 */
#include "engine/host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Node;
using Engine::Vector2;
using Engine::UI::Canvas;
using Engine::UI::CanvasGroup;
using Engine::UI::EventSystem;
using Engine::UI::GraphicRaycaster;
using Engine::UI::Image;
using Engine::UI::RectMask2D;
using Engine::UI::RectTransform;
using TestSupport::TestHost;
using UITestScene::AddCanvas;
using UITestScene::AddImage;
using UITestScene::AddStretched;

// Turns the hits into paths, frontmost first. It also checks that each reported graphic sits on
// the reported node; a mismatch fails the test but lets the list be completed.
std::vector<std::string> HitPaths(const EventSystem& events, Vector2 point) {
  std::vector<std::string> paths;
  for (const auto& hit : events.RaycastAll(point)) {
    paths.push_back(hit.node->Path());
    EXPECT_EQ(hit.graphic->GetNode(), hit.node);
  }
  return paths;
}

// At (160, 160) Top comes first with order 5. Main and Other tie at 0, so the one later in the
// scene, Other, lies in front. Inside Main a later sibling beats an earlier one and a child beats
// its parent, which gives Front, Child, Back.
TEST(EventSystemTest, HitsAreOrderedByCanvasSortingOrderThenSceneOrder) {
  TestHost host;
  Node* top = AddCanvas(*host, "Top", 5);
  AddImage(top, "Popup", {100, 100, 200, 200});
  Node* main = AddCanvas(*host, "Main", 0);
  Node* back = AddImage(main, "Back", {0, 0, 1080, 1920});
  Node* child = AddImage(back, "Child", {100, 100, 100, 100});
  AddImage(main, "Front", {150, 150, 100, 100});
  Node* other = AddCanvas(*host, "Other", 0);
  AddImage(other, "Later", {0, 0, 1080, 1920});
  EventSystem& events = host->Events();
  EXPECT_EQ(&events, EventSystem::Current());

  EXPECT_EQ(HitPaths(events, {160, 160}),
            (std::vector<std::string>{"Top/Popup", "Other/Later", "Main/Front", "Main/Back/Child", "Main/Back"}));
  // Popup, Child and Front all end at 300 or before, so only the two full-size images are left
  // here.
  EXPECT_EQ(HitPaths(events, {1000, 1000}), (std::vector<std::string>{"Other/Later", "Main/Back"}));
  EXPECT_TRUE(events.RaycastAll({-1, 5}).empty());

  // A nested canvas that overrides the sorting sorts by its own order; otherwise it belongs to its parent.
  Canvas* nested = child->AddComponent<Canvas>();
  // The order of 10 has no effect until overriding is switched on, so Top with its 5 stays in
  // front; afterwards 10 beats 5.
  nested->SetSortingOrder(10);
  EXPECT_EQ(HitPaths(events, {160, 160}).front(), "Top/Popup");
  nested->SetOverrideSorting(true);
  EXPECT_EQ(HitPaths(events, {160, 160}).front(), "Main/Back/Child");

  // Raising a canvas's order and reordering siblings take effect at once.
  main->GetComponent<Canvas>()->SetSortingOrder(7);
  // Without the override Child belongs to Main again, now at 7 and so ahead of Top. Front wins
  // inside Main because it is a later sibling than Back.
  nested->SetOverrideSorting(false);
  EXPECT_EQ(HitPaths(events, {160, 160}).front(), "Main/Front");
  // As first sibling Front falls behind Back and its whole subtree. No frame is run before the
  // query, so an order remembered from earlier would fail here.
  main->Find("Front")->SetAsFirstSibling();
  EXPECT_EQ(HitPaths(events, {160, 160}),
            (std::vector<std::string>{"Main/Back/Child", "Main/Back", "Main/Front", "Top/Popup", "Other/Later"}));
}

// The scene of the blocking cases: UI (canvas, raycaster) / Panel (stretched, no graphic) /
// Button (an image at 100..300 on both axes).
struct Scene {
  // Has to be declared first, as the nodes and the event system below are obtained from it during
  // initialisation.
  TestHost host;
  Node* ui = AddCanvas(*host, "UI");
  Node* panel = AddStretched(ui, "Panel");
  Node* button = AddImage(panel, "Button", {100, 100, 200, 200});
  EventSystem& events = host->Events();
};

// The two expectations are independent. A covered button is still among the hits, so buttonHit is
// true while why names the node in front of it.
struct BlockCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything and reach the
  // scene through their argument only.
  void (*change)(Scene& scene);
  Vector2 point;
  bool buttonHit;   // whether the button is among the hits
  const char* why;  // WhyNotHit(button), null: none
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

// Messages are compared letter by letter, coordinates included, so moving a point or a rectangle
// means changing its text too. Edges count as inside: x = 300 hits the button that ends there, 301
// does not.
const BlockCase kBlockCases[] = {
    {"Reachable", [](Scene&) {}, {200, 200}, true, nullptr},
    {"EdgeIsInside", [](Scene&) {}, {300, 100}, true, nullptr},
    {"HitOnAChildCounts",
     [](Scene& s) { AddImage(s.button, "Label", {0, 0, 200, 200})->AddComponent<Engine::UI::Text>("Play"); },
     {200, 200}, true, nullptr},
    {"OutsideTheRectangle", [](Scene&) {}, {301, 200}, false,
     "'UI/Panel/Button' is not hit at (301, 200): the point is outside its rectangle (x 100..300, y 100..300)"},
    {"OutsideTheTurnedRectangle",
     [](Scene& s) {
       // Turned by 45 degrees, the square reaches half its diagonal, 141.421, from the centre at
       // 200, hence 58.5786..341.421 in the message. Those are the bounds only: (110, 110) lies
       // within them but is 90 + 90 = 180 from the centre along the axes, more than 141.421, so it
       // falls outside the turned square.
       RectTransform* rect = RectTransform::Of(s.button);
       rect->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 200});  // the same square, turned about its centre
       rect->SetLocalEulerAngles({0, 0, 45});
     },
     {110, 110}, false,
     "'UI/Panel/Button' is not hit at (110, 110): the point is outside its rectangle (x 58.5786..341.421, y "
     "58.5786..341.421)"},
    {"NotARaycastTarget", [](Scene& s) { s.button->GetComponent<Image>()->SetRaycastTarget(false); }, {200, 200},
     false, "'UI/Panel/Button' is not hit at (200, 200): 'UI/Panel/Button' is not a raycast target"},
    {"GraphicDisabled", [](Scene& s) { s.button->GetComponent<Image>()->SetEnabled(false); }, {200, 200}, false,
     "'UI/Panel/Button' is not hit at (200, 200): the graphic on 'UI/Panel/Button' is disabled"},
    {"RaycasterDisabled", [](Scene& s) { s.ui->GetComponent<GraphicRaycaster>()->SetEnabled(false); },
     {200, 200}, false, "'UI/Panel/Button' is not hit at (200, 200): the GraphicRaycaster on 'UI' is disabled"},
    {"NearestRaycasterDisabledWinsOverAnEnabledOneAbove",
     [](Scene& s) { s.panel->AddComponent<GraphicRaycaster>()->SetEnabled(false); }, {200, 200}, false,
     "'UI/Panel/Button' is not hit at (200, 200): the GraphicRaycaster on 'UI/Panel' is disabled"},
    {"NearestRaycasterEnabledWinsOverADisabledOneAbove",
     [](Scene& s) {
       // Only the nearest raycaster at or above the graphic decides, so the enabled one on the
       // panel makes up for the disabled one on the canvas. The case before this one shows the
       // reverse.
       s.ui->GetComponent<GraphicRaycaster>()->SetEnabled(false);
       s.panel->AddComponent<GraphicRaycaster>();
     },
     {200, 200}, true, nullptr},
    {"NoRaycaster",
     [](Scene& s) {
       // Destroy only marks the component and the frame removes it. BeingDestroyed leaves the
       // frame out on purpose, to query a node that is marked but still there.
       Engine::Destroy(s.ui->GetComponent<GraphicRaycaster>());
       s.host.Frame();
     },
     {200, 200}, false, "'UI/Panel/Button' is not hit at (200, 200): there is no GraphicRaycaster at or above 'UI/Panel/Button'"},
    {"CanvasGroupBlocks", [](Scene& s) { s.panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
     {200, 200}, false,
     "'UI/Panel/Button' is not hit at (200, 200): the CanvasGroup on 'UI/Panel' does not let raycasts through"},
    {"CanvasGroupOnTheNodeItselfBlocks",
     [](Scene& s) { s.button->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, {200, 200}, false,
     "'UI/Panel/Button' is not hit at (200, 200): the CanvasGroup on 'UI/Panel/Button' does not let raycasts "
     "through"},
    {"DisabledCanvasGroupDoesNotBlock",
     [](Scene& s) {
       auto* group = s.panel->AddComponent<CanvasGroup>();
       group->SetBlocksRaycasts(false);
       // The group is set to block first, so the hit can only come from its being disabled.
       group->SetEnabled(false);
     },
     {200, 200}, true, nullptr},
    {"GroupIgnoringParentsStopsTheWalkUp",
     [](Scene& s) {
       // The walk up through the groups ends at the panel, so the blocking group on the canvas is
       // never consulted.
       s.ui->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
       s.panel->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
     },
     {200, 200}, true, nullptr},
    {"GroupIgnoringParentsStillBlocksItself",
     [](Scene& s) {
       // Ignoring the parents ends the walk after this group, not before it, so its own block
       // still counts.
       auto* group = s.panel->AddComponent<CanvasGroup>();
       group->SetIgnoreParentGroups(true);
       group->SetBlocksRaycasts(false);
     },
     {200, 200}, false,
     "'UI/Panel/Button' is not hit at (200, 200): the CanvasGroup on 'UI/Panel' does not let raycasts through"},
    {"OutsideAMask", [](Scene& s) { s.panel->AddComponent<RectMask2D>()->SetPadding({250, 0, 0, 0}); },
     {200, 200}, false, "'UI/Panel/Button' is not hit at (200, 200): the point is outside the RectMask2D on 'UI/Panel'"},
    {"InsideAMask", [](Scene& s) { s.panel->AddComponent<RectMask2D>()->SetPadding({150, 150, 0, 0}); },
     {200, 200}, true, nullptr},
    {"DisabledMaskDoesNotClip",
     [](Scene& s) {
       // The same padding as in OutsideAMask, where it puts (200, 200) outside. Disabling the mask
       // is the only difference.
       auto* mask = s.panel->AddComponent<RectMask2D>();
       mask->SetPadding({250, 0, 0, 0});
       mask->SetEnabled(false);
     },
     {200, 200}, true, nullptr},
    {"AncestorInactive", [](Scene& s) { s.panel->SetActive(false); }, {200, 200}, false,
     "'UI/Panel/Button' is not active in the hierarchy ('UI/Panel' is not active)"},
    {"NodeInactive", [](Scene& s) { s.button->SetActive(false); }, {200, 200}, false,
     "'UI/Panel/Button' is not active"},
    {"CoveredByALaterSibling", [](Scene& s) { AddImage(s.panel, "Cover", {0, 0, 250, 250}); }, {200, 200}, true,
     "'UI/Panel/Button' is covered at (200, 200) by 'UI/Panel/Cover'"},
    {"CoverThatIsNotARaycastTargetLetsThrough",
     [](Scene& s) {
       // The cover lies over the point, but since it takes no raycasts it is not a hit and can't
       // be named as covering the button.
       AddImage(s.panel, "Cover", {0, 0, 250, 250})->GetComponent<Image>()->SetRaycastTarget(false);
     },
     {200, 200}, true, nullptr},
    {"CoveredByAHigherCanvas",
     [](Scene& s) { AddImage(AddCanvas(*s.host, "Dialog", 3), "Shade", {0, 0, 1080, 1920}); }, {200, 200}, true,
     "'UI/Panel/Button' is covered at (200, 200) by 'Dialog/Shade'"},
    {"BeingDestroyed", [](Scene& s) { Engine::Destroy(s.button); }, {200, 200}, false,
     "'UI/Panel/Button' is being destroyed"},
    {"NoGraphicLeft",
     [](Scene& s) {
       // Only the image goes, the node stays active, so the answer is about the missing graphic
       // and not about the node.
       Engine::Destroy(s.button->GetComponent<Image>());
       s.host.Frame();
     },
     {200, 200}, false, "'UI/Panel/Button' has no active graphic in its subtree to hit"},
};

class EventSystemBlockTest : public ::testing::TestWithParam<BlockCase> {};

// The change is applied before either query, and both get the same point, so a rule known to one
// of them but not to the other fails the case.
TEST_P(EventSystemBlockTest, RaycastAndWhyNotHitAgree) {
  const BlockCase& c = GetParam();
  Scene scene;
  c.change(scene);
  bool buttonHit = false;
  // Looks through all the hits rather than just the front one, because a covered button still
  // counts as hit.
  for (const auto& hit : scene.events.RaycastAll(c.point)) buttonHit = buttonHit || hit.node == scene.button;
  EXPECT_EQ(buttonHit, c.buttonHit);
  const auto why = scene.events.WhyNotHit(scene.button, c.point);
  if (c.why == nullptr) {
    // The streamed value is evaluated only when the expectation fails, that is, when there is a
    // text to read.
    EXPECT_FALSE(why.has_value()) << *why;
  } else {
    // ASSERT leaves the test here if there is no answer, so the next line never reads an empty
    // optional.
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(*why, c.why);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, EventSystemBlockTest, ::testing::ValuesIn(kBlockCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Neither graphic takes raycasts, so the answer depends on which came closer. The button starts at
// 100, and the shift by -80 moves its icon to 20..70, around (30, 30). The icon passes the
// rectangle check and fails only at the later one, so its reason is given, although the question
// was about the button.
TEST(EventSystemTest, WhyNotHitNamesTheClosestGraphicBelowTheNode) {
  Scene scene;
  Node* icon = AddImage(scene.button, "Icon", {0, 0, 50, 50});
  icon->GetComponent<Image>()->SetRaycastTarget(false);
  scene.button->GetComponent<Image>()->SetRaycastTarget(false);
  // The point is outside the button's rectangle but inside its icon's: the icon is what came closest.
  RectTransform::Of(icon)->SetAnchoredPosition({-80, -80});
  EXPECT_EQ(scene.events.WhyNotHit(scene.button, {30, 30}),
            "'UI/Panel/Button' is not hit at (30, 30): 'UI/Panel/Button/Icon' is not a raycast target");
  // A null node is a valid question and gets an answer of its own.
  EXPECT_EQ(scene.events.WhyNotHit(nullptr, {30, 30}), "no node to hit");
}

TEST(EventSystemTest, HitListFollowsGraphicsAddedAndDestroyed) {
  Scene scene;
  EXPECT_EQ(HitPaths(scene.events, {200, 200}), (std::vector<std::string>{"UI/Panel/Button"}));
  // A graphic added to a node that already has a rect transform is hit at once.
  scene.panel->AddComponent<Image>();
  // The panel now has a graphic but lies behind its child, so it is added after the button.
  EXPECT_EQ(HitPaths(scene.events, {200, 200}), (std::vector<std::string>{"UI/Panel/Button", "UI/Panel"}));
  Node* late = scene.panel->AddChild("Late");
  late->AddComponent<Image>();  // no rect transform yet: the default 100 x 100 at the centre
  // The centre of the 1080 x 1920 canvas, where the late node covers 490..590 by 910..1010.
  EXPECT_EQ(HitPaths(scene.events, {540, 960}), (std::vector<std::string>{"UI/Panel/Late", "UI/Panel"}));
  // The frame carries the destruction out, so this checks the list once the button's image is
  // really gone; the panel behind it must remain.
  Engine::Destroy(scene.button);
  scene.host.Frame();
  EXPECT_EQ(HitPaths(scene.events, {200, 200}), (std::vector<std::string>{"UI/Panel"}));
}

}  // namespace
