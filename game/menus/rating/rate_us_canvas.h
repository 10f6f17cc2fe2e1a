#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"

#include <string_view>
#include <vector>

namespace Engine {
class Node;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The rating prompt: five stars, a submit button that appears once a star is chosen and a
// "later" button that appears a while after the prompt. Four or five stars submitted open the
// game's store page. Once the player has submitted a rating ("HasRate" = 1) it never shows
// again. One instance.
class RateUsCanvas final : public SingletonBehaviour<RateUsCanvas, SingleInstanceRule::FirstWins> {
 public:
  static RateUsCanvas* Instance() { return instance; }

  // How long after appearing the "later" button shows, in real milliseconds.
  static constexpr double kLaterDelayMs = 2000;
  // The least selectedStar that sends the player to the store page.
  static constexpr int kStoreStars = 4;

  // Prefab set-up: the popup, the two buttons and the lit look of each star, from one star to five.
  Engine::WeakRef<UI::UIElement> uiElement;
  Engine::WeakRef<UI::UIElement> submitButton;
  Engine::WeakRef<UI::UIElement> laterButton;
  std::vector<Engine::WeakRef<Engine::Node>> stars;

  // The chosen number of stars, 0 when none.
  int selectedStar = 0;

  // The saved "HasRate": the player has once submitted a rating.
  static bool HasRate();
  static void SetHasRate(bool rated);

  bool IsShowing() const;
  // Nothing once the player has rated. Otherwise shows the prompt when force is set, or when the
  // remote gate allows it and the prompt is not up: no star lit, both buttons hidden, Hide on the
  // back-key stack, and the "later" button 2000 ms after appearing.
  void Show(bool force);
  // Lights the stars at positions 0..count, sets selectedStar to count + 1 and, with a star
  // chosen, shows the submit button. -1 lights none.
  void SetStarCount(int count);
  void OnSelectOneStar() { SetStarCount(0); }
  void OnSelectTwoStar() { SetStarCount(1); }
  void OnSelectThreeStar() { SetStarCount(2); }
  void OnSelectFourStar() { SetStarCount(3); }
  void OnSelectFiveStar() { SetStarCount(4); }
  // Marks the game rated, sends the rating event and, for four stars or more, opens the store
  // page (the safe-exit flag set first); then hides. Ignored without a chosen star or when the
  // rating was already submitted.
  void OnClickSubmit();
  void OnClickLater() { Hide(); }
  // Removes its back-key action and hides the prompt.
  void Hide();

 private:
  Engine::Task<void> ShowAndOfferLater(Engine::WeakRef<UI::UIElement> element, int show);
  static void OpenStorePage();

  // Counts the shows, so that a "later" wait of an earlier show does nothing.
  int shows_ = 0;
};

}  // namespace Fenra
