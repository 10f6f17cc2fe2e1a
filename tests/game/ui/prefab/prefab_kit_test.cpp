/*
 * Checks the helpers that build labels, buttons and fading images in code. The label and button
 * tests build one object and read back its components, colours, text and layout. The fading image
 * test goes further and plays a full show and hide on the host's clock. Whether a label is
 * translated is judged by the presence of a TextLocalizer on its node.
 */
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/palette.h"

#include "engine/node.h"
#include "engine/task.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/text_localizer.h"
#include "game/ui/base/button.h"
#include "game/ui/ui_element.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A label with letters is an English text kept in the selected language; counts and the texts
// the code fills in later are left as they are.
struct LabelCase {
  const char* text;
  // Whether the label's node is expected to carry a TextLocalizer.
  bool translated;
};

class PrefabLabelTest : public UITestSupport::UIFixture, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PrefabLabelTest, TakesNoHitsAndIsTranslatedOnlyWhenItHasLetters) {
  const LabelCase& c = GetParam();
  Engine::UI::Text* label = Fenra::Prefab::AddLabelChild(canvas_, "Label", c.text, 44, Fenra::Prefab::kTextOnLight);
  Engine::Node* node = label->GetNode();
  EXPECT_EQ(node->Parent(), canvas_);
  EXPECT_EQ(label->GetText(), c.text);
  EXPECT_EQ(label->FontSize(), 44);
  EXPECT_EQ(label->GetColor().b, Fenra::Prefab::kTextOnLight.b);
  EXPECT_FALSE(label->RaycastTarget());
  EXPECT_EQ(node->GetComponent<Fenra::TextLocalizer>() != nullptr, c.translated);
  // The child covers its parent.
  const Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(node);
  // With anchors at 0 and 1 the size delta is the difference from the parent's size, so zero means
  // the same size.
  EXPECT_EQ(rect->AnchorMin().x, 0);
  EXPECT_EQ(rect->AnchorMax().y, 1);
  EXPECT_EQ(rect->SizeDelta().x, 0);
}

// One letter is enough, so "x2" is translated, while a digit, a sign or an empty text is not.
INSTANTIATE_TEST_SUITE_P(Texts, PrefabLabelTest,
                         ::testing::Values(LabelCase{"Close", true}, LabelCase{"Tap to continue", true},
                                           LabelCase{"0", false}, LabelCase{"", false}, LabelCase{"<", false},
                                           LabelCase{"x2", true}));

// The title has letters, so AddLabelChild would give it a localizer as it does for "Close"; the
// plain label must not.
TEST(PrefabGraphicsTest, APlainLabelIsNeverTranslated) {
  TestSupport::TestHost host;
  Engine::Node* node = host->CreateNode("Title");
  Engine::UI::Text* label = Fenra::Prefab::AddPlainLabel(node, "Tallyquest", 120, Fenra::Prefab::kTextOnDark);
  EXPECT_EQ(label->GetText(), "Tallyquest");
  EXPECT_FALSE(label->RaycastTarget());
  EXPECT_EQ(node->GetComponent<Fenra::TextLocalizer>(), nullptr);
}

TEST(PrefabButtonsTest, ACaptionedButtonHasARoundedFaceAndItsCaptionAsTheActiveLook) {
  const TestSupport::CaptureLog log;
  TestSupport::TestHost host;
  Engine::Node* node = host->CreateNode("OkButton");
  Fenra::UI::Base::Button* button =
      Fenra::Prefab::MakeCaptionedButton(node, Fenra::Prefab::kPrimaryButton, "OK", 56);
  auto* face = node->GetComponent<Engine::UI::Image>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->Sprite(), Fenra::Prefab::kRoundedSprite);
  EXPECT_EQ(face->GetColor().r, Fenra::Prefab::kPrimaryButton.r);
  EXPECT_TRUE(face->RaycastTarget()) << "the face takes the presses";
  // Stops the test here if the list is not exactly one long, since the next line reads its first
  // entry.
  ASSERT_EQ(button->States().size(), 1u);
  const Fenra::UI::Base::Button::ButtonState& look = button->States()[0];
  EXPECT_EQ(look.state, Fenra::Enums::UI::State::Active);
  ASSERT_NE(look.text.Get(), nullptr);
  // The state's text must be the caption in the "Label" child, so that changing the look reaches
  // the text on screen.
  EXPECT_EQ(look.text->GetNode(), node->FindChild("Label"));
  EXPECT_EQ(look.text->GetText(), "OK");
  EXPECT_EQ(look.text->FontSize(), 56);
}

class PrefabFadingImageTest : public UITestSupport::UIFixture {};

TEST_F(PrefabFadingImageTest, StartsHiddenTakesNoPressesAndFadesAndPopsInOverItsSeconds) {
  Fenra::UI::UIElement* element = Fenra::Prefab::AddFadingImage(
      canvas_, "Flash", {30, -40}, {200, 100}, Fenra::Prefab::kDoublePointFlash, "sprites/main/double_mark.png", 0.5f,
      0.6f);
  ASSERT_NE(element, nullptr);
  Engine::Node* node = element->GetNode();
  EXPECT_EQ(node->Parent(), canvas_);
  EXPECT_EQ(node->Name(), "Flash");
  EXPECT_FALSE(node->ActiveSelf());
  const auto* image = node->GetComponent<Engine::UI::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Sprite(), "sprites/main/double_mark.png");
  EXPECT_EQ(image->GetColor().a, Fenra::Prefab::kDoublePointFlash.a);
  EXPECT_FALSE(image->RaycastTarget());
  const Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(node);
  // Both anchors sit at the parent's centre, so the position is an offset from there and the size
  // delta is the image's full size.
  EXPECT_EQ(rect->AnchorMin().x, 0.5f);
  EXPECT_EQ(rect->AnchorMax().y, 0.5f);
  EXPECT_EQ(rect->AnchoredPosition().y, -40);
  EXPECT_EQ(rect->SizeDelta().x, 200);

  Engine::Task<void> shown = element->Show();
  EXPECT_TRUE(node->ActiveSelf());
  // One frame lets the animation apply its first values: alpha close to 0 and scale close to the
  // 0.6 passed in.
  host_.Frame();
  const auto* group = node->GetComponent<Engine::UI::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_LT(group->Alpha(), 0.1f);
  EXPECT_NEAR(rect->LocalScale().x, 0.6f, 0.1f);
  // Half way through its half second.
  host_.Advance(0.25);
  // The bounds are wide on purpose: they prove the fade is under way at 0.25 s of 0.5 without
  // fixing its curve.
  EXPECT_GT(group->Alpha(), 0.1f);
  EXPECT_LT(group->Alpha(), 0.9f);
  EXPECT_FALSE(shown.IsCompleted());
  ASSERT_TRUE(RunUntilDone(shown));
  // Compared exactly, because the animation must land on its end values and not merely near them.
  EXPECT_EQ(group->Alpha(), 1.0f);
  EXPECT_EQ(rect->LocalScale().x, 1.0f);

  Engine::Task<void> hidden = element->Hide();
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_FALSE(node->ActiveSelf());
}

}  // namespace
