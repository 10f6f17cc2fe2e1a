#include "game/tutorial/tutorial_manager_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/prefab/popup_prefab.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/base/button.h"
#include "game/ui/ui_element.h"

namespace Fenra {

TutorialManager* BuildTutorialManager(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildTutorialManager", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild("TutorialManager");
  ScreenPrefab::Stretch(root);
  // Below the popups, above every screen; a step's canvases are raised above it by their own
  // sorting orders.
  auto* canvas = root->AddComponent<Engine::UI::Canvas>();
  canvas->SetSortingOrder(90);
  canvas->SetOverrideSorting(true);
  root->AddComponent<Engine::UI::GraphicRaycaster>();
  auto* tutorial = root->AddComponent<TutorialManager>();
  const Engine::WeakRef<TutorialManager> target(tutorial);

  Engine::Node* black = root->AddChild("BlackScreen");
  ScreenPrefab::Stretch(black);
  black->AddComponent<Engine::UI::GraphicRaycaster>();
  black->AddComponent<Engine::UI::Image>()->SetColor({0, 0, 0, 0.7f});
  auto* mask = black->AddComponent<UI::Base::Button>();
  mask->playSoundOnClick = false;
  mask->AddClickListener([target] {
    if (TutorialManager* self = target.Get()) self->OnClickBlackMask();
  });
  tutorial->blackScreen = black->AddComponent<UI::UIElement>();

  Engine::Node* tap = root->AddChild("TapToContinue");
  Engine::UI::RectTransform::Of(tap)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {800, 120});
  ScreenPrefab::AddLabel(tap, "Tap to continue", 40, ScreenPrefab::kLabel);
  tutorial->tapToContinue = tap;

  Engine::Node* skip = root->AddChild("SkipButton");
  Engine::UI::RectTransform::Of(skip)->Set({1, 1}, {1, 1}, {1, 1}, {-40, -80}, {260, 110});
  auto* face = skip->AddComponent<Engine::UI::Image>();
  face->SetColor(ScreenPrefab::kSecondary);
  face->SetSprite(ScreenPrefab::kRoundedSprite);
  auto* skipButton = skip->AddComponent<UI::Base::Button>();
  Engine::Node* label = skip->AddChild("Label");
  ScreenPrefab::Stretch(label);
  UI::Base::Button::ButtonState look;
  look.text = ScreenPrefab::AddLabel(label, "Skip", 50, ScreenPrefab::kLabel);
  skipButton->SetStates({look});
  skipButton->AddClickListener([target] {
    if (TutorialManager* self = target.Get()) self->OnClickSkipTutorial();
  });
  tutorial->skipButton = skip;

  black->SetActive(false);
  tap->SetActive(false);
  skip->SetActive(false);
  return tutorial;
}

}  // namespace Fenra
