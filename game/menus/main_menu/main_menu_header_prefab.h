#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class ProfileModule;
class RankModule;

// The parts of the main menu's header.
struct MainMenuHeaderParts {
  ProfileModule* profileModule = nullptr;
  RankModule* rankModule = nullptr;
};

// The header row under the coin and popularity counters, either side of the ticket counter: on
// the left the player's card "ProfileModule" (its "Avatar", the rank badge "Avatar/Badge" and the
// user name "Username"; a tap opens the profile), on the right the rank bar "RankModule" (the
// rank's name "RankName", the current badge "Badge" and the next one "NextBadge" either side of the
// bar "Slider" with its fill "Slider/Fill" and "points/max" label "Slider/Points"; the badge pulses
// while a rank reward waits; a tap opens the ranks popup). The rank bar is the tutorial's
// "RankWidget". Both empty (logged) without a canvas.
MainMenuHeaderParts BuildMainMenuHeader(Engine::Node* canvas);

}  // namespace Fenra
