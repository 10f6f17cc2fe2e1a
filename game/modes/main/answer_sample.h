#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"
#include "game/ui/animation/ui_animation.h"

#include <string>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::Main {

// One answer card of the Main play screen: hidden until its pick, then revealed in three steps
// (result face with rate, result face, result face with rate), one flip sound per step. The
// highlight marks the card the player should find next.
class AnswerSample : public Engine::Component {
 public:
  // Changes only in Init and PlayStep1.
  AnswerState answerState = AnswerState::None;
  std::string word;
  int rate = 0;
  // The card's rank, from 1.
  int number = 0;

  // Scene references (prefab set-up).
  std::vector<Engine::WeakRef<Engine::UI::Text>> wordTexts;
  std::vector<Engine::WeakRef<Engine::UI::Text>> numberTexts;
  std::vector<Engine::WeakRef<Engine::UI::Text>> rateTexts;
  Engine::WeakRef<Fenra::UI::UIElement> initialElement;
  Engine::WeakRef<Fenra::UI::UIElement> step1Element;
  Engine::WeakRef<Fenra::UI::UIElement> step2Element;
  Engine::WeakRef<Fenra::UI::UIElement> step3Element;
  Engine::WeakRef<Engine::UI::Image> step1Image;
  Engine::WeakRef<Engine::UI::Image> step2Image;
  Engine::WeakRef<Engine::UI::Image> step3Image;
  // Sprite resource paths of the result faces.
  std::string good;
  std::string perfect;
  std::string goodWithRate;
  std::string perfectWithRate;
  Engine::WeakRef<Engine::Node> selectedObject;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> selectedAnimation;

  // Resets the card to its hidden face (at once) and writes word, rank and rate into its labels;
  // completes at once.
  Engine::Task<void> Init(std::string newWord, int newRate, int newNumber);
  // Highlight on (the animation is started unless it plays already), resp. off.
  void Select();
  void DeSelect();
  // The first reveal step: stores the result, drops the highlight, picks the result sprites
  // (Good or Perfect), turns the hidden face away and waits for the first face to show.
  Engine::Task<void> PlayStep1(AnswerState to);
  Engine::Task<void> PlayStep2();
  Engine::Task<void> PlayStep3();

 private:
  // Flip sound, hide `from` without waiting, show `to` and wait.
  Engine::Task<void> Flip(Engine::WeakRef<Fenra::UI::UIElement> from, Engine::WeakRef<Fenra::UI::UIElement> to);
  void StopSelectedAnimation();
};

}  // namespace Fenra::GameMode::Main
