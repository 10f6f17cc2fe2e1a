/*
 * Ties a mode screen's visibility to a separate canvas node and lets its running sequences notice
 * when they are stale. Each work handle keeps the counter value it was made with, and ending work
 * only raises the counter, so old handles stop matching without being tracked.
 */
#include "game/modes/game_mode_canvas.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/modes/game_mode.h"

namespace Fenra::GameMode {

bool GameModeCanvas::Work::Ended() const {
  const GameModeCanvas* canvas = canvas_.Get();
  return canvas == nullptr || canvas->showing_ != showing_;
}

GameMode* GameModeCanvas::GameModeManager() const {
  for (const Engine::Node* node = GetNode(); node != nullptr; node = node->Parent()) {
    if (auto* manager = node->GetComponent<GameMode>()) return manager;
  }
  return nullptr;
}

Engine::Task<void> GameModeCanvas::StartShow() {
  // Copied before the base show is awaited: if 4 is stored here and EndWork raises the counter to
  // 5 during the animation, ShowWork has already ended when the completion runs.
  shownUnder_ = showing_;
  Engine::Task<void> shown = Fenra::UI::UIElement::StartShow();
  co_await shown;
}

Engine::Task<void> GameModeCanvas::ForceShow() {
  shownUnder_ = showing_;
  Engine::Task<void> shown = Fenra::UI::UIElement::ForceShow();
  co_await shown;
}

bool GameModeCanvas::IsActive() const {
  const Engine::Node* canvas = parentCanvas_.Get();
  if (canvas == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "GameModeCanvas.IsActive", "the parent canvas is missing");
    return false;
  }
  return canvas->ActiveInHierarchy();
}

void GameModeCanvas::SetActive(bool status) {
  Engine::Node* canvas = parentCanvas_.Get();
  if (canvas == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "GameModeCanvas.SetActive", "the parent canvas is missing");
    return;
  }
  canvas->SetActive(status);
}

}  // namespace Fenra::GameMode
