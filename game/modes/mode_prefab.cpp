/*
 * Builds the common frame of a game mode: a root node with the controller and four screens, each
 * on its own canvas. BuildModeFrame checks the definition before it creates a node, builds all the
 * parts, and links them only once none is missing. The caller gets either a complete frame or an
 * empty one.
 */
#include "game/modes/mode_prefab.h"

#include "engine/host.h"
#include "engine/node.h"
#include "game/modes/fail_canvas.h"
#include "game/modes/game_mode.h"
#include "game/modes/initial_canvas.h"
#include "game/modes/play_canvas.h"
#include "game/modes/success_canvas.h"
#include "game/ui/prefab/layout.h"
#include "game/util/guard.h"

namespace Fenra::GameMode {
namespace {

constexpr const char* kOperation = "BuildModeFrame";

// One inactive canvas of the mode and its screen node: the builder's screen, or the plain base
// screen without a builder.
template <class Screen>
Screen* AddScreen(Engine::Node* root, const char* name, int sortingOrder, const ScreenBuilder<Screen>& build,
                  Engine::Node*& canvas) {
  canvas = Prefab::AddLayerCanvas(root, name, sortingOrder);
  // Switched off before the screen is built, so the builder adds its components under an inactive
  // canvas.
  canvas->SetActive(false);
  Engine::Node* screen = canvas->AddChild("Screen");
  Prefab::Stretch(screen);
  return build ? build(screen) : screen->AddComponent<Screen>();
}

}  // namespace

ModeFrame BuildModeFrame(Engine::Node* parent, const ModeDefinition& definition) {
  if (parent == nullptr) return Guard::Fail(kOperation, "the parent is missing", ModeFrame{});
  if (!definition.controller) {
    return Guard::Fail(kOperation, definition.nodeName + ": no controller factory was given", ModeFrame{});
  }
  // Only the controller and the play screen are mandatory; an empty entry, success or fail builder
  // falls back to the base screen in AddScreen.
  if (!definition.play) {
    return Guard::Fail(kOperation, definition.nodeName + ": no play screen builder was given", ModeFrame{});
  }

  ModeFrame frame;
  frame.root = parent->AddChild(definition.nodeName);
  Prefab::Stretch(frame.root);
  frame.controller = definition.controller(frame.root);
  // The factory may return null; that is reported further down with the other missing parts.
  if (frame.controller != nullptr) frame.controller->gameMode = definition.gameMode;
  frame.initial = AddScreen(frame.root, "InitialCanvas", kScreenSortingOrder, definition.initial, frame.initialCanvas);
  frame.play = AddScreen(frame.root, "PlayCanvas", kScreenSortingOrder, definition.play, frame.playCanvas);
  frame.success =
      AddScreen(frame.root, "SuccessCanvas", kResultSortingOrder, definition.success, frame.successCanvas);
  frame.fail = AddScreen(frame.root, "FailCanvas", kResultSortingOrder, definition.fail, frame.failCanvas);

  // Names the first missing part in build order: if both the play and the fail builder gave null,
  // only the play screen is mentioned.
  const char* missing = frame.controller == nullptr ? "the controller factory gave no controller"
                        : frame.initial == nullptr  ? "the entry screen builder gave no screen"
                        : frame.play == nullptr     ? "the play screen builder gave no screen"
                        : frame.success == nullptr  ? "the success screen builder gave no screen"
                        : frame.fail == nullptr     ? "the fail screen builder gave no screen"
                                                    : nullptr;
  if (missing != nullptr) {
    // The canvases hang under the root, so destroying it removes everything built so far, and the
    // pointers in frame must not be returned.
    Engine::Destroy(frame.root);
    return Guard::Fail(kOperation, definition.nodeName + ": " + missing, ModeFrame{});
  }

  // Linking waits until after the check, so the controller and screens can be used here without
  // null tests.
  frame.initial->SetParentCanvas(frame.initialCanvas);
  frame.play->SetParentCanvas(frame.playCanvas);
  frame.success->SetParentCanvas(frame.successCanvas);
  frame.fail->SetParentCanvas(frame.failCanvas);
  frame.controller->initialCanvas = frame.initial;
  frame.controller->playCanvas = frame.play;
  frame.controller->successCanvas = frame.success;
  frame.controller->failCanvas = frame.fail;
  return frame;
}

}  // namespace Fenra::GameMode
