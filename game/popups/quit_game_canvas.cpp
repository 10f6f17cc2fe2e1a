#include "game/popups/quit_game_canvas.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/core/game_manager.h"
#include "game/ui/prefab/popup_prefab.h"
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
  if (element->IsActive()) return;
  StartTask(ShowAndListen(element));
}

Engine::Task<void> QuitGameCanvas::ShowAndListen(Engine::WeakRef<UI::UIElement> element) {
  Engine::Task<void> shown = element->Show();
  co_await shown;
  // Runs as this component's work, so the canvas is alive here; the element may not be.
  if (!element) co_return;
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &QuitGameCanvas::Hide));
  }
}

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

constexpr Engine::Color kQuit{0.86f, 0.29f, 0.27f, 1};

}  // namespace

QuitGameCanvas* BuildQuitGameCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildQuitGameCanvas", "the parent is missing");
    return nullptr;
  }
  ScreenPrefab::PopupShell shell = ScreenPrefab::BuildPopupShell(parent, "QuitGameCanvas", 100, "Quit the game?", {880, 600});
  auto* quitCanvas = shell.root->AddComponent<QuitGameCanvas>();
  quitCanvas->uiElement = shell.element;

  const Engine::WeakRef<QuitGameCanvas> target(quitCanvas);
  UI::Base::Button* quit = ScreenPrefab::AddPanelButton(shell.panel, "QuitButton", "Quit", kQuit, {-210, 64});
  quit->AddClickListener([target] {
    if (QuitGameCanvas* self = target.Get()) self->OnClickQuit();
  });
  UI::Base::Button* cancel =
      ScreenPrefab::AddPanelButton(shell.panel, "CancelButton", "Cancel", ScreenPrefab::kPrimary, {210, 64});
  cancel->AddClickListener([target] {
    if (QuitGameCanvas* self = target.Get()) self->OnClickCancel();
  });

  shell.popup->SetActive(false);
  return quitCanvas;
}

}  // namespace Fenra
