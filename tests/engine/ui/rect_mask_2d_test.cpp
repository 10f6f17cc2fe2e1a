/*
 * Checks that a mask's clip rectangle is its node's rectangle shrunk by the padding and then
 * carried into world space with scale and rotation.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/host.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

using Engine::Rect;
using Engine::UI::RectMask2D;
using Engine::UI::RectTransform;
using TestSupport::TestHost;

// Rotation goes through floating-point trigonometry, so fields are compared within a small
// tolerance.
void ExpectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.width, expected.width, 1e-3);
  EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

TEST(RectMask2DTest, ClipRectIsThePaddedRectangleInWorldUnits) {
  TestHost host;
  Engine::Node* canvas = UITestScene::AddCanvas(*host, "Canvas");
  Engine::Node* node = UITestScene::AddBox(canvas, "Mask", {100, 200, 400, 300});
  auto* mask = node->AddComponent<RectMask2D>();
  ExpectNear(mask->ClipRect(), {100, 200, 400, 300});
  mask->SetPadding({10, 20, 30, 40});  // left, bottom, right, top
  // Left and bottom padding move the corner to 110, 220; the size becomes 400 - 10 - 30 = 360 by
  // 300 - 20 - 40 = 240.
  ExpectNear(mask->ClipRect(), {110, 220, 360, 240});
  // Scaled by 2 about its bottom-left pivot and turned a quarter: the axis-aligned bounds.
  RectTransform::Of(node)->SetLocalScale({2, 2, 1});
  RectTransform::Of(node)->SetLocalEulerAngles({0, 0, 90});
  // Measured from the pivot, the padded top edge is at 260. Doubled and turned it lies 520 to the
  // left, so x is -420.
  ExpectNear(mask->ClipRect(), {100 - 2 * 260, 200 + 2 * 10, 2 * 240, 2 * 360});
  // Padding wider than the rectangle leaves nothing.
  mask->SetPadding({300, 0, 300, 0});
  // The quarter turn makes the local width the world height, and 400 - 600 is held at zero.
  EXPECT_FLOAT_EQ(mask->ClipRect().height, 0);
}

}  // namespace
