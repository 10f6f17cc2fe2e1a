#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/ui_element.h"
#include "engine/singleton_behaviour.h"

#include <string>

namespace Fenra {

// A generic information popup: shows like any UI element, then fills itself from a text. The
// first one created is the instance, from its construction on: popups usually wait inactive
// until they are first shown, so the instance cannot wait for an activation. A later one stays, as
// a popup that is not the instance.
class InfoCanvas : public SingletonBehaviour<InfoCanvas, SingleInstanceRule::FirstWins, Fenra::UI::UIElement> {
 public:
  InfoCanvas() { RegisterNow(); }
  static InfoCanvas* Instance() { return instance; }

  using UIElement::Show;
  // Runs the element's Show, waits for it, then Initialize(text) (when the canvas still exists).
  Engine::Task<void> Show(std::string text);
  // Fills the popup from the text; nothing here, popups of this kind override it.
  virtual void Initialize(const std::string& text);

 protected:
  void OnDuplicateAwake() override {}

 private:
  static Engine::Task<void> ShowRoutine(Engine::WeakRef<InfoCanvas> self, std::string text);
};

}  // namespace Fenra
