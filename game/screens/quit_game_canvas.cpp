/*
 * Builds the quit prompt out of nodes and runs its opening and closing. Show starts a task that
 * waits for the popup's element to appear and then registers Hide with the back key; Hide takes
 * that action off again and starts the element's own hide. Quitting itself is left to the
 * GameManager. BuildQuitGameCanvas sets uiElement, which Show and Hide both need, and leaves the
 * popup switched off.
 */
#include "game/screens/quit_game_canvas.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"

#include <string>
#include <utility>
#include <vector>

namespace Fenra {

void QuitGameCanvas::Show() {
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "QuitGameCanvas.Show", "the popup element is missing");
    return;
  }
  // An element that is already active is left alone, so asking again starts no second show and
  // registers no second back action.
  if (element->IsActive()) return;
  StartTask(ShowAndListen(element));
}

// The element is taken as a weak reference because the wait can outlast it; a plain pointer could
// not be checked afterwards.
Engine::Task<void> QuitGameCanvas::ShowAndListen(Engine::WeakRef<UI::UIElement> element) {
  Engine::Task<void> shown = element->Show();
  co_await shown;
  // Runs as this component's work, so the canvas is alive here; the element may not be.
  if (!element) co_return;
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &QuitGameCanvas::Hide));
  }
}

// The back action goes first, ahead of the element check, so it is removed even when the element
// is missing. It is built from the same object and method as the one added after the show.
void QuitGameCanvas::Hide() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &QuitGameCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "QuitGameCanvas.Hide", "the popup element is missing");
    return;
  }
  StartTask(element->Hide());
}

void QuitGameCanvas::OnClickQuit() {
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "QuitGameCanvas.OnClickQuit", "there is no game manager");
    return;
  }
  game->QuitGame();
}

namespace {

using Engine::Color;
using Engine::Vector2;

constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kPanel{1, 1, 1, 1};
constexpr Color kTitle{0.16f, 0.17f, 0.22f, 1};
constexpr Color kQuit{0.86f, 0.29f, 0.27f, 1};
constexpr Color kCancel{0.29f, 0.49f, 0.86f, 1};
constexpr Color kLabel{1, 1, 1, 1};

Engine::UI::RectTransform* Stretch(Engine::Node* node) {
  Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(node);
  rect->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return rect;
}

Engine::UI::Text* AddLabel(Engine::Node* node, std::string text, float fontSize, Color color) {
  auto* label = node->AddComponent<Engine::UI::Text>(std::move(text));
  label->SetFontSize(fontSize);
  label->SetColor(color);
  // The caption takes no presses itself, so they reach the button image behind it.
  label->SetRaycastTarget(false);
  return label;
}

UI::Base::Button* AddButton(Engine::Node* panel, const char* name, const char* caption, Color color, float x) {
  Engine::Node* node = panel->AddChild(name);
  // Measured from the middle of the panel's bottom edge. At x -210 and 210 with a width of 360,
  // the buttons span -390 to -30 and 30 to 390: 60 between them and 50 to each side of the 880
  // wide panel.
  Engine::UI::RectTransform::Of(node)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 64}, {360, 150});
  node->AddComponent<Engine::UI::Image>()->SetColor(color);
  auto* button = node->AddComponent<UI::Base::Button>();
  Engine::Node* labelNode = node->AddChild("Label");
  Stretch(labelNode);
  UI::Base::Button::ButtonState look;
  look.state = Enums::UI::State::Active;
  look.text = AddLabel(labelNode, caption, 60, kLabel);
  button->SetStates({look});
  return button;
}

}  // namespace

QuitGameCanvas* BuildQuitGameCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildQuitGameCanvas", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild("QuitGameCanvas");
  Stretch(root);
  auto* canvas = root->AddComponent<Engine::UI::Canvas>();
  canvas->SetSortingOrder(100);
  canvas->SetOverrideSorting(true);
  root->AddComponent<Engine::UI::GraphicRaycaster>();
  // The component sits on the root, and only the Popup child is switched off below, so Show can be
  // called while the popup is hidden.
  auto* quitCanvas = root->AddComponent<QuitGameCanvas>();

  Engine::Node* popup = root->AddChild("Popup");
  Stretch(popup);
  popup->AddComponent<Engine::UI::GraphicRaycaster>();
  auto* element = popup->AddComponent<UI::UIElement>();
  quitCanvas->uiElement = element;

  // Catches every press around the panel while the popup is open.
  Engine::Node* dim = popup->AddChild("Dim");
  Stretch(dim);
  dim->AddComponent<Engine::UI::Image>()->SetColor(kDim);

  Engine::Node* panel = popup->AddChild("Panel");
  Engine::UI::RectTransform::Of(panel)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 600});
  panel->AddComponent<Engine::UI::Image>()->SetColor(kPanel);

  Engine::Node* title = panel->AddChild("Title");
  Engine::UI::RectTransform::Of(title)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -70}, {780, 220});
  AddLabel(title, "Quit the game?", 72, kTitle);

  // Both listeners capture this weak reference by value, so a press that comes after the canvas is
  // gone does nothing.
  const Engine::WeakRef<QuitGameCanvas> target(quitCanvas);
  UI::Base::Button* quit = AddButton(panel, "QuitButton", "Quit", kQuit, -210);
  quit->AddClickListener([target] {
    if (QuitGameCanvas* self = target.Get()) self->OnClickQuit();
  });
  UI::Base::Button* cancel = AddButton(panel, "CancelButton", "Cancel", kCancel, 210);
  cancel->AddClickListener([target] {
    if (QuitGameCanvas* self = target.Get()) self->OnClickCancel();
  });

  // Switched off last, once the whole popup is built. Show returns at once for an active element,
  // so the popup has to start out hidden.
  popup->SetActive(false);
  return quitCanvas;
}

}  // namespace Fenra
