#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "engine/tween/tween.h"
#include "engine/singleton_behaviour.h"

#include <vector>

namespace Engine {
class Node;
namespace UI {
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::UI::Modules::Ranks {

class RankGroup;

// The popularity ranks popup: a scrolling ladder with one row per rank. Each opening replays the
// popularity gained since the last one: the shown total climbs from the saved
// "RankLastPopularityPoint" to the wallet's count in steps of 5, the list following the row being
// filled; then the total is saved, the next rank's target bubble shows and the list scrolls to the
// first rank (from the second on) that still holds an unclaimed reward. One instance, known while
// the popup waits hidden.
class RanksCanvas : public SingletonBehaviour<RanksCanvas, SingleInstanceRule::FirstWins> {
 public:
  static RanksCanvas* Instance() { return instance; }

  // The fill's step, in popularity points.
  static constexpr int kFillStep = 5;
  // The height in the list, from its reference point, at which the fill point is kept.
  static constexpr float kTopOffset = 500;

  RanksCanvas();

  // Prefab set-up.
  Engine::WeakRef<UIElement> uiElement;
  Engine::WeakRef<Engine::UI::RectTransform> content;
  Engine::WeakRef<Engine::UI::Text> currentRankText;
  std::vector<Engine::WeakRef<RankGroup>> rankGroups;
  Engine::WeakRef<Engine::Node> playButton;
  Engine::WeakRef<Engine::UI::Text> toLevelUpText;
  Engine::WeakRef<Engine::UI::Text> infoToLevelUpText;
  // True from Show until the popup has closed.
  bool isActive = false;

  // Opens the popup and starts the fill; returns at once. Nothing while the popup is open.
  void Show();
  // Takes the popup's entry off the back-key stack and hides it; isActive turns false once hidden.
  void Hide();
  // Offline: the connection notice over the popup. Otherwise closes the popup and asks for a Main
  // level.
  void OnClickPlay();

  // Whether a fill is running (it runs on after the popup closed, to its end).
  bool Filling() const { return filling_; }

 protected:
  void Update() override;

 private:
  Engine::Task<void> Fill(int startPoint, int endPoint, int run);
  Engine::Task<void> HideAndWait();
  Engine::Task<void> PlayAndWait();
  RankGroup* RowOf(int rankID) const;
  void MoveContent(float y, float seconds);

  bool filling_ = false;
  // Counts the fills, so that a fill overtaken by a newer opening stops.
  int fills_ = 0;
  Engine::Tweening::Tween contentMove_;
};

}  // namespace Fenra::UI::Modules::Ranks
