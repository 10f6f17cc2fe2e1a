#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/pointer_event_data.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::UI {

class Text;

// A one-line text field: the player presses it to focus it, then types into it. The field shows
// its text in a text label, or a placeholder label while the text is empty. It takes presses
// through a graphic on its node or below it (its background image).
//
// At most one field is focused at a time (Focused()): a press on a field focuses it and unfocuses
// any other; a press anywhere else, Enter (Submit) or disabling or destroying the field unfocuses
// it. Typing reaches the focused field only: InsertText, Backspace and Submit do nothing on a field
// that is not focused. The backends send their typing to Focused().
//
// The text is always valid UTF-8 without control characters, and holds at most CharacterLimit()
// code points (0: no limit). Every change of the text raises OnValueChanged with the new text;
// the end of an edit (Enter, or a press elsewhere) raises OnEndEdit with the text.
class InputField final : public Component, public IPointerDownHandler {
 public:
  InputField() = default;
  ~InputField() override;

  // The focused field, or null.
  static InputField* Focused();

  const std::string& Text() const { return text_; }
  // Replaces the text: invalid UTF-8 and control characters are dropped and the rest is cut at
  // the character limit. Raises OnValueChanged when the text changed.
  void SetText(std::string_view text);

  int CharacterLimit() const { return characterLimit_; }
  // 0 or less: no limit. A text longer than a new limit is cut (and the change raised).
  void SetCharacterLimit(int limit);

  // The label that shows the text, and the one shown instead while the text is empty; either may
  // be null. Observed through weak handles: a label destroyed first is simply no longer updated.
  UI::Text* TextComponent() const;
  void SetTextComponent(UI::Text* label);
  UI::Text* Placeholder() const;
  void SetPlaceholder(UI::Text* label);

  Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
  Event<const std::string&>& OnEndEdit() { return onEndEdit_; }

  bool IsFocused() const { return Focused() == this; }
  // Focuses this field (unfocusing any other); false when it is not active and enabled.
  bool ActivateInputField();
  // Unfocuses this field without ending the edit (no OnEndEdit).
  void DeactivateInputField();

  // Typing into the focused field. InsertText appends the valid code points of the UTF-8 text, as
  // many as the limit leaves room for (a sequence is never split; invalid bytes and control
  // characters are dropped) and returns how many it appended. Backspace removes the last code
  // point; false when there was none. Submit (Enter) unfocuses the field and raises OnEndEdit.
  std::size_t InsertText(std::string_view utf8);
  bool Backspace();
  void Submit();

  void HandlePointerDown(const PointerEventData& data) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Unfocuses, then raises OnEndEdit when the field was focused.
  void EndEdit();
  void Focus();
  void Unfocus();
  // Sets the text as it stands (already valid and under the limit); raises the change.
  void Apply(std::string text);
  void RefreshLabels() const;
  void WatchPresses();

  std::string text_;
  int characterLimit_ = 0;
  WeakRef<UI::Text> textComponent_;
  WeakRef<UI::Text> placeholder_;
  Event<const std::string&> onValueChanged_;
  Event<const std::string&> onEndEdit_;
  // While focused: the event system's presses, to end the edit at a press elsewhere.
  Subscription pressWatch_;
};

}  // namespace Engine::UI
