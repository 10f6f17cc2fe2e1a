#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"

#include <array>

namespace Engine::UI {
class Text;
}  // namespace Engine::UI
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

// The popup in which the player picks one of the seven languages of the game. A pick is saved at
// once as the selected language (which raises the language-change event, so every screen follows)
// and closes the popup. Each button is labelled with the language's own name, whatever language is
// selected; the selected language's button is Active, the others Passive, and every one of them
// takes presses. One instance.
class LanguagePopup final : public SingletonBehaviour<LanguagePopup, SingleInstanceRule::FirstWins> {
 public:
  static LanguagePopup* Instance() { return instance; }

  // The language numbers, in the order the popup sets its buttons and labels.
  static constexpr int kEnglish = 10;
  static constexpr int kTurkish = 37;
  static constexpr int kFrench = 14;
  static constexpr int kSpanish = 34;
  static constexpr int kPortuguese = 28;
  static constexpr int kItalian = 21;
  static constexpr int kGerman = 15;
  static constexpr std::array<int, 7> kLanguages = {kEnglish, kTurkish,    kFrench, kSpanish,
                                                    kPortuguese, kItalian, kGerman};
  // The text-table row whose translations are the languages' own names.
  static constexpr const char* kLanguageNameRow = "English";

  // Prefab set-up: the popup and one button and label per language.
  Engine::WeakRef<UI::UIElement> parentElement;
  Engine::WeakRef<UI::Base::Button> engButton;
  Engine::WeakRef<UI::Base::Button> trButton;
  Engine::WeakRef<UI::Base::Button> frButton;
  Engine::WeakRef<UI::Base::Button> espButton;
  Engine::WeakRef<UI::Base::Button> ptButton;
  Engine::WeakRef<UI::Base::Button> itButton;
  Engine::WeakRef<UI::Base::Button> deButton;
  Engine::WeakRef<Engine::UI::Text> engText;
  Engine::WeakRef<Engine::UI::Text> trText;
  Engine::WeakRef<Engine::UI::Text> frText;
  Engine::WeakRef<Engine::UI::Text> espText;
  Engine::WeakRef<Engine::UI::Text> ptText;
  Engine::WeakRef<Engine::UI::Text> itText;
  Engine::WeakRef<Engine::UI::Text> deText;

  bool IsShowing() const;
  // Opens the popup and returns at once: the back key is off until the show has played, the close
  // goes onto the back-key stack (once, also when opened again while open), the labels are set and,
  // once shown, the buttons mark the selected language.
  void Show();
  // Removes the close from the back-key stack and starts the hide, the back key off until it has
  // played; returns at once.
  void Hide();
  void OnClickClose() { Hide(); }

  void OnClickENG() { Choose(kEnglish); }
  void OnClickTR() { Choose(kTurkish); }
  void OnClickFR() { Choose(kFrench); }
  void OnClickESP() { Choose(kSpanish); }
  void OnClickPT() { Choose(kPortuguese); }
  void OnClickIT() { Choose(kItalian); }
  void OnClickDE() { Choose(kGerman); }

  // Every button Passive (forced), the labels set again, then the selected language's button
  // Active; a selected language outside the seven leaves all seven Passive.
  void UpdateButton();

 private:
  struct Choice {
    Engine::WeakRef<UI::Base::Button>& button;
    Engine::WeakRef<Engine::UI::Text>& label;
    int language;
  };
  // The seven buttons and labels with their languages, in table order.
  std::array<Choice, 7> Choices();
  void SetLabels();
  // Saves the language (raising the language-change event, also for the language already
  // selected), redraws the buttons and closes.
  void Choose(int language);
  // The show (then UpdateButton) or the hide of the element, the back key off until it has played.
  Engine::Task<void> Play(Engine::WeakRef<UI::UIElement> element, bool show);
};

}  // namespace Fenra
