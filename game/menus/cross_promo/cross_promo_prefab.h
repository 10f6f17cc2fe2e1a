#pragma once

namespace Engine {
class Host;
}

namespace Fenra::CrossPromo {

class CrossPromoController;
class CrossPromoScript;

struct CrossPromoParts {
  CrossPromoController* controller = nullptr;
  CrossPromoScript* panel = nullptr;
};

// The controller on a top-level node "CrossPromoController" (kept across scene loads once it
// starts), and the panel: a top canvas "CrossPromoCanvas", built inactive, holding the script and
// its body "Body" (hidden until an entry shows) with a dim, the panel "Body/Panel", its title and
// the entry's name ("Panel/TitleText", "Panel/NameText"), the video's picture ("Panel/Video", with
// the player) and the store button ("Panel/PlayButton", its caption "Label"). The game's own flow
// never enables it.
CrossPromoParts BuildCrossPromo(Engine::Host& host);

}  // namespace Fenra::CrossPromo
