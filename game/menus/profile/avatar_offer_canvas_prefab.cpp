/*
 * Builds the special avatar popup on top of the shared popup shell and fills in the fields that
 * SpecialAvatarCanvas expects: the element, the picture, the two effects and the two buttons. It
 * only wires things up; choosing the avatar, setting its picture and starting the effects are left
 * to the component's Show.
 */
#include "game/menus/profile/avatar_offer_canvas_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_emitter.h"
#include "game/menus/profile/avatar_offer_canvas.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

namespace Fenra {

SpecialAvatarCanvas* BuildSpecialAvatarCanvas(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildSpecialAvatarCanvas", "the parent is missing", nullptr);
  Prefab::PopupShell shell =
      Prefab::BuildPopupShell(parent, "SpecialAvatarCanvas", 120, "Special Avatar", {880, 900});
  auto* offer = shell.root->AddComponent<SpecialAvatarCanvas>();
  offer->uiElement = shell.element;

  // The avatar on a slowly pulsing glow, with stars around it once the popup is up.
  Engine::Node* shine =
      Prefab::AddPlainImage(shell.panel, "Shine", {0, 40}, {440, 440}, Prefab::kGold, Prefab::kRoundedSprite);
  // The glow is decoration and must not catch presses; the avatar picture is set the same way.
  shine->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  UI::Animation::UIAnimation* pulse = Prefab::AddPulseAnimation(shine, 1.08f, 1.2f);
  // The effect is started once per offer, after the popup is shown, so it has to repeat by itself
  // to keep the glow moving.
  pulse->playLoop = true;
  offer->shineImage = pulse;
  Engine::Node* avatar = Prefab::AddCenteredNode(shell.panel, "Avatar", {0, 40}, {320, 320});
  auto* image = avatar->AddComponent<Engine::UI::Image>();
  image->SetRaycastTarget(false);
  offer->avatarImage = image;
  // Shares its centre with the glow and the picture but is larger, 520 against 440 and 320, so the
  // stars have room around both.
  Engine::Node* stars = Prefab::AddCenteredNode(shell.panel, "StarParticle", {0, 40}, {520, 520});
  auto* emitter = stars->AddComponent<Engine::UI::ParticleEmitter>();
  emitter->SetSprite("Items/Star_Small");
  offer->starParticle = emitter;

  // The click handlers are kept by the buttons, so they hold the offer weakly and do nothing if it
  // is gone.
  const Engine::WeakRef<SpecialAvatarCanvas> target(offer);
  UI::Base::Button* decline =
      Prefab::AddPanelButton(shell.panel, "NoThanksButton", "No, thanks", Prefab::kSecondaryButton, {-210, 64});
  decline->AddClickListener([target] {
    if (SpecialAvatarCanvas* self = target.Get()) self->OnClickClose();
  });
  offer->noThanksButton = decline;
  UI::Base::Button* claim =
      Prefab::AddPanelButton(shell.panel, "ClaimButton", "Watch", Prefab::kRewardedButton, {210, 64});
  claim->AddClickListener([target] {
    if (SpecialAvatarCanvas* self = target.Get()) self->OnClickClaim();
  });
  offer->claimButton = claim;
  // Only the popup is switched off, not the root that carries the component, so the offer can be
  // called while nothing shows.
  shell.popup->SetActive(false);
  return offer;
}

}  // namespace Fenra
