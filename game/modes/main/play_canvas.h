#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/core/sound_type.h"
#include "game/data/enums.h"
#include "game/modes/main/play_canvas_user_answer.h"
#include "game/modes/play_canvas.h"
#include "game/ui/animation/ui_animation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::UI {
class Text;
}
namespace Fenra {
class ItemModule;
}
namespace Fenra::UI {
class UIElement;
}
namespace Fenra::GameMode {
class HintButton;
}

namespace Fenra::GameMode::Main {

class AnswerSample;
class DoublePointModule;
class ExtraMoveHintAnimation;
class LevelResource;
class PointAnimation;
class SelectionResultSample;
class WordButton;

// The Main play screen: the question, the hidden answer cards (the answers rated above 0, best
// first) and one word button per answer rated 0 or more. Every pick takes a move and scores
// Perfect (the best card still hidden, +100), Good (another card, +25) or Wrong (no card, -10);
// the level ends when the picks reach the moves or every card is found, is graded A to E and
// reports its stats. It also runs the four boosters, the first-level tutorial steps and the
// level's analytics events.
//
// The class spans several files by concern: the level's flow here (play_canvas.cpp), the scoring
// and grade rules in PlayCanvasRules (play_canvas_rules.h), the boosters in
// play_canvas_boosters.cpp and the tutorial script in play_canvas_tutorial.cpp.
//
// From the start of the level end every button of the screen is off (back, words, boosters). The
// sequences of a level (its set-up, picks, boosters and end) are work of that level: once the
// mode changes state or a new level is set (GameModeCanvas::EndWork) they stop at their next step,
// so a level that was left is never reported and never touches the level after it. The set-up
// runs under the handle its show took when it started, so work ended during the show stops it too.
//
// A level's popularity (its "Point" stat) is added to the wallet's pending PopularityPoint amount
// here, in Success, before the controller shows the level-end screen; that screen must not add it
// again (see kAddsPendingPopularity).
class PlayCanvas : public Fenra::GameMode::PlayCanvas {
 public:
  // Success puts the level's "Point" stat into the pending popularity; the level-end screen skips
  // its own addition while this holds.
  static constexpr bool kAddsPendingPopularity = true;
  // Adds points to the wallet's pending PopularityPoint amount (nothing for 0 or less).
  static void AddPendingPopularity(int points);

  // Scene references (prefab set-up).
  Engine::WeakRef<Engine::UI::Text> questionText;
  Engine::WeakRef<Engine::UI::Text> pointText;
  std::vector<Engine::WeakRef<AnswerSample>> answerSamples;
  std::vector<Engine::WeakRef<SelectionResultSample>> selectionResultSamples;
  std::vector<Engine::WeakRef<WordButton>> wordButtons;
  std::vector<Engine::WeakRef<Fenra::GameMode::HintButton>> hintButtons;
  Engine::WeakRef<Fenra::UI::UIElement> hintsGroup;
  Engine::WeakRef<Fenra::UI::UIElement> blueFrame;
  Engine::WeakRef<Fenra::UI::UIElement> redFrame;
  Engine::WeakRef<Fenra::UI::UIElement> greenFrame;
  Engine::WeakRef<Fenra::UI::UIElement> goldFrame;
  Engine::WeakRef<Fenra::UI::UIElement> goodChoiceElement;
  Engine::WeakRef<Fenra::UI::UIElement> perfectChoiceElement;
  Engine::WeakRef<Fenra::UI::UIElement> wrongChoiceElement;
  Engine::WeakRef<Fenra::UI::UIElement> blackMask;
  Engine::WeakRef<PointAnimation> pointAnimation;
  Engine::WeakRef<DoublePointModule> doublePointModule;
  Engine::WeakRef<ExtraMoveHintAnimation> extraMoveHintAnimation;
  Engine::WeakRef<Fenra::UI::UIElement> doublePointUse;
  Engine::WeakRef<Fenra::UI::UIElement> doublePointIcon;
  Engine::WeakRef<Fenra::ItemModule> popularityPointModule;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> rivaZezEruverezurShowAnimation;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> pointTextScaleAnimation;

  // The end animation of the level for a grade (0 A to 4 E), awaited by the level end. Set by
  // whoever builds the scene; empty: the level end goes on without one (logged).
  std::function<Engine::Task<void>(int condition)> showEndAnimation;
  // Whether the race the player takes part in is being played now (a Perfect pick then plays the
  // race cue). Empty: there is no race, and no cue.
  std::function<bool()> racePlaying;

  // True from the start of the level end until the next level's words are laid out.
  bool hasComplete = false;
  // The picks in order.
  std::vector<UserAnswer> userAnswers;

  // The level's score; the setter stores max(value, 0) and writes it into pointText.
  int Point() const { return point_; }
  void SetPoint(int value);
  // The content as Main content (null without readable content).
  std::shared_ptr<const LevelResource> Content() const;
  // True from the moment a pick is accepted until its sequence has finished, the work it was
  // accepted under has ended, or the next showing starts setting its level up (Initialize).
  bool PickRunning() const { return runningPick_.has_value() && !runningPick_->work.Ended(); }

  Engine::Task<void> StartShow() override;
  void CompleteShow() override;
  // Words, buttons, boosters, offers and the tutorial opening; started by CompleteShow, as work of
  // the show (ShowWork): nothing of it runs once that work has ended.
  Engine::Task<void> Initialize();
  // One pick of the button's word; runs on by itself. Ignored while the level ends and while
  // another pick runs.
  void OnSelectWord(WordButton* wordButton);
  // The level end; runs on when started (a second one does nothing). Every button of the screen
  // is off from its start.
  Engine::Task<void> PlaySuccessAnimation();
  // Writes the stats ("Condition", "Perfect", "Point"), adds the pending popularity, then the base.
  void Success() override;
  void Fail() override;
  void FakeSuccess() { Success(); }
  // The tutorial's skip: the level end, as work of this screen.
  void SkipTutorial();
  // Leaves the level (hides the banner, withdraws the tutorial's skip, then the base); ignored,
  // logged, once the level end has started.
  void OnClickBack() override;

  // The grade: 0 A, 1 B, 2 C, 3 D, 4 E (PlayCanvasRules::Grade of the content and the picks).
  int GetCompleteCondition() const;
  // The best card still hidden (active, no result yet), or null.
  AnswerSample* NextAnswer() const;
  // The first active card whose word is the word, or null.
  AnswerSample* GetAnswer(const std::string& word) const;
  // Wrong without a card, Perfect on NextAnswer, Good otherwise.
  WordButtonState GetWordState(const std::string& word, const AnswerSample* answerSample) const;
  void SelectNextAnswer();
  void UpdateSelectionResultsBubbles();
  // The frame and banner looks of a pick's result (None: back to the plain blue frame).
  Engine::Task<void> PlayAnswerAnimation(AnswerState answerState);
  // Sets canClick on every button below the screen (booster buttons among them) and every word
  // button. Once the level end has started they stay off.
  void CanClickButtons(bool canClick);

  // Boosters (play_canvas_boosters.cpp).
  Engine::Task<void> UseHintRemove();
  Engine::Task<void> UseHintDouble();
  Engine::Task<void> UseHintExtraMove();
  Engine::Task<void> UseHintFifty();
  bool CanUseHint(ItemType type) const;
  void UpdateHintButtons();
  void HideHintButttons();
  // The first word button, in screen order, that is Active, active in the scene, a decoy (rate 0)
  // and clickable; or null.
  WordButton* GetWrongWordButton() const;

 private:
  class PickGuard;
  // The pick accepted last: its number and the work it was accepted under.
  struct RunningPick {
    std::uint64_t number;
    Work work;
  };

  // Level flow (play_canvas.cpp).
  // The sequence of the pick of that number (see RunningPick).
  Engine::Task<void> Pick(Engine::WeakRef<WordButton> button, std::uint64_t number);
  // The reveal of a Perfect or Good pick on its card, up to the points' flight; and the looks and
  // flight of a Wrong pick. Both stop early when the level's work has ended.
  Engine::Task<void> RevealCorrectPick(Work work, Engine::WeakRef<WordButton> button, Engine::WeakRef<AnswerSample> target,
                                       AnswerState result, bool doubled);
  Engine::Task<void> ShowWrongPick(Work work, Engine::WeakRef<WordButton> button);
  // Shows again the word buttons a fifty-fifty hid (a removed decoy stays away), waiting for the last.
  Engine::Task<void> ShowWordButtonsAgain();
  // Shows (or hides) the buttons all at once, waiting only for the last one.
  Engine::Task<void> ShowOrHideWordButtons(std::vector<Engine::WeakRef<WordButton>> buttons, bool show);
  int LevelIndex() const;
  int ActiveCardCount() const;
  static void PlaySound(SoundType type);

  // Boosters (play_canvas_boosters.cpp).
  // Connects each booster button's use to its operation and its charge to CanUseHint.
  void BindHintButtons();
  void OnUseHint(ItemType type);
  // The level index from which the booster is offered (remote configuration, else its default).
  static int BoosterAppearLevel(ItemType booster);

  // Tutorial script (play_canvas_tutorial.cpp).
  // The opening once the words work: the skip offered, steps 1 and 2 each shown until hidden, step
  // 3 left showing, then the booster step introduced on this level.
  Engine::Task<void> PlayOpeningTutorial(Work work);
  // Hides the steps the next pick closes (3, 6, 8), each waited for.
  static Engine::Task<void> HidePickTutorials();
  // After a correct pick's first reveal step: step 4, else step 7, shown until hidden.
  static Engine::Task<void> ShowCorrectPickTutorial();
  // Before a wrong pick's looks: step 9, shown until hidden.
  static Engine::Task<void> ShowWrongPickTutorial();
  // When the buttons work again after a pick: step 5 until hidden; then step 6, else step 8 (left
  // showing), else steps 10 and 11 each until hidden.
  static Engine::Task<void> ShowAfterPickTutorial(Work work);
  // After a wrong pick that did not end the level, from the extra move's appear level on.
  void ShowExtraMoveTutorial() const;
  // The skip ends the level it was offered on; once that level is over or left it must not end a
  // later one.
  static void WithdrawTutorialSkip();

  int point_ = 0;
  // Cleared by the pick's own guard only, never by an older pick's.
  std::optional<RunningPick> runningPick_;
  std::uint64_t picks_ = 0;
};

}  // namespace Fenra::GameMode::Main
