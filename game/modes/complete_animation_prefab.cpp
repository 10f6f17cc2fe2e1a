#include "game/modes/complete_animation_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/complete_animation.h"
#include "game/ui/prefab/widget_prefab_kit.h"
#include "game/ui/ui_element.h"

namespace Fenra::GameMode {

using namespace Main::WidgetPrefabKit;

CompleteAnimation* BuildCompleteAnimation(Engine::Node* parent, std::string_view tablePath) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildCompleteAnimation", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild("CompleteAnimation");
  Stretch(root);
  auto* reaction = root->AddComponent<CompleteAnimation>();

  Engine::Node* panel = root->AddChild("Panel");
  Stretch(panel);
  reaction->uiElement = MakeFadingElement(panel, 0.2f, 1.0f);

  Engine::Node* face = panel->AddChild("Character");
  Centered(face, {0, 180}, {560, 560});
  Fenra::UI::Animation::UIAnimation* popIn =
      AddScaleAnimation(face, {0, 0, 1}, {1, 1, 1}, 0.35f, Engine::Tweening::Ease::OutBack);
  Fenra::UI::Animation::UIAnimation* shrink =
      AddScaleAnimation(face, {1, 1, 1}, {0, 0, 1}, 0.25f, Engine::Tweening::Ease::InBack);
  auto* faceElement = face->AddComponent<Fenra::UI::UIElement>();
  faceElement->SetShowAnimations({popIn});
  faceElement->SetHideAnimations({shrink});
  reaction->faceAnimation = faceElement;

  Engine::Node* picture = face->AddChild("Picture");
  Stretch(picture);
  auto* image = picture->AddComponent<Engine::UI::Image>();
  image->SetColor({1, 1, 1, 1});
  image->SetRaycastTarget(false);
  reaction->characterImage = image;

  Engine::Node* bubble = AddImage(face, "SpeechBubble", {0, -390}, {880, 230}, {1, 1, 1, 0.95f},
                                  "sprites/reactions/speech_bubble.png");
  bubble->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  reaction->infoText = AddLabel(bubble, "Line", "", 60, {0.16f, 0.17f, 0.24f, 1});

  face->SetActive(false);
  panel->SetActive(false);
  reaction->LoadTable(tablePath);
  return reaction;
}

}  // namespace Fenra::GameMode
