#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/pointer_event_data.h"

#include <functional>
#include <string>

namespace Engine {
class Host;
class Node;
}  // namespace Engine

namespace Engine::UI {
class Text;
}

// The small kit the simulated SDKs draw their placeholders with (the ad screen, the consent
// forms): engine UI nodes, so the window draws them and a headless script can tap them.
namespace Platform::PlaceholderUi {

// A button that runs its action when clicked.
class ClickAction final : public Engine::Component, public Engine::UI::IPointerClickHandler {
 public:
  explicit ClickAction(std::function<void()> action) : action_(std::move(action)) {}
  void HandlePointerClick(const Engine::UI::PointerEventData& data) override;

 private:
  std::function<void()> action_;
};

// A label that takes no taps itself, centred in its rectangle, which sits `offset` from the
// anchor point of its parent.
Engine::UI::Text* AddLabel(Engine::Node* parent, std::string name, std::string text, Engine::Vector2 point,
                           Engine::Vector2 offset, Engine::Vector2 size, float fontSize);

// A new top-level node on the host, kept across scene loads, whose canvas (with its raycaster)
// sorts at that order.
Engine::Node* AddTopLevelCanvas(Engine::Host& host, std::string name, int sortingOrder);

// Off at once (no more taps, nothing drawn), gone at the end of the frame.
void Discard(Engine::Host& host, Engine::Node* node);

}  // namespace Platform::PlaceholderUi
