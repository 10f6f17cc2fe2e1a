/*
 * Builds the three popup canvases one after another under the same parent and hands back their
 * pointers, or an all-null set when there is no parent to attach them to.
 */
#include "game/popups/popups_prefab.h"

#include "game/popups/connection_failed_canvas_prefab.h"
#include "game/popups/loading_canvas_prefab.h"
#include "game/popups/quit_game_canvas_prefab.h"
#include "game/util/guard.h"

namespace Fenra {

PopupParts BuildPopups(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildPopups", "the parent is missing", PopupParts{});
  PopupParts parts;
  parts.connectionFailed = BuildConnectionFailedCanvas(parent);
  parts.loading = BuildLoadingCanvas(parent);
  parts.quitGame = BuildQuitGameCanvas(parent);
  return parts;
}

}  // namespace Fenra
