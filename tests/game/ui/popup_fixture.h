/*
 * Shared fixture for popup tests that swaps in its own preferences store, unloads the wallet and
 * creates a button manager for back-key actions. Teardown undoes the swap, so one test's state
 * does not reach the next.
 */
#pragma once

#include "engine/prefs_store.h"
#include "engine/ui/rect_transform.h"
#include "game/data/wallet.h"
#include "game/ui/button_manager.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <algorithm>

namespace UITestSupport {

// A popup on the UI fixture: an in-memory store, an empty wallet and the back-key stack.
class PopupCanvasTest : public UITestSupport::UIFixture {
 protected:
  PopupCanvasTest() {
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    Fenra::Database::Wallet::Wallet::Unload();
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<Fenra::Events::ButtonManager>();
  }
  ~PopupCanvasTest() override {
    Fenra::Database::Wallet::Wallet::Unload();
    // Must run before store_ is destroyed with the members, or the current store would point at a
    // dead object.
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  // Builds the action from the popup and method and looks for an equal one anywhere in the stack,
  // not just on top.
  template <class T>
  bool Pushed(T* popup, void (T::*method)()) const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return std::count(actions.begin(), actions.end(), Fenra::Events::BackAction::Of(popup, method)) > 0;
  }
  Engine::Vector2 CenterOf(Engine::Node* root, const char* path) const {
    return Engine::UI::RectTransform::Of(root->Find(path))->WorldRect().Center();
  }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  Fenra::Events::ButtonManager* buttons_ = nullptr;
};

}  // namespace UITestSupport
