#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace Engine::UI {
class Canvas;
}

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

// A screen of the demo: shown by activating its canvas's object and hidden by deactivating it,
// without animation.
class DemoUIBase : public Engine::Component {
 public:
  // Scene data.
  Engine::WeakRef<Engine::UI::Canvas> _canvas;

  Engine::UI::Canvas* Canvas() const;
  // Whether the canvas's object is active itself (false without a canvas).
  bool IsVisible() const;
  void SetIsVisible(bool visible);
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
