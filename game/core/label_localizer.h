#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/text.h"

#include <string>

namespace Fenra {

// Keeps a text label in the selected language while its node is active. The label's authored
// text is the key (defaultText), taken from the label when not given. The plain and mesh-text
// localisers differ only in the name of their label field.
class LabelLocalizer : public Engine::Component {
 public:
  std::string defaultText;

  // Shows the translation of defaultText; an empty translation leaves the label as it is.
  void UpdateText();

 protected:
  LabelLocalizer(const char* typeName, std::string authoredText)
      : defaultText(std::move(authoredText)), typeName_(typeName) {}
  // The label field of the concrete localiser.
  virtual Engine::WeakRef<Engine::UI::Text>& Label() = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  const char* typeName_;
  Engine::Subscription languageSubscription_;
};

}  // namespace Fenra
