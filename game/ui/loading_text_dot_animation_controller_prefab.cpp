/*
 * Builds the splash canvas node with the dots controller and gives it one text component per
 * caption; the order of the captions is the order in which they light up.
 */
#include "game/ui/loading_text_dot_animation_controller_prefab.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/ui/loading_text_dot_animation_controller.h"

namespace Fenra {

LoadingTextDotAnimationController* BuildLoadingDots(Engine::Host& host) {
  Engine::Node* dots = host.CreateNode("SplashCanvas")->AddChild("LoadingDots");
  auto* controller = dots->AddComponent<LoadingTextDotAnimationController>();
  for (const char* text : {".", "..", "..."}) {
    controller->_loadingDotTexts.push_back(dots->AddChild(text)->AddComponent<Engine::UI::Text>(text));
  }
  return controller;
}

}  // namespace Fenra
