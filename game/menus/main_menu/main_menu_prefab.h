#pragma once

namespace Engine {
class Host;
}

namespace Fenra {

class MainMenuCanvas;

// The main menu: a canvas "MainMenu" whose component stays active while its child "MenuCanvas"
// (what shows and hides) holds the background, the title, the coin and popularity counters and
// the Main mode button "MainModeButton" with the caption "Play".
MainMenuCanvas* BuildMainMenu(Engine::Host& host);

}  // namespace Fenra
