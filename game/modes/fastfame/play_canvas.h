#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/fastfame/level_resource.h"
#include "game/modes/play_canvas.h"

#include <string>
#include <vector>

namespace Engine::UI {
class Text;
}
namespace Fenra::UI {
class UIElement;
}
namespace Fenra::GameMode {
class LevelResource;
}

namespace Fenra::GameMode::FastFame {

class AnswerSample;
class ContinueModule;
class QuitModule;
class SelectionResultSample;
class WordButton;

// The FastFame run screen. A run walks through the steps of one level: each step deals its right
// word and its decoys onto the word buttons and takes one pick. A right pick uncovers the step's
// row and moves on (the last one wins the run); a wrong pick loses it, unless a streak is at stake
// and the player takes the continue offer, which lets the same step be picked again. Both endings
// write the run's stats into its record and report success, so the result screen shows either.
// The quit control (and the back key during a run) asks first; a confirmed quit stores the record
// with no points, resets the streak and reports the failure.
//
// Nothing is indexed past its list: a level with more steps than rows plays its extra steps
// without a row or mark, and a step with fewer words than buttons leaves the extra buttons hidden
// and inert. While a panel shows, the word buttons do not react.
class PlayCanvas : public Fenra::GameMode::PlayCanvas {
 public:
  // One step of a level: its right word and the decoys dealt with it.
  using Step = LevelStep;
  // A level's content as the run screen plays it.
  struct Content {
    std::string question;
    std::vector<Step> steps;
  };

  // The content of a level from its authored form ({"question": ..., "steps": [{"correctAnswer":
  // ..., "wrongAnswers": [...]}, ...]}); fields of the wrong kind read as empty. Empty without a
  // resource.
  static Content ReadSteps(const Fenra::GameMode::LevelResource* resource);
  // The score multiplier of a streak level (1, 2, 3, 5, then 7).
  static int StreakMultiplier(int level);
  // The words of a step in dealing order before the shuffle: the decoys in content order, then the
  // right word; when there are more words than buttons, decoys are dropped from the end, never the
  // right word.
  static std::vector<std::string> StepWords(const Step& step, std::size_t buttons);

  // Scene references (prefab set-up).
  Engine::WeakRef<Engine::UI::Text> questionText;
  Engine::WeakRef<Engine::UI::Text> multiplierText;
  Engine::WeakRef<Fenra::UI::UIElement> wordsElement;
  std::vector<Engine::WeakRef<WordButton>> wordButtons;
  std::vector<Engine::WeakRef<AnswerSample>> answerSamples;
  std::vector<Engine::WeakRef<SelectionResultSample>> selectionResultSamples;
  Engine::WeakRef<ContinueModule> continueModule;
  Engine::WeakRef<QuitModule> quitModule;

  // Every word picked in this screen's life, in order.
  std::vector<std::string> userAnswers;
  bool showContinue = false;
  int stepIndex = 0;

  const Content& PlayedContent() const { return content_; }
  // A pick is under way (from the press until the next deal, the offer's answer or the ending).
  bool PickRunning() const { return pickRunning_; }
  // The run has ended (won, lost or quit) and takes no more picks.
  bool RunEnded() const { return runEnded_; }

  Engine::Task<void> StartShow() override;
  void CompleteShow() override;
  void CompleteHide() override;

  // One pick (runs as a task of its own); ignored while another runs or after the run ended.
  void OnSelectWord(WordButton* wordButton);
  // The next step, or the won ending after the last.
  Engine::Task<void> NextStep();
  // The won ending: "Point" = the streak's multiplier x 10, "ShowContinue"; then Success.
  void PlaySuccessAnimation();
  // The lost ending: "Point" 0, "ShowContinue"; then the base Success (the result screen shows it).
  void Failed();
  void FakeSuccess() { Success(); }
  // The word buttons' clickability; while a panel shows they stay off until it closes.
  void CanClickButtons(bool status);
  // The quit confirmation; the screen's quit button and, during a run, the back key.
  void ShowQuitModule();

  void Success() override;
  // The quit ending: "Point" 0, Completed, the streak back to 0, then the base Fail.
  void Fail() override;
  void OnClickBack() override;

 private:
  const Step* CurrentStep() const;
  AnswerSample* AnswerAt(int index) const;
  SelectionResultSample* MarkAt(int index) const;
  void DealWords(int step);
  void ApplyClickability();
  void WriteStats(int point, bool withShowContinue);
  void EndRun();
  void PushBackKey();
  void RemoveBackKey();
  void OnBackKey();
  void ClosePanels();
  bool PanelShowing() const;
  bool Stopped(const Work& work) const { return work.Ended() || runEnded_; }
  Engine::Task<void> Pick(Engine::WeakRef<WordButton> button);
  Engine::Task<void> RunQuitModule();

  Content content_;
  bool pickRunning_ = false;
  bool runEnded_ = false;
  bool buttonsWanted_ = false;
  int panelsOpen_ = 0;
  std::size_t dealt_ = 0;
  bool backKeyPushed_ = false;
};

}  // namespace Fenra::GameMode::FastFame
