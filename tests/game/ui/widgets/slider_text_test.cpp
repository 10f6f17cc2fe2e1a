/*
 * Checks the text that SliderText writes when a slider's value event reaches it. SetValue fires
 * the listener bound in the fixture, which passes the value and the slider's range to
 * OnValueChanged, and the result is read back from the label. The pure number formatting is tested
 * separately through Format.
 */
#include "game/ui/widgets/slider_text.h"

#include "engine/node.h"
#include "engine/object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A slider whose value event drives a SliderText on its own label node, as the scene data binds it.
class SliderTextTest : public UITestSupport::UIFixture {
 protected:
  SliderTextTest() {
    Engine::Node* sliderNode = AddFull(canvas_, "Slider");
    slider_ = sliderNode->AddComponent<Engine::UI::Slider>();
    slider_->SetMaxValue(10);
    Engine::Node* labelNode = AddFull(sliderNode, "Value");
    label_ = labelNode->AddComponent<Engine::UI::Text>();
    text_ = labelNode->AddComponent<SliderText>();
    // Looked up anew at each event, so the listener does nothing once the SliderText is gone. The
    // slider is captured as a plain pointer because the listener hangs on that same slider.
    const Engine::WeakRef<SliderText> target(text_);
    Engine::UI::Slider* slider = slider_;
    slider_->AddValueChangedListener([target, slider](float value) {
      if (SliderText* shown = target.Get()) shown->OnValueChanged(value, slider->MinValue(), slider->MaxValue());
    });
    host_.Frame();
  }

  Engine::UI::Slider* slider_ = nullptr;
  Engine::UI::Text* label_ = nullptr;
  SliderText* text_ = nullptr;
};

TEST_F(SliderTextTest, TheLabelFollowsTheSlider) {
  struct Case {
    float value;
    bool showMax;
    const char* text;
  };
  // Neighbouring rows have different values, so each SetValue is a real change. 2.5 must give 3,
  // which rounding halves to even would turn into 2.
  const Case cases[] = {
      {3, false, "3"},    {4, true, "4/10"},   {7.4f, false, "7"}, {7.5f, true, "8/10"},
      {0.2f, false, "0"}, {10, true, "10/10"}, {2.5f, false, "3"}, {3, true, "3/10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Set before the value, because the text is written while SetValue runs.
    text_->showMaxValue = c.showMax;
    slider_->SetValue(c.value);
    EXPECT_EQ(label_->GetText(), c.text);
  }
  // The fixture never assigns valueText, so the component must have filled it with the Text on its
  // own node.
  EXPECT_EQ(text_->valueText.Get(), label_) << "the own label was not kept";
}

TEST_F(SliderTextTest, AGivenLabelIsWrittenInsteadOfTheOwnOne) {
  Engine::Node* other = AddFull(canvas_, "Other");
  auto* given = other->AddComponent<Engine::UI::Text>();
  text_->valueText = given;
  label_->SetText("untouched");
  slider_->SetValue(6);
  EXPECT_EQ(given->GetText(), "6");
  EXPECT_EQ(label_->GetText(), "untouched");
}

TEST_F(SliderTextTest, NumbersRoundHalvesAwayFromZeroAndNeverReadMinusZero) {
  struct Case {
    float value;
    const char* text;
  };
  // -0.4 rounds to a negative zero, which must print without its sign. 1234.5 shows that no
  // thousands separator is added.
  const Case cases[] = {{-0.4f, "0"}, {-2.5f, "-3"}, {-2.4f, "-2"}, {1234.5f, "1235"}, {99.49f, "99"}};
  for (const Case& c : cases) EXPECT_EQ(SliderText::Format(c.value), c.text) << c.value;
}

}  // namespace
