/*
 * Sends a back press to the newest registered action, or to the quit prompt when none is
 * registered and the game is in its Main state. Update polls the key and calls OnClickBackButton,
 * which first checks the count of held blocks. Each BackKeyBlock that holds stands for one unit of
 * that count and gives it back once.
 */
#include "game/ui/button_manager.h"

#include "engine/host.h"
#include "engine/input.h"
#include "engine/log.h"
#include "game/core/game_manager.h"
#include "game/util/saturating.h"

#include <algorithm>

namespace Fenra::Events {

ButtonManager::BackKeyBlock::BackKeyBlock(BackKeyBlock&& other) noexcept
    : manager_(other.manager_), holds_(other.holds_) {
  // The hold moves over without touching the count; if both blocks kept it, one BlockBackKey would
  // be released twice.
  other.holds_ = false;
}

ButtonManager::BackKeyBlock& ButtonManager::BackKeyBlock::operator=(BackKeyBlock&& other) noexcept {
  if (this != &other) {
    // The current hold is returned first, or its unit would stay counted and the key would remain
    // off. The self-check above keeps a block from releasing its own hold.
    Release();
    manager_ = other.manager_;
    holds_ = other.holds_;
    other.holds_ = false;
  }
  return *this;
}

void ButtonManager::BackKeyBlock::Release() {
  if (!holds_) return;
  // Cleared first, so a later Release, including the destructor's, does nothing.
  holds_ = false;
  if (ButtonManager* manager = manager_.Get()) {
    if (manager->backKeyBlocks_ > 0) --manager->backKeyBlocks_;
  }
}

ButtonManager::BackKeyBlock ButtonManager::BlockBackKey() {
  backKeyBlocks_ = Saturating::Add(backKeyBlocks_, 1);
  return BackKeyBlock(this);
}

void ButtonManager::AddEventToBackButton(BackAction action) { onBackButtonPressActions.push_back(std::move(action)); }

void ButtonManager::RemoveEventToBackButton(const BackAction& action) {
  // The search runs from the oldest entry: removing A from A, B, A leaves B, A.
  auto it = std::find(onBackButtonPressActions.begin(), onBackButtonPressActions.end(), action);
  if (it != onBackButtonPressActions.end()) onBackButtonPressActions.erase(it);
}

void ButtonManager::ClearBackButtonAllActions() { onBackButtonPressActions.clear(); }

void ButtonManager::OnClickBackButton() {
  if (!canClickBack()) return;
  if (!onBackButtonPressActions.empty()) {
    // A copy: the action usually removes itself from the list while it runs.
    const BackAction last = onBackButtonPressActions.back();
    last();
    return;
  }
  const GameManager* game = GameManager::Instance();
  if (game == nullptr || game->GameState() != ::GameState::Main) return;
  if (!openQuitPrompt) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "ButtonManager.OnClickBackButton", "there is no quit prompt");
    return;
  }
  openQuitPrompt();
}

void ButtonManager::Update() {
  if (!Engine::Input::GetKeyDown(Engine::Key::Escape)) return;
  // An unset backKeyHeld counts as not held.
  if (backKeyHeld && backKeyHeld()) return;
  OnClickBackButton();
}

}  // namespace Fenra::Events
