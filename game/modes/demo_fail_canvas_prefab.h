#pragma once

namespace Engine {
class Node;
}

namespace Fenra::GameMode {

class DemoFailCanvas;

// The placeholder fail screen's looks on its screen node: a dark backdrop and the centred label
// "DemoText", which becomes the screen's demoText.
void LayOutDemoFailCanvas(Engine::Node* screen, DemoFailCanvas* canvas);

}  // namespace Fenra::GameMode
