#pragma once

#include "engine/component.h"
#include "engine/object.h"

#include <string>
#include <string_view>

namespace Engine {
class Node;
namespace UI {
class Canvas;
}
}  // namespace Engine

namespace Fenra {

// The names under which screens offer their parts to the tutorial steps (the "raises" lists of
// tables/tutorial_steps.json).
namespace TutorialPartIds {
inline constexpr std::string_view MainModeButton = "MainModeButton";
inline constexpr std::string_view RankWidget = "RankWidget";
inline constexpr std::string_view LeaderboardTab = "LeaderboardTab";
inline constexpr std::string_view AnswerSamples = "AnswerSamples";
inline constexpr std::string_view WordButtons = "WordButtons";
inline constexpr std::string_view HintsGroup = "HintsGroup";
}  // namespace TutorialPartIds

// Marks a screen part that tutorial steps raise above the overlay, under a name the step table
// uses. The part gets a canvas of its own that draws at the raised order while a step about it
// shows, and a raycaster so it stays pressable over the dark layer. Parts register themselves when
// they are created and drop out when destroyed, so a screen may mark its parts before or after the
// overlay exists; the overlay looks the names up each time a step shows or hides.
class TutorialPart final : public Engine::Component {
 public:
  TutorialPart();
  ~TutorialPart() override;

  // The name the step table refers to.
  std::string partId;
  // The part's own canvas, raised while a step about it shows.
  Engine::WeakRef<Engine::UI::Canvas> canvas;

  // Marks the node as the part partId: adds its canvas (kept when it has one) and a raycaster.
  // Null (logged) without a node or a name.
  static TutorialPart* Mark(Engine::Node* part, std::string_view partId);
  // The first part registered under that name whose canvas still lives, or null.
  static TutorialPart* Find(std::string_view partId);
};

}  // namespace Fenra
