#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/play_canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {
class Text;
}

namespace Fenra::GameMode::ZazirAvEzi {

class LevelResource;
class WordButton;

// The question screen of a wheel category: the category title, the question and three answer
// buttons in random order. One press answers: a right answer scores 10 points, a wrong one shows
// the right answer and scores 0; either way the question ends as a success (Success, never Fail)
// with the record's stats replaced by one "Point" stat.
class PlayCanvas : public Fenra::GameMode::PlayCanvas {
 public:
  static constexpr int kRightPoints = 10;
  // Real milliseconds after the wrong look, and after the right answer's look.
  static constexpr double kWrongRevealMs = 500;

  // Scene references (prefab set-up).
  std::vector<Engine::WeakRef<WordButton>> wordButtons;
  Engine::WeakRef<Engine::UI::Text> questionText;
  Engine::WeakRef<Engine::UI::Text> groupIDText;

  // The base show (not waited for); the buttons locked; the question, the answers in their order
  // and the category title written; the buttons made to take presses, bound to OnSelectWord; the
  // sliding sound. Without readable content the buttons stay locked (logged).
  Engine::Task<void> StartShow() override;
  // The buttons take presses (unless an answer was already taken), the base completion, the banner.
  void CompleteShow() override;
  // The banner hidden, then onClickBack.
  void OnClickBack() override;
  // The banner hidden, then the base Success.
  void Success() override;
  // onFailed with the record; no step of the mode calls it.
  void Fail() override;

  // The answer of the pressed button (fire and forget); only the first one of a question counts.
  void OnSelectWord(WordButton* button);
  // The record's stats become [{"Point", 10}], then Success.
  void PlaySuccessAnimation();
  // The record's stats become [{"Point", 0}], then Success.
  void Failed();
  // Success at once, the record's stats untouched.
  void FakeSuccess();
  // canClick of every word button.
  void CanClickButtons(bool canClick);

  // The question content; null when the level has none readable.
  std::shared_ptr<const LevelResource> Content() const;
  // An answer of the shown question has been taken.
  bool AnswerTaken() const { return answerTaken_; }

 protected:
  std::shared_ptr<Fenra::GameMode::LevelResource> LoadLevelResource(::Enums::GameMode::GameMode gameMode,
                                                                     const std::string& groupID,
                                                                     int levelIndex) const override;

 private:
  Engine::Task<void> RunAnswer(Engine::WeakRef<WordButton> button);
  // Replaces the record's stats by one "Point" stat of the count.
  void SetPoint(int points);
  // The category the shown question belongs to (the controller's playing group).
  std::string PlayingGroup() const;

  bool answerTaken_ = false;
  bool answering_ = false;
};

}  // namespace Fenra::GameMode::ZazirAvEzi
