#pragma once

#include "engine/object.h"
#include "engine/singleton_behaviour.h"

#include <functional>

namespace Engine {
class Node;
}

// A confirmation popup whose OK button runs the callback its opener left with Show. The scene
// data opens and binds it; Show leaves its visibility alone. The last one created is the instance.
class RewardedPopup final : public SingletonBehaviour<RewardedPopup, SingleInstanceRule::LastWins> {
 public:
  static RewardedPopup* Instance() { return instance; }

  // Run by the next OK press (may be unset).
  std::function<void()> onCompleted;
  // The popup's root, closed by OK.
  Engine::WeakRef<Engine::Node> parent;

  // Whether the popup's root is active in the hierarchy.
  bool IsOpen() const;
  // Stores the callback for the next OK. While the popup is open with a callback not yet run, the
  // callback stays the first opener's (a warning is logged), so a second opener cannot take over
  // the OK the player is looking at.
  void Show(std::function<void()> onComplete);
  // Runs the stored callback once (it is cleared first, so a popup opened again without a new
  // Show runs nothing), then closes the popup.
  void OnClickOk();
};
