/*
 * Assembles the overlay's node tree and wires it to the TutorialManager on its root. The dark
 * layer, tap hint and skip button are built as children, handed to the manager through its fields,
 * and their clicks are forwarded to its handlers. What a click does, and when each child shows, is
 * decided by the manager.
 */
#include "game/tutorial/tutorial_manager_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"

namespace Fenra {

TutorialManager* BuildTutorialManager(Engine::Node* parent) {
  // Refused before any node is created, so a failed call leaves nothing behind in the scene.
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildTutorialManager", "the parent is missing");
    return nullptr;
  }
  // A step's canvases are raised above it by their own sorting orders.
  Engine::Node* root = Prefab::AddLayerCanvas(parent, "TutorialManager", kTutorialOverlaySortingOrder);
  auto* tutorial = root->AddComponent<TutorialManager>();
  // The click handlers capture this weak reference, so a click after the overlay is destroyed does
  // nothing.
  const Engine::WeakRef<TutorialManager> target(tutorial);

  Engine::Node* black = root->AddChild("BlackScreen");
  Prefab::Stretch(black);
  black->AddComponent<Engine::UI::GraphicRaycaster>();
  black->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kTutorialDim);
  auto* mask = black->AddComponent<UI::Base::Button>();
  mask->playSoundOnClick = false;
  mask->AddClickListener([target] {
    if (TutorialManager* self = target.Get()) self->OnClickBlackMask();
  });
  tutorial->blackScreen = black->AddComponent<UI::UIElement>();

  Engine::Node* tap = root->AddChild("TapToContinue");
  Engine::UI::RectTransform::Of(tap)->AnchorAt(Engine::UI::RectTransform::kBottomCenter, {0, 200}, {800, 120});
  Prefab::AddLabel(tap, "Tap to continue", 40, Prefab::kTextOnDark);
  tutorial->tapToContinue = tap;

  Engine::Node* skip = root->AddChild("SkipButton");
  // Negative offsets go inward from the top right corner, while the hint's positive 200 goes up
  // from the bottom edge.
  Engine::UI::RectTransform::Of(skip)->AnchorAt(Engine::UI::RectTransform::kTopRight, {-40, -80}, {260, 110});
  UI::Base::Button* skipButton = Prefab::MakeCaptionedButton(skip, Prefab::kSecondaryButton, "Skip", 50);
  // The skip's own hiding plays the click; the button's would make it two.
  skipButton->playSoundOnClick = false;
  skipButton->AddClickListener([target] {
    if (TutorialManager* self = target.Get()) self->OnClickSkipTutorial();
  });
  tutorial->skipButton = skip;

  // Only the children are switched off; the root carrying the manager is left as it is.
  black->SetActive(false);
  tap->SetActive(false);
  skip->SetActive(false);
  return tutorial;
}

}  // namespace Fenra
