/*
 * Draws one avatar button from its record and shows its focus. Initialize comes first, since it
 * stores the record that the profile popup reads back through onSelect; Focus can then be called
 * at any time.
 */
#include "game/menus/profile/avatar_button.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/resource_manager.h"
#include "game/ui/animation/tween_target.h"

#include <optional>
#include <string>

namespace Fenra {

namespace TweenTarget = Fenra::UI::Animation::TweenTarget;
using Engine::UI::RectTransform;

void AvatarButton::Initialize(const Classes::AvatarData& data) {
  avatarData = data;
  // The record is already stored at this point, so the popup can still read isHidden and leave the
  // button out of the grid.
  if (data.isHidden) {
    GetNode()->SetActive(false);
    return;
  }
  if (Engine::UI::Image* image = avatarImage.Get()) {
    if (const ResourceManager* resources = ResourceManager::Instance()) {
      const std::optional<std::string> sprite = resources->GetAvatarSelectionSprite(std::to_string(data.avatarIndex));
      if (sprite) image->SetSprite(*sprite);
    }
    image->SetMaterialFloat(lockedMaterial, data.isLocked ? 1.0f : 0.0f);
  }
  if (Engine::Node* mark = rewardedIcon.Get()) mark->SetActive(data.isLocked);
}

void AvatarButton::OnClick() {
  if (onSelect) onSelect(this);
}

void AvatarButton::Focus(bool status) {
  focused_ = status;
  if (Engine::Node* mark = selectedIcon.Get()) mark->SetActive(status);
  // The tween runs on after this call, so it reaches the transform through a weak reference.
  const Engine::WeakRef<RectTransform> rect(RectTransform::Of(GetNode()));
  const float scale = status ? kFocusedScale : 1.0f;
  focusTween_.Kill();
  // Starts from the current scale: a button losing focus halfway, at 1.1, shrinks from 1.1 to 1
  // without a jump.
  focusTween_ =
      Engine::Tweening::To(TweenTarget::Getter(rect, &RectTransform::LocalScale),
                           TweenTarget::Setter(rect, &RectTransform::SetLocalScale), Engine::Vector3{scale, scale, scale},
                           kFocusSeconds);
  focusTween_.SetLink(rect.Get());
}

}  // namespace Fenra
