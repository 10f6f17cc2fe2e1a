/*
 * Builds the popup's node tree and wires its parts into the CompleteAnimation component that later
 * plays them. The nesting carries the animation: the face node lies in the fading panel, and the
 * picture and speech bubble hang under the face node, so they scale along with it. The picture has
 * no sprite and the line no text until Show sets them.
 */
#include "game/modes/complete_animation_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/modes/complete_animation.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"

namespace Fenra::GameMode {

using namespace Fenra::Prefab;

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
  // Ends at the zero scale from which popIn starts, so the popup can be shown again after a hide.
  Fenra::UI::Animation::UIAnimation* shrink =
      AddScaleAnimation(face, {1, 1, 1}, {0, 0, 1}, 0.25f, Engine::Tweening::Ease::InBack);
  auto* faceElement = face->AddComponent<Fenra::UI::UIElement>();
  faceElement->SetShowAnimations({popIn});
  faceElement->SetHideAnimations({shrink});
  reaction->faceAnimation = faceElement;

  Engine::Node* picture = face->AddChild("Picture");
  Stretch(picture);
  auto* image = picture->AddComponent<Engine::UI::Image>();
  image->SetColor(kUntinted);
  image->SetRaycastTarget(false);
  reaction->characterImage = image;

  Engine::Node* bubble =
      AddPlainImage(face, "SpeechBubble", {0, -390}, {880, 230}, kSpeechBubble, "sprites/reactions/speech_bubble.png");
  reaction->infoText = AddLabelChild(bubble, "Line", "", 60, kTextOnLight);

  // Only the face and the panel are switched off; the root, which carries the component, is left
  // active.
  face->SetActive(false);
  panel->SetActive(false);
  // After a failed load the lists are still empty, so each Show ends at its log for a missing
  // line.
  reaction->LoadTable(tablePath);
  return reaction;
}

CompleteAnimation* BuildCompleteAnimationCanvas(Engine::Host& host) {
  return BuildCompleteAnimation(BuildRootCanvas(host, "CompleteAnimationCanvas", 80));
}

}  // namespace Fenra::GameMode
