/*
 * Assembles the rating prompt in code: the shell first, then the RateUsCanvas component on its
 * root, then the stars and buttons that the component refers to. Both buttons and the popup are
 * switched off once wired, so the prompt stays out of sight until Show is called.
 */
#include "game/menus/rating/rate_us_canvas_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/rating/rate_us_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra {

RateUsCanvas* BuildRateUsCanvas(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildRateUsCanvas", "the parent is missing", nullptr);
  Prefab::PopupShell shell =
      Prefab::BuildPopupShell(parent, "RateUsCanvas", 120, "Do you enjoy Tallyquest?", {900, 760});
  auto* prompt = shell.root->AddComponent<RateUsCanvas>();
  prompt->uiElement = shell.element;
  // The click listeners capture this weak reference, so a press after the component is destroyed
  // does nothing.
  const Engine::WeakRef<RateUsCanvas> target(prompt);

  Engine::Node* stars = Prefab::AddCenteredNode(shell.panel, "Stars", {0, 20}, {800, 150});
  for (int i = 0; i < 5; ++i) {
    Engine::Node* star = stars->AddChild("Star" + std::to_string(i + 1));
    // A step of 160 for stars 140 wide leaves 20 between neighbours; the five x positions are 10,
    // 170, 330, 490 and 650.
    Engine::UI::RectTransform::Of(star)->AnchorAt(Engine::UI::RectTransform::kMiddleLeft,
                                                  {10.0f + 160.0f * static_cast<float>(i), 0}, {140, 140});
    star->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kStarEmpty);
    // The captured i is a position from 0, as SetStarCount expects: "Star3" passes 2, which makes
    // selectedStar 3.
    star->AddComponent<UI::Base::Button>()->AddClickListener([target, i] {
      if (RateUsCanvas* self = target.Get()) self->SetStarCount(i);
    });
    Engine::Node* fill = Prefab::AddCoverImage(star, "Fill", Prefab::kStarFill);
    fill->SetActive(false);
    // The order matters, since SetStarCount lights stars by their position in this list. Only the
    // fill is listed, so an unlit star keeps its empty image and can still be pressed.
    prompt->stars.push_back(fill);
  }

  UI::Base::Button* later =
      Prefab::AddPanelButton(shell.panel, "LaterButton", "Later", Prefab::kSecondaryButton, {-210, 64});
  later->AddClickListener([target] {
    if (RateUsCanvas* self = target.Get()) self->OnClickLater();
  });
  prompt->laterButton = Prefab::MakeFadingElement(later->GetNode());
  later->GetNode()->SetActive(false);

  UI::Base::Button* submit =
      Prefab::AddPanelButton(shell.panel, "SubmitButton", "Submit", Prefab::kPrimaryButton, {210, 64});
  submit->AddClickListener([target] {
    if (RateUsCanvas* self = target.Get()) self->OnClickSubmit();
  });
  prompt->submitButton = Prefab::MakeFadingElement(submit->GetNode());
  submit->GetNode()->SetActive(false);
  // Only the popup goes inactive; the component sits on the root above it and is not switched off
  // with it.
  shell.popup->SetActive(false);
  return prompt;
}

}  // namespace Fenra
