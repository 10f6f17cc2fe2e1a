#pragma once

#include "engine/event.h"
#include "game/util/singleton_behaviour.h"

namespace Fenra {

// The profile popup: the player's avatar and user name. One instance.
class ProfileCanvas : public SingletonBehaviour<ProfileCanvas, SingleInstanceRule::FirstWins> {
 public:
  static ProfileCanvas* Instance() { return instance; }

  // True from an accepted Show until the popup has closed.
  bool isActive = false;
  // Raised after the popup has been hidden.
  Engine::Event<> onHide;

  // Opens the popup when the device is online and the game-server client is active; returns at once.
  void Show();
  // Closes the popup unless a name submission runs; returns at once.
  void Hide();
};

}  // namespace Fenra
