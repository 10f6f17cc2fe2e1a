/*
 * Checks the layout arithmetic of rect transforms: where anchors, pivot, position, size, rotation
 * and scale put a rectangle in world space, and how points map back into it. Two tables of cases
 * feed parameterised tests, one for free layouts and one for the anchoring presets, and both build
 * their nodes under a canvas that fills a 1080 by 1920 screen. Separate tests cover moving and
 * turning by world values, hit tests on turned or flattened rectangles, and cached values after a
 * change. Coordinates grow to the right and upwards.
 */
#include "engine/ui/rect_transform.h"

#include "engine/host.h"
#include "engine/ui/canvas.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Engine::Node;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;
using TestSupport::TestHost;

// Wide enough for float rounding at coordinates near 2000, small enough to catch any real layout
// error.
constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void ExpectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.width, expected.width, kTolerance);
  EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

// Each case builds its nodes under a full-screen canvas (1080 x 1920) and names the rectangle
// to measure.
struct GeometryCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture and get everything they
  // need as arguments.
  RectTransform* (*build)(Engine::Host& host, Node* canvas);
  Rect worldRect;
  // Kept apart from the world rectangle because that one is an axis-aligned bound and would look
  // the same after a half turn.
  Vector2 bottomLeft;  // the first world corner: where the rectangle's own bottom-left went
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

// Adds a node with a rect transform and sets all five layout fields, so a case doesn't depend on
// defaults.
RectTransform* Child(Node* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 sizeDelta) {
  RectTransform* rect = RectTransform::Of(parent->AddChild("child"));
  rect->Set(anchorMin, anchorMax, pivot, position, sizeDelta);
  return rect;
}

// The size is the anchor span times the parent's size plus the size delta, and the pivot is placed
// at the anchor point plus the position. With anchors 0 to 1 and a delta of -40, the width is 1080
// - 40 = 1040. With everything at the top right and a position of -10, the right edge is at 1070
// and a width of 100 starts at 970.
const GeometryCase kGeometryCases[] = {
    {"CentredByDefault", [](Engine::Host&, Node* canvas) { return RectTransform::Of(canvas->AddChild("child")); },
     {490, 910, 100, 100}, {490, 910}},
    {"StretchedAnchorsWithNegativeSizeDelta",
     [](Engine::Host&, Node* canvas) { return Child(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}); },
     {20, 50, 1040, 1820}, {20, 50}},
    {"BottomLeftAnchorAndPivot",
     [](Engine::Host&, Node* canvas) { return Child(canvas, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}); },
     {10, 20, 200, 50}, {10, 20}},
    {"TopRightAnchorAndPivot",
     [](Engine::Host&, Node* canvas) { return Child(canvas, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 40}); },
     {970, 1860, 100, 40}, {970, 1860}},
    {"PivotPlacesTheRectangleAroundTheAnchoredPoint",
     [](Engine::Host&, Node* canvas) { return Child(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}); },
     {540, 910, 100, 50}, {540, 910}},
    {"HorizontalStretchWithOffset",
     [](Engine::Host&, Node* canvas) {
       // The width is stretched, 1080 - 100 = 980, while the height is the delta itself. The
       // centre is at 960 + 30 = 990, so the bottom edge is at 950.
       return Child(canvas, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 30}, {-100, 80});
     },
     {50, 950, 980, 80}, {50, 950}},
    {"QuarterTurnAboutThePivot",
     [](Engine::Host&, Node* canvas) {
       // Turned counter-clockwise, the corner at (-100, -50) from the pivot goes to (50, -100).
       // The rectangle's own bottom-left thus ends at the right, at x 590, and width and height
       // swap.
       RectTransform* rect = Child(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
       rect->SetLocalEulerAngles({0, 0, 90});
       return rect;
     },
     {490, 860, 100, 200}, {590, 860}},
    {"XAndYEulerAnglesDoNotTurnTheRectangle",
     [](Engine::Host&, Node* canvas) {
       RectTransform* rect = Child(canvas, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 30});
       // Only z turns the rectangle in the plane; x and y angles leave its world corners where
       // they were.
       rect->SetLocalEulerAngles({40, 70, 0});
       return rect;
     },
     {10, 10, 20, 30}, {10, 10}},
    {"ScaleAboutThePivot",
     [](Engine::Host&, Node* canvas) {
       // The pivot is the bottom-left corner, so that corner stays at 540, 960 while the size
       // becomes 200 by 50.
       RectTransform* rect = Child(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100});
       rect->SetLocalScale({2, 0.5f, 1});
       return rect;
     },
     {540, 960, 200, 50}, {540, 960}},
    {"NestedStretchInsideAParent",
     [](Engine::Host&, Node* canvas) {
       Node* parent = Child(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200})->GetNode();
       // Anchors from 0.5 to 1 take the right half of the 400 wide parent, which starts at 540 +
       // 200 = 740.
       return Child(parent, {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
     },
     {740, 960, 200, 200}, {740, 960}},
    {"NestedInATurnedAndScaledParent",
     [](Engine::Host&, Node* canvas) {
       // The child's anchor is 100 to the right of the parent's pivot. Doubled and turned, that is
       // 200 above it, at (540, 1160), and the child's 20 by 20 becomes 40 by 40 around this
       // point.
       RectTransform* parent = Child(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
       parent->SetLocalEulerAngles({0, 0, 90});
       parent->SetLocalScale({2, 2, 1});
       return Child(parent->GetNode(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
     },
     {520, 1140, 40, 40}, {560, 1140}},
    {"NodeWithoutARectInBetweenIsSkipped",
     [](Engine::Host&, Node* canvas) {
       // This node gets no rect transform, so the child's anchors refer to the canvas: the
       // bottom-right corner is at 1080 and the left edge at 1050.
       Node* plain = canvas->AddChild("plain");
       return Child(plain, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {30, 30});
     },
     {1050, 0, 30, 30}, {1050, 0}},
    {"TopLevelCanvasFillsTheScreenWhateverItsFields",
     [](Engine::Host&, Node* canvas) {
       // These fields would shrink and shift an ordinary rectangle; on a top-level canvas they
       // must have no effect, scale included.
       RectTransform* rect = RectTransform::Of(canvas);
       rect->Set({0.2f, 0.2f}, {0.3f, 0.3f}, {0.5f, 0.5f}, {100, 100}, {10, 10});
       rect->SetLocalScale({3, 3, 1});
       return rect;
     },
     {0, 0, 1080, 1920}, {0, 0}},
    {"TopLevelNodeWithoutCanvasUsesTheScreenAsParent",
     [](Engine::Host& host, Node*) {
       // Placed beside the canvas, not under it. The anchor is the screen's top-right corner, so
       // the centre is at (1030, 1870).
       RectTransform* rect = RectTransform::Of(host.CreateNode("loose"));
       rect->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {100, 100});
       return rect;
     },
     {980, 1820, 100, 100}, {980, 1820}},
};

class RectTransformGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

// Beyond the expected numbers, the conversions are checked against each other, so corners, local
// rectangle and both mappings must agree in every layout.
TEST_P(RectTransformGeometryTest, WorldRectangleFollowsAnchorsPivotSizeRotationAndScale) {
  const GeometryCase& c = GetParam();
  TestHost host;
  Node* canvas = UITestScene::AddCanvas(*host, "Canvas");
  RectTransform* rect = c.build(*host, canvas);
  ExpectNear(rect->WorldRect(), c.worldRect);
  ExpectNear(rect->WorldCorners()[0], c.bottomLeft);
  // The corners go round: bottom-left, top-left, top-right, bottom-right of the own rectangle.
  const Rect local = rect->GetRect();
  const std::array<Vector2, 4> own{Vector2{local.XMin(), local.YMin()}, Vector2{local.XMin(), local.YMax()},
                                   Vector2{local.XMax(), local.YMax()}, Vector2{local.XMax(), local.YMin()}};
  for (std::size_t i = 0; i < 4; ++i) ExpectNear(rect->WorldCorners()[i], rect->LocalToWorld(own[i]));
  // A point just inside the rectangle's own centre is inside; the world point maps back to it.
  const Vector2 centre = rect->LocalToWorld(local.Center());
  EXPECT_TRUE(rect->ContainsWorldPoint(centre));
  ExpectNear(rect->WorldToLocal(centre), local.Center());
}

INSTANTIATE_TEST_SUITE_P(Layouts, RectTransformGeometryTest, ::testing::ValuesIn(kGeometryCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The parent is turned and scaled unevenly, so setting a world position has to undo both to find
// the child's local one. A result that is right only for unturned or evenly scaled parents would
// miss the targets.
TEST(RectTransformTest, SetPositionLandsThePivotOnTheWorldPointInsideTurnedAndScaledParents) {
  TestHost host;
  Node* canvas = UITestScene::AddCanvas(*host, "Canvas");
  RectTransform* outer = RectTransform::Of(canvas->AddChild("outer"));
  outer->Set({0.25f, 0.25f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {30, -20}, {300, 200});
  outer->SetLocalEulerAngles({0, 0, 30});
  outer->SetLocalScale({1.5f, 0.5f, 1});
  outer->SetLocalZ(4);
  RectTransform* inner = RectTransform::Of(outer->GetNode()->AddChild("inner"));
  inner->Set({0, 1}, {1, 1}, {0.2f, 0.7f}, {5, 5}, {-20, 40});
  inner->SetLocalEulerAngles({10, 0, -75});

  const Vector3 targets[] = {{700, 1200, 0}, {0, 0, -3}, {123.5f, 1900, 10}};
  for (const Vector3& target : targets) {
    inner->SetPosition(target);
    const Vector3 at = inner->Position();
    EXPECT_NEAR(at.x, target.x, kTolerance);
    EXPECT_NEAR(at.y, target.y, kTolerance);
    EXPECT_NEAR(at.z, target.z, kTolerance);
    // The outer z of 4 is subtracted, so a target z of -3 needs a local z of -7.
    EXPECT_NEAR(inner->LocalZ(), target.z - 4, kTolerance);
    // Local (0, 0) is the pivot, not a corner, so it must land on the target.
    ExpectNear(inner->LocalToWorld({0, 0}), target.XY());
  }
  const Vector3 euler = inner->EulerAngles();
  EXPECT_NEAR(euler.x, 10, kTolerance);
  // World angles add up along the parents: 30 - 75 = -45. Setting a world angle goes the other
  // way, so 90 leaves 90 - 30 = 60 as the local one.
  EXPECT_NEAR(euler.z, -45, kTolerance);
  inner->SetEulerAngles({0, 0, 90});
  EXPECT_NEAR(inner->LocalEulerAngles().z, 60, kTolerance);
  inner->SetLocalScale({2, 4, 1});
  const Vector3 lossy = inner->LossyScale();
  // Scales multiply per axis, 1.5 * 2 = 3 and 0.5 * 4 = 2, whatever the rotations are.
  EXPECT_NEAR(lossy.x, 3, kTolerance);
  EXPECT_NEAR(lossy.y, 2, kTolerance);
}

// The turned square reaches about 141 from its centre along x and y but just 100 along the
// diagonals. The point 130 above is therefore inside, while (110, 110), about 127 away on a
// diagonal, is outside, although the bounding rectangle still holds it.
TEST(RectTransformTest, TurnedRectangleContainsOnlyPointsInsideItsOwnShape) {
  TestHost host;
  Node* canvas = UITestScene::AddCanvas(*host, "Canvas");
  RectTransform* rect = RectTransform::Of(canvas->AddChild("diamond"));
  rect->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 200});
  rect->SetLocalEulerAngles({0, 0, 45});
  EXPECT_TRUE(rect->ContainsWorldPoint({200, 330}));   // along the turned diagonal
  EXPECT_FALSE(rect->ContainsWorldPoint({110, 110}));  // inside the unturned square, outside the diamond
  EXPECT_TRUE(rect->WorldRect().Contains({110, 110}));
}

// A zero scale can't be undone, so points map to the pivot as a fixed answer. The pivot lies
// inside the local rectangle, so the hit test can't rely on that mapping alone and must refuse a
// flattened rectangle itself.
TEST(RectTransformTest, ZeroScaleCoversNothingAndMapsEveryPointToThePivot) {
  TestHost host;
  Node* canvas = UITestScene::AddCanvas(*host, "Canvas");
  RectTransform* rect = RectTransform::Of(canvas->AddChild("flat"));
  rect->SetLocalScale({0, 1, 1});
  EXPECT_FALSE(rect->ContainsWorldPoint({540, 960}));
  ExpectNear(rect->WorldToLocal({10, 20}), {0, 0});
}

// World values are cached; every kind of change that moves a rectangle must show at once.
TEST(RectTransformTest, CachedWorldValuesFollowFieldHierarchyAndComponentChanges) {
  // The world rectangle is read after every change on purpose: each read fills the cache that the
  // next change has to make stale.
  TestHost host;
  Node* canvas = UITestScene::AddCanvas(*host, "Canvas");
  Node* left = UITestScene::AddBox(canvas, "left", {0, 0, 100, 100});
  Node* right = UITestScene::AddBox(canvas, "right", {500, 0, 100, 100});
  Node* plain = left->AddChild("plain");
  RectTransform* child = RectTransform::Of(plain->AddChild("child"));
  child->Set({1, 1}, {1, 1}, {0, 0}, {0, 0}, {10, 10});
  ExpectNear(child->WorldRect(), {100, 100, 10, 10});

  // The changed node is two levels above the child, with a node without a rectangle in between, so
  // the change has to pass through that one.
  RectTransform::Of(left)->SetAnchoredPosition({50, 0});
  ExpectNear(child->WorldRect(), {150, 100, 10, 10});

  plain->SetParent(right);
  ExpectNear(child->WorldRect(), {600, 100, 10, 10});
  EXPECT_EQ(child->ParentRect(), RectTransform::Of(right));

  // A rect transform added in between becomes the parent rectangle (100 x 100 at its anchors).
  RectTransform::Of(plain)->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 20});
  ExpectNear(child->WorldRect(), {520, 20, 10, 10});

  // The wider size leaves the child in place, because plain hangs on the bottom-left corner. The
  // scale doubles its offset of 20 from that corner to 40 and its size to 20.
  RectTransform::Of(right)->SetSizeDelta({200, 100});
  RectTransform::Of(right)->SetLocalScale({2, 2, 1});
  ExpectNear(child->WorldRect(), {540, 40, 20, 20});
}

// Of returns the transform already there and adds one when there is none, so two calls leave a
// single component on the node. A null node gives null back.
TEST(RectTransformTest, OfAddsOnceAndIgnoresNull) {
  TestHost host;
  Node* node = host->CreateNode("n");
  RectTransform* first = RectTransform::Of(node);
  EXPECT_EQ(RectTransform::Of(node), first);
  EXPECT_EQ(node->Components().size(), 1u);
  EXPECT_EQ(RectTransform::Of(nullptr), nullptr);
}

// Each preset is applied to a rectangle whose fields all differ from it, inside a 400 by 300
// parent centred on the screen (world x 340 to 740, y 810 to 1110).
struct PresetCase {
  const char* name;
  // Takes the rectangle already filled with other values, so a field the preset forgets to set
  // keeps its old value and shows up in a check.
  void (*apply)(RectTransform* rect);
  Vector2 anchorMin;
  Vector2 anchorMax;
  Vector2 pivot;
  Rect worldRect;
};

void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

// The position moves the pivot from the anchor point and the last pair is the size or, when
// stretched, the change in size. An offset of (10, -20) with (-40, -60) puts the centre at (550,
// 940) and leaves 360 by 240, so the corner is at (370, 820).
const PresetCase kPresetCases[] = {
    {"StretchToParentCoversTheParentExactly", [](RectTransform* rect) { rect->StretchToParent(); }, {0, 0}, {1, 1},
     {0.5f, 0.5f}, {340, 810, 400, 300}},
    {"StretchToParentWithAnInsetAndAnOffset",
     [](RectTransform* rect) { rect->StretchToParent({10, -20}, {-40, -60}); }, {0, 0}, {1, 1}, {0.5f, 0.5f},
     {370, 820, 360, 240}},
    {"CenteredSitsOffsetFromTheParentsCentre",
     [](RectTransform* rect) { rect->AnchorAt(RectTransform::kCenter, {30, 40}, {100, 50}); }, {0.5f, 0.5f},
     {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 975, 100, 50}},
    {"TopCenterHangsFromTheTopEdge",
     [](RectTransform* rect) { rect->AnchorAt(RectTransform::kTopCenter, {0, -20}, {100, 50}); }, {0.5f, 1},
     {0.5f, 1}, {0.5f, 1}, {490, 1040, 100, 50}},
    {"BottomCenterStandsOnTheBottomEdge",
     [](RectTransform* rect) { rect->AnchorAt(RectTransform::kBottomCenter, {0, 20}, {100, 50}); }, {0.5f, 0},
     {0.5f, 0}, {0.5f, 0}, {490, 830, 100, 50}},
    {"MiddleLeftStartsAtTheLeftEdge",
     [](RectTransform* rect) { rect->AnchorAt(RectTransform::kMiddleLeft, {16, 0}, {80, 80}); }, {0, 0.5f},
     {0, 0.5f}, {0, 0.5f}, {356, 920, 80, 80}},
    {"TopRightTucksIntoTheCorner",
     [](RectTransform* rect) { rect->AnchorAt(RectTransform::kTopRight, {-40, -80}, {260, 110}); }, {1, 1}, {1, 1},
     {1, 1}, {440, 920, 260, 110}},
    {"AnchorWithAPivotOfItsOwn",
     [](RectTransform* rect) {
       // With a separate pivot the centre, not the top edge, is 150 below the parent's top: 1110 -
       // 150 = 960, so the bottom edge is at 955.
       rect->AnchorAt(RectTransform::kTopCenter, RectTransform::kCenter, {0, -150}, {10, 10});
     },
     {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {535, 955, 10, 10}},
};

class RectTransformPresetTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(RectTransformPresetTest, SetsEveryLayoutFieldAndPlacesTheRectangleInItsParent) {
  const PresetCase& c = GetParam();
  TestHost host;
  Node* canvas = UITestScene::AddCanvas(*host, "Canvas");
  Node* parent = RectTransform::Of(canvas->AddChild("parent"))->GetNode();
  RectTransform::Of(parent)->AnchorAt(RectTransform::kCenter, {0, 0}, {400, 300});
  RectTransform* rect = RectTransform::Of(parent->AddChild("child"));
  // None of these values matches a preset, and the anchors are spread apart, so leftovers would
  // change the size too.
  rect->Set({0.1f, 0.2f}, {0.3f, 0.9f}, {0.25f, 0.75f}, {7, 9}, {11, 13});
  c.apply(rect);
  ExpectNear(rect->AnchorMin(), c.anchorMin);
  ExpectNear(rect->AnchorMax(), c.anchorMax);
  ExpectNear(rect->Pivot(), c.pivot);
  // Position and size delta have no check of their own; an error in either one moves or resizes
  // this rectangle.
  ExpectNear(rect->WorldRect(), c.worldRect);
}

INSTANTIATE_TEST_SUITE_P(Presets, RectTransformPresetTest, ::testing::ValuesIn(kPresetCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
