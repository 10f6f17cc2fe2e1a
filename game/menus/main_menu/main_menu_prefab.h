#pragma once

namespace Engine {
class Host;
}

namespace Fenra {

class MainMenuCanvas;

// The main menu: a canvas "MainMenu" whose component stays active while its child "MenuCanvas"
// (what shows and hides) holds the background, the title, the coin, popularity and ticket counters
// with the header's "ProfileModule" and "RankModule" either side of the tickets, the
// mode buttons "MainModeButton" (captioned with the next Main level), "FastFameModeButton" and
// "WheelModeButton" (each with its cover "Locked" and the unlock level in "Locked/Requirement"),
// and their idle loop, and the race entry button "RivaZezEruverezurButton" (hidden until the arrival
// shows it).
MainMenuCanvas* BuildMainMenu(Engine::Host& host);

}  // namespace Fenra
