#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class TutorialManager;

// The overlay's canvas draws above every screen and below the popups; the parts a step raises
// draw above the overlay.
inline constexpr int kTutorialOverlaySortingOrder = 90;
inline constexpr int kTutorialRaisedSortingOrder = 95;

// Builds the tutorial overlay under the parent: a top canvas "TutorialManager" holding the
// (inactive) dark layer "BlackScreen" (a tap on it is OnClickBlackMask), the hidden tap hint
// "TapToContinue" and the hidden skip button "SkipButton". The steps' own objects and canvases
// are bound by the screens they belong to. Null (logged) without a parent.
TutorialManager* BuildTutorialManager(Engine::Node* parent);

}  // namespace Fenra
