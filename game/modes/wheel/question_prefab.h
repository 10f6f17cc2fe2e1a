#pragma once

namespace Engine {
class Node;
}

namespace Fenra::GameMode::ZazirAvEzi {

class PlayCanvas;
class SuccessCanvas;
class FailCanvas;
class WordButton;

// The builders of the wheel's question screens, for the mode frame (ScreenBuilder of mode_prefab.h):
// each adds its screen component to the given node "Screen" and builds what the screen shows under
// it, laid out on the 1080 by 1920 portrait canvas. Null (logged) without a node.

// The question: back button, category title, a two-line question panel (up to 110 characters) and
// three answer buttons "WordButton0".."WordButton2" wide enough for answers of 26 characters.
PlayCanvas* BuildQuestionPlayCanvas(Engine::Node* screen);
// The result: the points panel (SuccessPopularityModule) over the level-end background.
SuccessCanvas* BuildQuestionSuccessCanvas(Engine::Node* screen);
// The placeholder fail screen with its demo label.
FailCanvas* BuildQuestionFailCanvas(Engine::Node* screen);

// One answer button "name" centred on the parent at the offset, with its three looks.
WordButton* BuildQuestionWordButton(Engine::Node* parent, const char* name, float offsetY);

}  // namespace Fenra::GameMode::ZazirAvEzi
