/*
 * Reads and switches a screen's visibility through one node lookup, so the getter and the setter
 * act on the same object.
 */
#include "tracking/sample/ui_base.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

namespace {

// The canvas's node wins; it need not be the screen's own.
Engine::Node* ScreenObject(const UIBase& screen) {
  if (const Engine::UI::Canvas* canvas = screen.Canvas()) return canvas->GetNode();
  return screen.GetNode();
}

}  // namespace

Engine::UI::Canvas* UIBase::Canvas() const { return _canvas.Get(); }

bool UIBase::IsVisible() const {
  const Engine::Node* node = ScreenObject(*this);
  return node != nullptr && node->ActiveSelf();
}

void UIBase::IsVisible(bool visible) {
  if (Engine::Node* node = ScreenObject(*this)) node->SetActive(visible);
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
