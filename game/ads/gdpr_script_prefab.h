#pragma once

namespace Engine {
class Host;
class Node;
namespace UI {
class Text;
}
}  // namespace Engine
namespace Fenra::UI::Base {
class Button;
}

namespace FenraStudio::FenraLibs::Gdpr::Scripts {

class GdprScript;

// The parts of the standalone region consent panel.
struct GdprPanel {
  // The top-level canvas "FenraGdpr" (above every screen of the game), carrying the script;
  // inactive until the panel shows.
  Engine::Node* root = nullptr;
  GdprScript* script = nullptr;
  // On the white panel "FenraGdpr/Panel": the header, the sentence with the links, and the accept
  // button with its caption.
  Engine::UI::Text* header = nullptr;
  Engine::UI::Text* description = nullptr;
  Fenra::UI::Base::Button* acceptButton = nullptr;
  Engine::UI::Text* acceptLabel = nullptr;
};

// The panel over a full-screen dim that catches every press around it; the accept button calls
// the script's AcceptAndContinue. The labels start empty: the script fills them.
GdprPanel BuildGdprPanel(Engine::Host& host);

}  // namespace FenraStudio::FenraLibs::Gdpr::Scripts
