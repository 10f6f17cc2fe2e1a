#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/palette.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/text_localizer.h"
#include "game/ui/base/button.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A label with letters is an English text kept in the selected language; counts and the texts
// the code fills in later are left as they are.
struct LabelCase {
  const char* text;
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
  EXPECT_EQ(rect->AnchorMin().x, 0);
  EXPECT_EQ(rect->AnchorMax().y, 1);
  EXPECT_EQ(rect->SizeDelta().x, 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, PrefabLabelTest,
                         ::testing::Values(LabelCase{"Close", true}, LabelCase{"Tap to continue", true},
                                           LabelCase{"0", false}, LabelCase{"", false}, LabelCase{"<", false},
                                           LabelCase{"x2", true}));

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
  ASSERT_EQ(button->States().size(), 1u);
  const Fenra::UI::Base::Button::ButtonState& look = button->States()[0];
  EXPECT_EQ(look.state, Fenra::Enums::UI::State::Active);
  ASSERT_NE(look.text.Get(), nullptr);
  EXPECT_EQ(look.text->GetNode(), node->FindChild("Label"));
  EXPECT_EQ(look.text->GetText(), "OK");
  EXPECT_EQ(look.text->FontSize(), 56);
}

}  // namespace
