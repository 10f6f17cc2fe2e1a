/*
 * Checks how an image's final alpha is built from its own colour alpha and the canvas groups on
 * its node and above it, and how an image keeps its rect transform and material values. The alpha
 * cases share one tree and differ in the ignore-parents and enabled flags, so a changed result
 * points at one flag.
 */
#include "engine/ui/graphic.h"

#include "engine/host.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::Node;
using Engine::UI::CanvasGroup;
using Engine::UI::Image;
using TestSupport::TestHost;

// Three levels, each with a canvas group: top (0.5) / middle (0.4) / leaf (0.8) with an image of alpha 0.5.
struct AlphaCase {
  const char* name;
  // Stops the walk upwards after the middle group, so top's 0.5 drops out: 0.5 * 0.8 * 0.4 = 0.16.
  bool middleIgnoresParents;
  // When false, the middle group loses both its alpha and its ignore flag: the walk goes on to
  // top, giving 0.5 * 0.8 * 0.5 = 0.2.
  bool middleEnabled;
  bool leafIgnoresParents;
  float expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }

class GraphicAlphaTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(GraphicAlphaTest, EffectiveAlphaMultipliesTheGroupsAbove) {
  const AlphaCase& c = GetParam();
  TestHost host;
  Node* top = host->CreateNode("top");
  Node* middle = top->AddChild("middle");
  Node* leaf = middle->AddChild("leaf");
  top->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* group = middle->AddComponent<CanvasGroup>();
  group->SetAlpha(0.4f);
  group->SetIgnoreParentGroups(c.middleIgnoresParents);
  group->SetEnabled(c.middleEnabled);
  auto* own = leaf->AddComponent<CanvasGroup>();
  own->SetAlpha(0.8f);
  own->SetIgnoreParentGroups(c.leafIgnoresParents);
  auto* image = leaf->AddComponent<Image>();
  image->SetColor({1, 1, 1, 0.5f});
  EXPECT_FLOAT_EQ(image->EffectiveAlpha(), c.expected);
}

// The last argument turns the case name into a test name, so names must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(Groups, GraphicAlphaTest,
                         ::testing::Values(AlphaCase{"AllGroups", false, true, false, 0.5f * 0.8f * 0.4f * 0.5f},
                                           AlphaCase{"StopsAfterAGroupIgnoringParents", true, true, false,
                                                     0.5f * 0.8f * 0.4f},
                                           AlphaCase{"OwnGroupIgnoringParents", false, true, true, 0.5f * 0.8f},
                                           AlphaCase{"DisabledGroupCountsForNothing", true, false, false,
                                                     0.5f * 0.8f * 0.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GraphicTest, RectTransformIsAddedOnceAndMaterialFloatsAreKept) {
  TestHost host;
  auto* image = host->CreateNode("image")->AddComponent<Image>("sprites/star");
  EXPECT_EQ(image->GetRectTransform(), image->GetRectTransform());
  EXPECT_EQ(image->GetRectTransform(), image->GetNode()->GetComponent<Engine::UI::RectTransform>());
  EXPECT_EQ(image->Sprite(), "sprites/star");
  EXPECT_FALSE(image->GetMaterialFloat("_Fill").has_value());
  image->SetMaterialFloat("_Fill", 0.25f);
  EXPECT_EQ(image->GetMaterialFloat("_Fill"), 0.25f);
}

}  // namespace
