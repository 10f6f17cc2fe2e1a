#pragma once

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/tutorial/tutorial_step.h"
#include "engine/singleton_behaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Node;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The tutorial overlay: one-time steps shown over the game's screens on a dark full-screen layer,
// with the parts of the screen a step is about raised above it. Every step shows at most once per
// installation; its id names the saved int that records it (1 = shown). One instance.
//
// The steps' ids, flags, captions and the names of the parts they raise come from the table
// stepsTablePath ({"steps": [{"id", "canCloseWithBlackArea", "showTapButton", "captionY", "raises",
// "text", "answerIndex", "translatedTexts"}, ...]} or the bare list, read and checked when the
// overlay starts). Screens mark the parts the table names (TutorialPart), or bind a step's raised
// canvases and objects by id (FindStep). Without the table the steps set by code are kept.
class TutorialManager final : public SingletonBehaviour<TutorialManager, SingleInstanceRule::FirstWins> {
 public:
  static TutorialManager* Instance() { return instance; }

  // How many steps from the start of the list the skip marks as shown.
  static constexpr int kSkippedSteps = 12;
  // The caption panels of the steps without objects of their own, and the gap to the tap hint
  // under them.
  static constexpr Engine::Vector2 kCaptionSize{960, 170};
  static constexpr float kTapHintGap = 8;
  static constexpr float kTapHintHeight = 56;

  // Prefab set-up.
  Engine::WeakRef<UI::UIElement> blackScreen;
  Engine::WeakRef<Engine::Node> tapToContinue;
  Engine::WeakRef<Engine::Node> skipButton;
  std::string stepsTablePath = "tables/tutorial_steps.json";

  // Every step, in table order.
  std::vector<TutorialStep> tutorialSteps;
  // The id of the step shown last.
  std::string activeTutorial;
  // True from the moment a tutorial step is shown until that step has been hidden; the back key
  // is ignored meanwhile.
  bool tutorialActive = false;

  // Raised after a step has been put on screen, and after a showing step has been hidden.
  Engine::Event<> onShowTutorial;
  Engine::Event<> onHideTutorial;
  // Run when the player presses the skip button, after the skip has done its own work. Set by the
  // code that offers the skip.
  std::function<void()> onClickSkipTutorial;

  // Reads the step table: the steps take the table's order, ids, flags and part names and keep the
  // canvases and objects already bound to their ids. Checked as it is read, each finding logged:
  // unknown fields and fields of the wrong kind (ignored), rows without an id (skipped), a second
  // step of one id (dropped), captions missing in English or in any of the seven languages, and a
  // list shorter than the skip. A step that has no objects bound gets its caption: a
  // label under the overlay (inactive until the step shows) holding the step's text, which its
  // TutorialText (with the step's answerIndex) translates and fills in each time the step shows.
  // False (logged) when the table is missing or unreadable; the steps are then left as they are.
  bool LoadSteps();
  // The first step with that id (exact text), or null.
  TutorialStep* FindStep(const std::string& id);

  // The step has not been shown yet (its saved int is absent or 0).
  bool CanShowTutorial(const std::string& id) const;
  // When the step can show: the tap hint per its flags, the black screen's show (not waited for),
  // its canvases raised, its objects shown, its mark set, onShowTutorial, tutorialActive. With
  // waitHide the task then completes once tutorialActive is false again (looked at once per
  // frame); otherwise at once. A step that cannot show changes nothing; nor do an id without a step
  // and a step without objects, which nothing could hide again (both logged as errors, no mark set).
  Engine::Task<void> ShowTutorial(std::string id, bool waitHide);
  // Hides the tap hint; then, when the step exists and its objects are showing: canvases lowered,
  // objects hidden, the black screen's hide waited for, onHideTutorial, tutorialActive cleared.
  Engine::Task<void> HideTutorial(std::string id);
  // Starts HideTutorial(activeTutorial) as work of this overlay.
  void HideActiveTutorial();
  // Plays the click sound, then shows or hides the skip button.
  void ShowHideSkipButton(bool show);
  // Takes back a skip offer whose level ended or was left: the action is cleared and the button
  // hidden (quietly: nobody pressed anything). Nothing happens without an offer.
  void WithdrawSkip();

  // A tap on the dark layer: hides the active step when its canCloseWithBlackArea is set.
  void OnClickBlackMask();
  // The skip button: marks the first twelve steps of the list shown, hides the active step and the
  // skip button, then runs onClickSkipTutorial.
  void OnClickSkipTutorial();

 protected:
  void Start() override;

 private:
  void AddCaptions();
  // The end of a hide: the dark layer's hide, the event and the flag; sets done at its end.
  Engine::Task<void> FinishHide(std::shared_ptr<bool> done);
};

}  // namespace Fenra
