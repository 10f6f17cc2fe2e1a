#include "game/menus/rating/rate_us_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/rating/rate_us_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"

#include <string>

namespace Fenra {

RateUsCanvas* BuildRateUsCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildRateUsCanvas", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell =
      Prefab::BuildPopupShell(parent, "RateUsCanvas", 120, "Do you enjoy Tallyquest?", {900, 760});
  auto* prompt = shell.root->AddComponent<RateUsCanvas>();
  prompt->uiElement = shell.element;

  Engine::Node* stars = Prefab::AddCenteredNode(shell.panel, "Stars", {0, 20}, {800, 150});
  for (int i = 0; i < 5; ++i) {
    Engine::Node* star = stars->AddChild("Star" + std::to_string(i + 1));
    Engine::UI::RectTransform::Of(star)->AnchorAt(Engine::UI::RectTransform::kMiddleLeft,
                                                  {10.0f + 160.0f * static_cast<float>(i), 0}, {140, 140});
    star->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kStarEmpty);
    Engine::Node* fill = Prefab::AddCoverImage(star, "Fill", Prefab::kStarFill);
    fill->SetActive(false);
    prompt->starFills.push_back(fill);
  }

  const Engine::WeakRef<RateUsCanvas> target(prompt);
  UI::Base::Button* later =
      Prefab::AddPanelButton(shell.panel, "LaterButton", "Later", Prefab::kSecondaryButton, {0, 64});
  later->AddClickListener([target] {
    if (RateUsCanvas* self = target.Get()) self->Hide();
  });
  later->GetNode()->SetActive(false);
  prompt->laterButton = later->GetNode();
  shell.popup->SetActive(false);
  return prompt;
}

}  // namespace Fenra
