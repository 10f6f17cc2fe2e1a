#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/data/classes.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/ui_element.h"

#include <vector>

namespace Engine {
class Node;
namespace UI {
class Image;
}
}  // namespace Engine
namespace Fenra::UI::Animation::AnimationGroup {
class AnimationGroup;
}

namespace Fenra {

class PopularityRankSample;

// The popularity ring of the Main level-end screen: a ring that fills along the popularity ranks,
// with the player's avatar and one badge per rank. Display only: the wallet is never touched.
class PopularityBar : public UI::UIElement {
 public:
  // The share of a full turn that each rank of the table owns.
  static constexpr float kRankSegment = 0.055625f;
  // AddPoint moves the ring by this many points per step, one step every two frames.
  static constexpr int kStep = 5;
  // The pause of the next-rank effect, in real milliseconds.
  static constexpr double kNextRankMs = 2500;
  // The material value of barFill that holds the ring's fill amount.
  static constexpr const char* kFillAmount = "_FillAmount";

  // Prefab set-up.
  Engine::WeakRef<Engine::UI::Image> playerAvatar;
  // Kept for the scene's wiring; the ring does not use it.
  Engine::WeakRef<UI::UIElement> playerAvatarElement;
  Engine::WeakRef<Engine::UI::Image> barFill;
  Engine::WeakRef<UI::Animation::AnimationGroup::AnimationGroup> animationGroup;
  Engine::WeakRef<Engine::Node> barParent;
  std::vector<Engine::WeakRef<PopularityRankSample>> popularityRankSamples;
  Engine::WeakRef<UI::Animation::UIAnimation> playerShake;

  // The ring's copy of the rank table, taken by Initialize.
  std::vector<Classes::RankData> rankDatas;
  // The popularity total the ring shows.
  int initialPoint = 0;

  // The ring rate drawn last (0 .. one segment per rank).
  float Rate() const { return rate_; }
  // How many next-rank effects AddPoint has played.
  int NextRankCount() const { return nextRankCount_; }

  // Draws the ring for the total against the data store's rank table and the selected avatar;
  // completes at once.
  virtual Engine::Task<void> Initialize(int point);
  // Moves the ring on by plusPoint in steps of 5, one step every two frames, with the avatar-move
  // sound and shake; pauses for the next-rank effect whenever the shown total lands on the top of a
  // rank, and ends with the avatar-stop sound. A ring never initialised has no ranks and never pauses.
  virtual Engine::Task<void> AddPoint(int plusPoint);

  // The rate of a total: each passed rank fills its segment, the rank holding the total its
  // proportional part.
  static float CalculateRate(int point, const std::vector<Classes::RankData>& ranks);

 private:
  void Draw(float rate);
  void DrawBadges();
  Engine::Task<void> PlayNextRankAnimation();

  float rate_ = 0;
  int nextRankCount_ = 0;
};

}  // namespace Fenra
