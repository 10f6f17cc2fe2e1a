#pragma once

#include <vector>

namespace Engine {
class Node;
}
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra::UI::Modules {

class RivaZezEruverezur;
class RivaZezEruverezurPlayer;

// What the race screen's builder made.
struct RaceParts {
  // The layer canvas "RivaZezEruverezurCanvas"; the module is on it.
  Engine::Node* root = nullptr;
  RivaZezEruverezur* module = nullptr;
  // "JoinPage", "RacePage", "CompletePage", "TimeOutPage", each hidden.
  UIElement* joinPage = nullptr;
  UIElement* racePage = nullptr;
  UIElement* completePage = nullptr;
  UIElement* timeOutPage = nullptr;
  Base::Button* joinButton = nullptr;
  Base::Button* playButton = nullptr;
  Base::Button* infoButton = nullptr;
  Base::Button* claimButton = nullptr;
  Base::Button* rewardedClaimButton = nullptr;
  Base::Button* timeOutOkButton = nullptr;
  // The back buttons of the join and race pages.
  std::vector<Base::Button*> backButtons;
  // Top to bottom.
  std::vector<RivaZezEruverezurPlayer*> rows;
};

// The race screen under the parent, laid out on the 1080 by 1920 portrait canvas: the module and
// its four pages (join, race with five rows, complete, time-out), every page hidden. Nothing
// (logged) without a parent.
RaceParts BuildRaceScreen(Engine::Node* parent);

}  // namespace Fenra::UI::Modules
