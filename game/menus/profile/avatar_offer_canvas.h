#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/data/classes.h"
#include "engine/singleton_behaviour.h"

#include <string_view>
#include <vector>

namespace Engine::UI {
class Image;
class ParticleEmitter;
}  // namespace Engine::UI
namespace Fenra::UI {
class UIElement;
namespace Animation {
class UIAnimation;
}
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

// The special avatar offer: a hidden avatar, taken in the remote order VipAvatarOrder, that a
// rewarded ad unlocks and selects. Considered at most once per next Main level index. Once
// offered, the avatar stands in the profile grid as a locked avatar, taken or not. One instance.
class SpecialAvatarCanvas final : public SingletonBehaviour<SpecialAvatarCanvas, SingleInstanceRule::FirstWins> {
 public:
  static SpecialAvatarCanvas* Instance() { return instance; }

  // Prefab set-up: the popup, the offered avatar's picture, the claim (ad) and decline buttons,
  // and the effects started once the popup is shown.
  Engine::WeakRef<UI::UIElement> uiElement;
  Engine::WeakRef<Engine::UI::Image> avatarImage;
  Engine::WeakRef<UI::Base::Button> claimButton;
  Engine::WeakRef<UI::Base::Button> noThanksButton;
  Engine::WeakRef<Engine::UI::ParticleEmitter> starParticle;
  Engine::WeakRef<UI::Animation::UIAnimation> shineImage;

  // The record of the avatar offered last.
  Classes::AvatarData nextAvatarData;

  bool IsShowing() const;
  // Considers the offer and shows it when due: not while the popup is up, only when the remote
  // gate allows it and at most once per next Main level index ("SpecialAvatarCanvasShowLevel",
  // saved even when nothing shows), and only while an avatar of the order is hidden. The offered
  // avatar is made visible and locked; Hide goes on the back-key stack once the popup shows.
  void Show();
  // Blocks both buttons, removes its back-key action and hides the popup.
  void Hide();
  // Blocks both buttons and waits for a rewarded ad: a completed one unlocks and selects the
  // avatar, sends its analytics event, rewrites the player's leaderboard rows (when the player
  // has a name) and hides; any other result lets the player press again.
  void OnClickClaim();
  void OnClickClose() { Hide(); }

  // The avatar indexes of a VipAvatarOrder text, in order: pieces separated by ",", each a whole
  // decimal number (white space around it allowed) of an avatar of the table. A piece that is not
  // such a number, an index the table lacks, a repeat and avatar 0 (which stands for "none") are
  // skipped with a warning.
  static std::vector<int> ParseAvatarOrder(std::string_view order, const std::vector<Classes::AvatarData>& table);

 private:
  void SetButtonsClickable(bool clickable);
  Engine::Task<void> ShowOffer(Engine::WeakRef<UI::UIElement> element);
  Engine::Task<void> Claim();

  // A rewarded ad of this offer is on screen.
  bool claiming_ = false;
};

}  // namespace Fenra
