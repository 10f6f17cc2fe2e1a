#pragma once

#include "engine/object.h"

#include <string>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Canvas;
}
}  // namespace Engine

namespace Fenra {

// One tutorial step of the overlay. Its id is also the key of its shown mark: a saved int, 1 once
// the step has been put on screen.
struct TutorialStep {
  std::string id;
  // The screen parts raised above the dark overlay while the step shows.
  std::vector<Engine::WeakRef<Engine::UI::Canvas>> canvas;
  // The names of the screen parts (TutorialPart) raised with canvas, looked up each time the
  // step shows or hides, so a part built after the step list was read is raised too.
  std::vector<std::string> raises;
  // The step's pointer and caption; whether it is active is whether the step is showing.
  Engine::WeakRef<Engine::Node> objects;
  // A tap on the dark overlay closes the step.
  bool canCloseWithBlackArea = false;
  // With canCloseWithBlackArea, shows the tap-to-continue hint.
  bool showTapButton = true;
  // The English caption, also its translation key; a "*" in it stands for the answer at
  // answerIndex of the first Main level (-1: none).
  std::string text;
  int answerIndex = -1;
  // Where the caption's centre sits, in reference pixels above the screen's centre (the tap hint
  // goes just below it).
  float captionY = kDefaultCaptionY;

  static constexpr float kDefaultCaptionY = 740;

  // The shown mark is set.
  bool HasShow() const;
  // Sets the shown mark.
  void SetShow() const;
};

}  // namespace Fenra
