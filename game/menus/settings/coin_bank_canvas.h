#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/ui_element.h"
#include "engine/singleton_behaviour.h"

namespace Fenra {

// The shell of a coin bank panel: a UI element that, once its show has run, initialises what it
// shows (nothing here; what the panel shows and who opens it are scene data). The first one
// created is the instance, from its construction on.
class CoinBankCanvas : public SingletonBehaviour<CoinBankCanvas, SingleInstanceRule::FirstWins, UI::UIElement> {
 public:
  CoinBankCanvas() {
    setActiveOnComplete = true;
    RegisterNow();
  }
  static CoinBankCanvas* Instance() { return instance; }

  // The element's StartShow, waited for, then Initialize (when the panel still exists).
  Engine::Task<void> StartShow() override;
  // Fills the panel; nothing here.
  virtual void Initialize();

 protected:
  void OnDuplicateAwake() override {}

 private:
  static Engine::Task<void> StartShowRoutine(Engine::WeakRef<CoinBankCanvas> self);
};

}  // namespace Fenra
