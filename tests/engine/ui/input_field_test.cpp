/*
 * Drives input fields the way a player would, with taps sent through the host's event system and
 * text inserted into the focused field, and compares text, focus and raised events. The fixture's
 * subscriptions append each event to two shared lists, which tests clear before the part they
 * measure. Focus is shared by all fields and read through a static call, so one field gaining it
 * shows up as another one ending its edit. Text is expected to be valid UTF-8 without control
 * characters and to be counted in code points.
 */
#include "engine/host.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::Node;
using Engine::Vector2;
using Engine::UI::InputField;
using TestSupport::TestHost;
using UITestScene::AddBox;
using UITestScene::AddCanvas;
using UITestScene::AddImage;

// Two fields side by side, each a background image with a text label and a placeholder label
// over it, and an image elsewhere on the canvas:
//   UI/Name (Label, Placeholder)   UI/Other (Label, Placeholder)   UI/Elsewhere
// Every change and every end of an edit is written down as "field:text".
class InputFieldTest : public ::testing::Test {
 protected:
  // The canvas must exist before the fields, which are added as its children. One frame runs
  // before a test sends its first tap.
  InputFieldTest() {
    canvas_ = AddCanvas(*host_, "UI");
    name_ = AddField("Name", {100, 1500, 400, 120});
    other_ = AddField("Other", {580, 1500, 400, 120});
    elsewhere_ = AddImage(canvas_, "Elsewhere", {100, 200, 400, 400});
    host_.Frame();
  }

  InputField* AddField(const std::string& name, Engine::Rect rect) {
    Node* node = AddImage(canvas_, name, rect);
    auto* field = node->AddComponent<InputField>();
    auto* label = UITestScene::AddStretched(node, "Label")->AddComponent<Engine::UI::Text>();
    auto* placeholder = UITestScene::AddStretched(node, "Placeholder")->AddComponent<Engine::UI::Text>("Your name");
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    // The name is captured by value because the callback outlives this call.
    subscriptions_.push_back(field->OnValueChanged().Subscribe(
        [this, name](const std::string& text) { changes_.push_back(name + ":" + text); }));
    subscriptions_.push_back(field->OnEndEdit().Subscribe(
        [this, name](const std::string& text) { ends_.push_back(name + ":" + text); }));
    return field;
  }

  // Aims at the centre of the world rectangle, so the node needs a rect transform. The label fills
  // its field, so a tap on either one lands on the same spot.
  void TapOn(const Node* node) { TapAt(node->GetComponent<Engine::UI::RectTransform>()->WorldRect().Center()); }
  void TapAt(Vector2 point) {
    host_->Events().Tap(point);
    host_.Frame();
  }

  // A focused field with a limit and a starting text; the events of the set-up are forgotten.
  InputField* Focus(InputField* field, int limit, const std::string& text) {
    // The limit goes first because SetText obeys the one in force: with 2 left over from an
    // earlier case, a start of "abc" would be cut to "ab".
    field->SetCharacterLimit(limit);
    field->SetText(text);
    EXPECT_TRUE(field->ActivateInputField());
    // Cleared last, as the new limit, the new text and the move of focus can each raise an event.
    changes_.clear();
    ends_.clear();
    return field;
  }

  TestHost host_;
  Node* canvas_ = nullptr;
  InputField* name_ = nullptr;
  InputField* other_ = nullptr;
  Node* elsewhere_ = nullptr;
  std::vector<std::string> changes_;
  std::vector<std::string> ends_;
  // Declared last and so destroyed first, while the lists that the callbacks write to still exist.
  std::vector<Engine::Subscription> subscriptions_;
};

// Walks the focus through a chain of taps. Moving to another field, to a plain image or to an
// empty spot ends the running edit once; tapping the focused field or its label again ends
// nothing.
TEST_F(InputFieldTest, APressFocusesTheFieldAndAtMostOneFieldIsFocused) {
  name_->SetText("Ann");
  other_->SetText("Bo");
  changes_.clear();
  // Steps in order: the focus carries from one to the next.
  struct Step {
    const char* what;
    std::function<void()> press;
    InputField* focused;
    // The end events this step alone must raise, in order.
    std::vector<std::string> ends;
  };
  const std::vector<Step> steps = {
      {"press on Name", [&] { TapOn(name_->GetNode()); }, name_, {}},
      {"press on Name's label", [&] { TapOn(name_->GetNode()->FindChild("Label")); }, name_, {}},
      {"press on Other", [&] { TapOn(other_->GetNode()); }, other_, {"Name:Ann"}},
      {"press on another image", [&] { TapOn(elsewhere_); }, nullptr, {"Other:Bo"}},
      {"press on Name again", [&] { TapOn(name_->GetNode()); }, name_, {}},
      {"press where nothing is", [&] { TapAt({1000, 100}); }, nullptr, {"Name:Ann"}},
  };
  for (const Step& step : steps) {
    // Emptied per step, whereas the change list is left to gather over all steps and must still be
    // empty after the last.
    ends_.clear();
    step.press();
    EXPECT_EQ(InputField::Focused(), step.focused) << step.what;
    EXPECT_EQ(name_->IsFocused(), step.focused == name_) << step.what;
    EXPECT_EQ(other_->IsFocused(), step.focused == other_) << step.what;
    EXPECT_EQ(ends_, step.ends) << step.what;
  }
  EXPECT_EQ(changes_, std::vector<std::string>{}) << "focusing changes no text";

  // Focusing from code moves the focus too.
  ASSERT_TRUE(other_->ActivateInputField());
  // Other holds the focus at this point, so this call has to take it away.
  ASSERT_TRUE(name_->ActivateInputField());
  EXPECT_EQ(InputField::Focused(), name_);
  EXPECT_FALSE(other_->IsFocused());
}

// InsertText returns how many code points it appended, not bytes: two emoji count as 2 although
// they take eight bytes. A limit of 0 means no limit, and text that doesn't fit is dropped from
// its end while the part that fits is kept.
TEST_F(InputFieldTest, TypingStopsAtTheCharacterLimitCountedInCodePoints) {
  struct Case {
    int limit;
    std::string start;
    std::string typed;
    std::string text;
    // With "Zo" under a limit of 3 there is one place left, so "ë" goes in, the emoji is dropped
    // and the result is 1.
    std::size_t appended;
  };
  const std::vector<Case> cases = {
      {5, "", "Ann Bell", "Ann B", 5},
      {0, "", "Ann Bell", "Ann Bell", 8},
      // Two-byte letters: four code points are seven bytes.
      {4, "", "Çağrı", "Çağr", 4},
      {3, "Zo", "ë😀", "Zoë", 1},
      // A four-byte letter is never cut: the limit takes whole ones.
      {2, "", "😀😀😀", "😀😀", 2},
      {3, "abc", "d", "abc", 0},
      {6, "Ann", " Bell", "Ann Be", 3},
  };
  for (const Case& c : cases) {
    Focus(name_, c.limit, c.start);
    EXPECT_EQ(name_->InsertText(c.typed), c.appended) << c.typed << " under " << c.limit;
    EXPECT_EQ(name_->Text(), c.text) << c.typed << " under " << c.limit;
    // An insert that appends nothing, such as "d" after a full "abc", must raise no change event.
    const std::vector<std::string> expected =
        c.appended > 0 ? std::vector<std::string>{"Name:" + c.text} : std::vector<std::string>{};
    EXPECT_EQ(changes_, expected) << "one change per insert, with the new text: " << c.typed;
  }
}

// A broken sequence loses just its own bytes: the byte that interrupts it is read again as the
// start of a new letter, which is why "B" survives after a lone 0xC3.
TEST_F(InputFieldTest, InvalidUtf8AndControlCharactersAreDroppedAndTheRestKept) {
  struct Case {
    const char* what;
    std::string typed;
    std::string text;
  };
  // The literals are split after the escapes because a hex escape takes every hex digit that
  // follows: "\xC3B" would be read as one escape.
  const std::vector<Case> cases = {
      {"bad lead byte", "\xFF" "Ann", "Ann"},
      {"stray continuation byte", "\x80" "é", "é"},
      {"sequence cut at the end", "A\xC3", "A"},
      {"sequence cut by a letter", "A\xC3" "B", "AB"},
      {"four-byte sequence cut by a two-byte letter", "\xF0\x9F" "ü", "ü"},
      {"overlong encoding", "\xC0\xAF" "x", "x"},
      {"surrogate", "\xED\xA0\x80" "y", "y"},
      {"past U+10FFFF", "\xF4\x90\x80\x80" "z", "z"},
      {"tab, line break and escape", "a\tb\nc\x1B", "abc"},
  };
  for (const Case& c : cases) {
    // No limit here, so a missing letter can be due to the cleaning alone.
    Focus(name_, 0, "");
    name_->InsertText(c.typed);
    EXPECT_EQ(name_->Text(), c.text) << c.what;
  }
  // Dropped bytes take no room under the limit.
  Focus(name_, 2, "");
  EXPECT_EQ(name_->InsertText("\xFF\xFE" "ab"), 2u);
  EXPECT_EQ(name_->Text(), "ab");
  // Set from code, the text is cleaned the same way.
  name_->SetText("Ann\xFF\n Bell");
  // The limit of 2 is still in force, so of the cleaned "Ann Bell" two letters remain.
  EXPECT_EQ(name_->Text(), "An");
}

// Removal steps back over a whole code point, whether it takes one, two or four bytes. Cutting a
// single byte from "Zoë" would leave half a letter behind.
TEST_F(InputFieldTest, BackspaceRemovesTheWholeLastLetter) {
  struct Case {
    std::string start;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"Zoë", "Zo"},
      {"a😀", "a"},
      {"ı", ""},
      {"Ann", "An"},
  };
  for (const Case& c : cases) {
    Focus(name_, 0, c.start);
    EXPECT_TRUE(name_->Backspace()) << c.start;
    EXPECT_EQ(name_->Text(), c.text) << c.start;
    EXPECT_EQ(changes_, std::vector<std::string>{"Name:" + c.text}) << c.start;
  }
  // Focus also empties the change list, so the check below sees this Backspace alone.
  Focus(name_, 0, "");
  EXPECT_FALSE(name_->Backspace()) << "an empty field has nothing to remove";
  EXPECT_EQ(changes_, std::vector<std::string>{});
}

// Follows one edit from start to end. The change list is not cleared on the way, so it also proves
// that no step raised an extra event.
TEST_F(InputFieldTest, ChangesAndTheEndOfTheEditRaiseTheirEventsWithTheText) {
  name_->SetText("Ann");
  name_->SetText("Ann");
  EXPECT_EQ(changes_, std::vector<std::string>{"Name:Ann"}) << "setting the same text is no change";

  ASSERT_TRUE(name_->ActivateInputField());
  name_->InsertText(" Bell");
  name_->Backspace();
  // Cuts "Ann Bel" from seven code points to five and reports it like a typed change, without
  // ending the edit.
  name_->SetCharacterLimit(5);
  EXPECT_EQ(changes_, (std::vector<std::string>{"Name:Ann", "Name:Ann Bell", "Name:Ann Bel", "Name:Ann B"}))
      << "a smaller limit cuts the text";
  EXPECT_EQ(ends_, std::vector<std::string>{});

  name_->Submit();
  EXPECT_EQ(ends_, std::vector<std::string>{"Name:Ann B"});
  EXPECT_EQ(InputField::Focused(), nullptr) << "Enter ends the edit";
  name_->Submit();
  EXPECT_EQ(ends_, std::vector<std::string>{"Name:Ann B"}) << "an unfocused field has no edit to end";

  // Typing reaches the focused field only.
  ASSERT_TRUE(other_->ActivateInputField());
  // Calls on a field without focus are refused through their return value and leave the text
  // alone.
  EXPECT_EQ(name_->InsertText("x"), 0u);
  EXPECT_FALSE(name_->Backspace());
  EXPECT_EQ(name_->Text(), "Ann B");
  EXPECT_EQ(other_->InsertText("Bo"), 2u);
  EXPECT_EQ(other_->Text(), "Bo");
}

// The placeholder is switched by its enabled flag and keeps its own text, so it can come back
// unchanged once both letters are removed.
TEST_F(InputFieldTest, TheLabelShowsTheTextAndThePlaceholderShowsWhileItIsEmpty) {
  auto* label = name_->TextComponent();
  auto* placeholder = name_->Placeholder();
  ASSERT_NE(label, nullptr);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->Enabled());
  ASSERT_TRUE(name_->ActivateInputField());
  name_->InsertText("Jo");
  EXPECT_EQ(label->GetText(), "Jo");
  EXPECT_FALSE(placeholder->Enabled());
  name_->Backspace();
  name_->Backspace();
  EXPECT_EQ(label->GetText(), "");
  EXPECT_TRUE(placeholder->Enabled());
  EXPECT_EQ(placeholder->GetText(), "Your name");
}

// Losing the focus this way is not a finished edit: the end event must not be raised, neither at
// once nor by the next tap elsewhere.
TEST_F(InputFieldTest, AFieldThatIsDestroyedOrSwitchedOffLosesTheFocus) {
  struct Case {
    const char* what;
    std::function<void(InputField*)> end;
  };
  const std::vector<Case> cases = {
      {"node destroyed", [&](InputField* field) { host_->Destroy(field->GetNode()); }},
      {"field destroyed", [&](InputField* field) { host_->Destroy(field); }},
      {"field disabled", [](InputField* field) { field->SetEnabled(false); }},
      {"node switched off", [](InputField* field) { field->GetNode()->SetActive(false); }},
      {"parent switched off", [](InputField* field) { field->GetNode()->Parent()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    // Built anew for every case, as each one destroys or switches off part of it. It stands clear
    // of the fixture's fields and image, so the taps can't hit those by mistake.
    Node* holder = AddBox(canvas_, "Holder", {100, 900, 400, 120});
    InputField* field = AddImage(holder, "Field", {0, 0, 400, 120})->AddComponent<InputField>();
    int endedEdits = 0;
    // Declared after the counter it writes to, so it is destroyed before it.
    const Engine::Subscription ended = field->OnEndEdit().Subscribe([&](const std::string&) { ++endedEdits; });
    host_.Frame();
    TapOn(field->GetNode());
    ASSERT_EQ(InputField::Focused(), field) << c.what;
    // The field may be gone after this, so the checks below use the static focus and the counter,
    // not the pointer.
    c.end(field);
    host_.Frame();
    EXPECT_EQ(InputField::Focused(), nullptr) << c.what;
    // A press after the field is gone or off ends no edit of it and focuses nothing.
    TapOn(elsewhere_);
    EXPECT_EQ(InputField::Focused(), nullptr) << c.what;
    EXPECT_EQ(endedEdits, 0) << c.what;
    // The holder outlives every case, since at most its child was destroyed, and is removed so
    // that the next case starts clean.
    host_->Destroy(holder);
    host_.Frame();
  }
  // A field switched on again is not focused again by itself.
  TapOn(name_->GetNode());
  name_->GetNode()->SetActive(false);
  name_->GetNode()->SetActive(true);
  host_.Frame();
  EXPECT_EQ(InputField::Focused(), nullptr);
}

// A refused activation leaves nothing focused, so typing into the field has no effect either.
TEST_F(InputFieldTest, AFieldThatIsNotActiveCannotBeFocused) {
  name_->GetNode()->SetActive(false);
  EXPECT_FALSE(name_->ActivateInputField());
  EXPECT_EQ(InputField::Focused(), nullptr);
  EXPECT_EQ(name_->InsertText("x"), 0u);
  EXPECT_EQ(name_->Text(), "");
}

}  // namespace
