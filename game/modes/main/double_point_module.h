#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"

#include <optional>
#include <vector>

namespace Engine::UI {
class RectTransform;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::Main {

// The double-point counter: one mark per doubled pick still to come, following the wallet count of
// its type while it is active. When a use is spent, a mark flies off to the points being doubled.
class DoublePointModule : public Engine::Component {
 public:
  ItemType type = ItemType::Hint_Double_Point_Remaining_Usage;
  // Scene references (prefab set-up).
  Engine::WeakRef<Fenra::UI::UIElement> parent;
  std::vector<Engine::WeakRef<Fenra::UI::UIElement>> countObjects;
  Engine::WeakRef<Fenra::UI::UIElement> onUseAnimation;

  // For `type` only: shows the whole counter while the wallet count c is above 0 and mark i exactly
  // when i < c (all animated, none waited for).
  void UpdateElements(ItemType itemType);
  // The last mark that is active, or null.
  Engine::UI::RectTransform* LastElementTransform() const;
  // The flying mark: starts on the last active mark, shows, jumps to endPosition and hides (not
  // waited for).
  Engine::Task<void> PlayCountDecreaseAnimation(Engine::WeakRef<Engine::UI::RectTransform> endPosition);
  // The same from a start point read beforehand (none: the last active mark now). The flying points
  // read it before they spend the use, whose wallet change hides that mark.
  Engine::Task<void> PlayCountDecreaseAnimation(Engine::WeakRef<Engine::UI::RectTransform> endPosition,
                                                std::optional<Engine::Vector3> startPosition);
  // Hides the counter and waits, when it is active in the scene.
  Engine::Task<void> Hide();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Subscription walletSubscription_;
};

}  // namespace Fenra::GameMode::Main
