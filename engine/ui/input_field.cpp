#include "engine/ui/input_field.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <optional>

namespace Engine::UI {
namespace {

WeakRef<InputField> g_focused;

struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;  // bytes taken from the text
};

// The UTF-8 sequence at the start of the text, or none (with the bytes to skip) when it is not a
// valid one: a stray continuation byte, a bad lead byte, a cut or overlong sequence, a surrogate
// or a value past U+10FFFF.
std::optional<CodePoint> DecodeOne(std::string_view text, std::size_t& skip) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  skip = 1;
  if (lead < 0x80) return CodePoint{lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    // A cut sequence: skip the bytes that belonged to it, so the next lead byte is read afresh.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
      skip = i;
      return std::nullopt;
    }
    value = (value << 6) | (byte(i) & 0x3F);
  }
  skip = length;
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return CodePoint{value, length};
}

// A one-line field takes no control characters (line breaks, tabs, escapes).
bool IsControl(char32_t value) { return value < 0x20 || (value >= 0x7F && value < 0xA0); }

// Appends the valid, printable code points of the text to the target while it holds fewer than
// the limit (0: none); the count appended.
std::size_t AppendValid(std::string& target, std::size_t& count, std::string_view text, std::size_t limit) {
  std::size_t appended = 0;
  while (!text.empty() && (limit == 0 || count < limit)) {
    std::size_t skip = 1;
    const auto codePoint = DecodeOne(text, skip);
    if (codePoint && !IsControl(codePoint->value)) {
      target.append(text.substr(0, codePoint->length));
      ++count;
      ++appended;
    }
    text.remove_prefix(skip);
  }
  return appended;
}

// Code points of valid UTF-8.
std::size_t CountCodePoints(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::size_t Limit(int characterLimit) { return characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0; }

}  // namespace

InputField::~InputField() = default;

InputField* InputField::Focused() {
  InputField* field = g_focused.Get();
  return field != nullptr && field->IsActiveAndEnabled() ? field : nullptr;
}

void InputField::SetText(std::string_view text) {
  std::string next;
  std::size_t count = 0;
  AppendValid(next, count, text, Limit(characterLimit_));
  Apply(std::move(next));
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit > 0 ? limit : 0;
  if (characterLimit_ == 0 || CountCodePoints(text_) <= Limit(characterLimit_)) return;
  SetText(std::string(text_));
}

UI::Text* InputField::TextComponent() const { return textComponent_.Get(); }

UI::Text* InputField::Placeholder() const { return placeholder_.Get(); }

void InputField::SetTextComponent(UI::Text* label) {
  textComponent_ = label;
  RefreshLabels();
}

void InputField::SetPlaceholder(UI::Text* label) {
  placeholder_ = label;
  RefreshLabels();
}

bool InputField::ActivateInputField() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("InputField::ActivateInputField() --> the field '{}' is not active",
                 GetNode() != nullptr ? GetNode()->Path() : std::string("?"));
    return false;
  }
  Focus();
  return true;
}

void InputField::DeactivateInputField() {
  if (IsFocused()) Unfocus();
}

std::size_t InputField::InsertText(std::string_view utf8) {
  if (!IsFocused()) return 0;
  std::string next = text_;
  std::size_t count = CountCodePoints(next);
  const std::size_t appended = AppendValid(next, count, utf8, Limit(characterLimit_));
  if (appended > 0) Apply(std::move(next));
  return appended;
}

bool InputField::Backspace() {
  if (!IsFocused() || text_.empty()) return false;
  std::string next = text_;
  // Continuation bytes, then the lead byte of the last code point.
  while (!next.empty() && (static_cast<std::uint8_t>(next.back()) & 0xC0) == 0x80) next.pop_back();
  if (!next.empty()) next.pop_back();
  Apply(std::move(next));
  return true;
}

void InputField::Submit() {
  if (IsFocused()) EndEdit();
}

void InputField::HandlePointerDown(const PointerEventData& /*data*/) {
  if (IsActiveAndEnabled()) Focus();
}

void InputField::OnDisable() {
  if (g_focused.Get() == this) Unfocus();
}

void InputField::OnDestroy() {
  if (g_focused.Get() == this) Unfocus();
}

void InputField::EndEdit() {
  Unfocus();
  const std::string ended = text_;
  onEndEdit_.Raise(ended);
}

void InputField::Focus() {
  if (g_focused.Get() == this) return;
  if (InputField* other = g_focused.Get()) other->Unfocus();
  g_focused = this;
  WatchPresses();
}

void InputField::Unfocus() {
  if (g_focused.Get() == this) g_focused = {};
  pressWatch_.Reset();
}

void InputField::WatchPresses() {
  EventSystem* events = EventSystem::Current();
  if (events == nullptr) return;
  pressWatch_ = events->OnPress().Subscribe([this](Node* pressed) {
    for (const Node* up = pressed; up != nullptr; up = up->Parent()) {
      if (up == GetNode()) return;
    }
    EndEdit();
  });
}

void InputField::Apply(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  RefreshLabels();
  // A copy: a handler that sets the text again must not change what later handlers hear.
  const std::string changed = text_;
  onValueChanged_.Raise(changed);
}

void InputField::RefreshLabels() const {
  if (UI::Text* label = textComponent_.Get()) label->SetText(text_);
  if (UI::Text* label = placeholder_.Get()) label->SetEnabled(text_.empty());
}

}  // namespace Engine::UI
