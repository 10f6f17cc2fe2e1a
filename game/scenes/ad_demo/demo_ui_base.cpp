/*
 * Reads and sets a demo screen's visibility through the active flag of its canvas's node, keeping
 * no flag of its own. Without a canvas the query answers false, while the setter reports a failure
 * and changes nothing.
 */
#include "game/scenes/ad_demo/demo_ui_base.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "game/util/guard.h"

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

Engine::UI::Canvas* DemoUIBase::Canvas() const { return _canvas.Get(); }

bool DemoUIBase::IsVisible() const {
  const Engine::UI::Canvas* canvas = Canvas();
  return canvas != nullptr && canvas->GetNode()->ActiveSelf();
}

void DemoUIBase::SetIsVisible(bool visible) {
  Engine::UI::Canvas* canvas = Canvas();
  if (canvas == nullptr) return Fenra::Guard::Fail("DemoUIBase.IsVisible", "the screen has no canvas");
  canvas->GetNode()->SetActive(visible);
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
