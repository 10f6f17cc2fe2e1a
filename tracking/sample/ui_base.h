#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace Engine::UI {
class Canvas;
}

namespace FenraStudio::FenraTrackingSystem::Sample {

// Base of the sample's three screens: a screen is shown and hidden by activating the object of
// the canvas that holds it (the screen's own object when no canvas is set).
class UIBase : public Engine::Component {
 public:
  // Scene value: the canvas that holds the screen.
  Engine::WeakRef<Engine::UI::Canvas> _canvas;

  Engine::UI::Canvas* Canvas() const;
  // Whether the canvas's object is active itself.
  bool IsVisible() const;
  void IsVisible(bool visible);
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
