#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/util/singleton_behaviour.h"

#include <vector>

namespace Engine {
class Node;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The rating prompt: five stars and a "later" button that appears a while after the prompt.
// One instance.
class RateUsCanvas final : public SingletonBehaviour<RateUsCanvas, SingleInstanceRule::FirstWins> {
 public:
  static RateUsCanvas* Instance() { return instance; }

  // How long after appearing the "later" button shows, in real milliseconds.
  static constexpr double kLaterDelayMs = 2000;

  // Prefab set-up: the popup, the filled look of each star (in order) and the "later" button.
  Engine::WeakRef<UI::UIElement> uiElement;
  std::vector<Engine::WeakRef<Engine::Node>> starFills;
  Engine::WeakRef<Engine::Node> laterButton;

  // The stars chosen (0 after a reset).
  int SelectedStars() const { return selectedStars_; }

  bool IsShowing() const;
  // Nothing once the player has rated ("HasRate" = 1). Otherwise shows the prompt when force is
  // set, or when the remote gate allows it and the prompt is not up: resets the stars, pushes Hide
  // onto the back-key stack and shows the "later" button 2000 ms after appearing.
  void Show(bool force);
  // Removes its back-key action and hides the prompt.
  void Hide();

 private:
  void ResetStars();
  Engine::Task<void> ShowAndOfferLater(Engine::WeakRef<UI::UIElement> element);

  int selectedStars_ = 0;
};

}  // namespace Fenra
