#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace Engine::UI {
class Text;
}
namespace Fenra::UI::Base {
class Button;
}

namespace FenraStudio::FenraLibs::GDPR {

// The game's own privacy panel for players in a US state with privacy rules of its own: a header,
// the sentence with the terms and privacy links, the do-not-sell switch and an accept button that
// closes it. Its texts follow the device's language, not the game's. The consent manager opens
// and closes it; accepting records nothing.
class CustomGdpr : public Engine::Component {
 public:
  Engine::WeakRef<Engine::UI::Text> headerText;
  Engine::WeakRef<Engine::UI::Text> descriptionText;
  Engine::WeakRef<Engine::UI::Text> acceptText;
  Engine::WeakRef<Engine::UI::Text> consentText;
  Engine::WeakRef<Fenra::UI::Base::Button> acceptButton;

  // Fills the four labels for the device language, then shows the panel.
  void Open();
  void Close();

 protected:
  void Start() override;
};

}  // namespace FenraStudio::FenraLibs::GDPR
