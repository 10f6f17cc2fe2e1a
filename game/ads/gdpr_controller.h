#pragma once

#include <functional>
#include <string_view>

namespace FenraStudio::FenraLibs::Gdpr::Scripts {

// Shows the standalone region consent panel to a player who has not passed it yet.
class GdprController {
 public:
  // Saved 1 once the player has passed the panel or needs none; 0 or absent: ask.
  static constexpr std::string_view KeyGdprControl = "Gdpr_Control";

  // A player who has passed the panel goes on at once: `onContinueClicked` (may be empty) runs
  // before this returns. Anyone else gets the panel, which asks where the player is and runs the
  // action once when it closes. Without a scene to build the panel in, the action runs at once.
  static void ControlAndShowGdprPanel(std::function<void()> onContinueClicked);

  // Whether the player has passed the panel (any saved value but 0).
  static bool Passed();
  // Saves the panel as passed, to disk.
  static void SavePassed();
};

}  // namespace FenraStudio::FenraLibs::Gdpr::Scripts
