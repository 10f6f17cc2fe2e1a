/*
 * Lays out the placeholder fail screen on a node and canvas the caller has already made; neither
 * pointer is checked. The label starts empty because the canvas writes its text after each show.
 */
#include "game/modes/demo_fail_canvas_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/modes/demo_fail_canvas.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"

namespace Fenra::GameMode {

void LayOutDemoFailCanvas(Engine::Node* screen, DemoFailCanvas* canvas) {
  screen->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kScreenDark);
  Engine::Node* label = Prefab::AddCenteredNode(screen, "DemoText", {0, 0}, {900, 200});
  canvas->demoText = Prefab::AddPlainLabel(label, "", 72, Prefab::kTextOnDark);
}

}  // namespace Fenra::GameMode
