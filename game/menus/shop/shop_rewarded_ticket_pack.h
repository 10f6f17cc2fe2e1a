#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Engine::UI {
class RectTransform;
}

namespace Fenra {

// A shop item that gives `reward` tickets for a rewarded ad, one icon per ticket; it may be
// pressed again and again, and its tickets are added past the ticket maximum.
class ShopRewardedTicketPack : public Engine::Component {
 public:
  // Prefab set-up: the tickets per rewarded ad and where their icons start.
  int reward = 0;
  Engine::WeakRef<Engine::UI::RectTransform> claimParticleStartPosition;

  // The pack's press: a rewarded ad of its own; a rewarded one logs the shop's ticket events and
  // flies the tickets.
  void OnClick();

 private:
  Engine::Task<void> Claim();
};

}  // namespace Fenra
