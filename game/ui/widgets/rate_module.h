#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/ui_element.h"

#include <string>
#include <vector>

namespace Engine::UI {
class SkeletalGraphic;
}
namespace Fenra::UI::Base {
class Button;
}

namespace Fenra {

// The like-or-dislike widget of a question on the Main level-end screen. A like plays the like
// character and answers with the "glad" message; a dislike plays the dislike character and opens
// the answer report form (LikeCanvas) with the answers of the level just finished, whose submit
// answers with the "thanks" message and whose close lets the player choose again. While a
// character plays or the form is open, none of the listed buttons reacts.
class RateModule : public UI::UIElement {
 public:
  // How long a character plays before the widget answers (real milliseconds).
  static constexpr double kAnimationMs = 1500;

  // Prefab set-up.
  Engine::WeakRef<UI::UIElement> headerElement;
  Engine::WeakRef<UI::UIElement> likeElement;
  Engine::WeakRef<UI::UIElement> dislikeElement;
  Engine::WeakRef<UI::UIElement> thanks;
  Engine::WeakRef<UI::UIElement> glad;
  Engine::WeakRef<UI::Base::Button> likeButton;
  Engine::WeakRef<UI::Base::Button> dislikeButton;
  Engine::WeakRef<Engine::UI::SkeletalGraphic> like;
  Engine::WeakRef<Engine::UI::SkeletalGraphic> dislike;
  std::vector<Engine::WeakRef<UI::Base::Button>> disableOnPlayingAnimation;

  // Resets and shows the widget with its header and both characters posed (the answers hidden);
  // completes two frames later.
  Engine::Task<void> Show() override;

  void OnClickLike();
  void OnClickDislike();
  // The report form's two outcomes.
  void OnSubmit();
  void OnCancel();

  // The texts of all answers of the Main level just finished (the one before the next Main
  // level), decoys included, in content order; empty (logged) when there is no such content.
  // The level's index goes to levelIndex.
  static std::vector<std::string> FinishedLevelAnswers(int& levelIndex);

 private:
  void SetButtonsClickable(bool clickable);
  Engine::Task<void> PlayLike();
  Engine::Task<void> PlayDislike();
  Engine::Task<void> Answer(Engine::WeakRef<UI::UIElement> message);
};

}  // namespace Fenra
