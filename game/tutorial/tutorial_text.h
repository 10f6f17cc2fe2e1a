#pragma once

#include "engine/component.h"
#include "engine/event.h"

#include <string>

namespace Fenra {

// A tutorial caption that can name an answer of the first Main level: each time its node becomes
// active, the text label on that node shows its text translated into the selected language, with
// every "*" replaced by the text of answer answerIndex (from 0, in content order) of the Main
// content for group "" and level 0 in that language. While active it writes the caption again on
// every language change, so the caption follows a change at once and the first level's steps name
// that level's answers in every language.
//
// The label's own text is the translation key. The component remembers it, so a later activation
// translates the key again rather than the text written the time before; a text set on the label
// by anyone else since then becomes the new key.
class TutorialText final : public Engine::Component {
 public:
  // The answer the "*" stand for; without such an answer the "*" stay and a warning is logged.
  int answerIndex = 0;

  // Writes the caption now (what becoming active does).
  void UpdateText();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Subscription languageSubscription_;
  std::string key_;
  std::string written_;
};

}  // namespace Fenra
