#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class TutorialManager;

// Builds the tutorial overlay under the parent: a top canvas "TutorialManager" holding the
// (inactive) dark layer "BlackScreen" (a tap on it is OnClickBlackMask), the hidden tap hint
// "TapToContinue" and the hidden skip button "SkipButton". The steps' own objects and canvases
// are bound by the screens they belong to. Null (logged) without a parent.
TutorialManager* BuildTutorialManager(Engine::Node* parent);

}  // namespace Fenra
