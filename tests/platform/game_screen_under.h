#pragma once

#include "engine/component.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace PlatformTests {

// Counts the clicks that reach its node.
class ClickCounter final : public Engine::Component, public Engine::UI::IPointerClickHandler {
 public:
  void HandlePointerClick(const Engine::UI::PointerEventData& /*data*/) override { ++clicks; }
  int clicks = 0;
};

// The game's own screen under the simulated SDKs' placeholders: a canvas of the highest order the
// game uses, with a screen-filling button; its click counter.
inline ClickCounter* AddGameScreen(Engine::Host& host) {
  Engine::Node* canvas = host.CreateNode("GameCanvas");
  canvas->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(200);
  canvas->AddComponent<Engine::UI::GraphicRaycaster>();
  Engine::UI::RectTransform::Of(canvas);
  Engine::Node* button = canvas->AddChild("GameButton");
  Engine::UI::RectTransform::Of(button)->StretchToParent();
  button->AddComponent<Engine::UI::Image>();
  return button->AddComponent<ClickCounter>();
}

}  // namespace PlatformTests
