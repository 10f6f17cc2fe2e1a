#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/classes.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Image;
class Slider;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI::Animation {
class UIAnimation;
}

namespace Fenra::UI::Modules::Ranks {

class RewardGroup;

// One row of the ranks popup: the rank's name and badge, its lowest score, a bar over its score
// range, and its two reward groups (the rewards, reached at minScore, and the bonus rewards,
// reached at bonusRewardPoint), each locked, claimable or claimed for the total the row is drawn
// for. The row keeps no state of its own: every Initialize reads the rank table again.
class RankGroup : public Engine::Component {
 public:
  // An image that shows another sprite once its group is claimed.
  struct ReplaceImage {
    Engine::WeakRef<Engine::UI::Image> image;
    std::string defaultImage;
    std::string replaceImage;
    void Replace(bool replace) const;
  };

  // The state of a reward group for a shown total.
  enum class GroupState { Locked, Claimable, Claimed };
  // Locked below the threshold; claimable while some reward is not taken; claimed otherwise
  // (also for a group without rewards).
  static GroupState StateOf(int point, int threshold, const Classes::RewardList& rewards);

  // Prefab set-up.
  int rankID = 0;
  // Not used.
  std::function<void()> onClaim;
  std::vector<Engine::WeakRef<RewardGroup>> rewardGroups;
  std::vector<Engine::WeakRef<RewardGroup>> bonusRewardGroups;
  Engine::WeakRef<Engine::Node> rightRewardParent;
  Engine::WeakRef<Engine::Node> bonusLeftRewardParent;
  Engine::WeakRef<Engine::Node> bonusRightRewardParent;
  Engine::WeakRef<Animation::UIAnimation> leftRewardAnimation;
  Engine::WeakRef<Animation::UIAnimation> rightRewardAnimation;
  Engine::WeakRef<Animation::UIAnimation> bonusLeftRewardAnimation;
  Engine::WeakRef<Animation::UIAnimation> bonusRightRewardAnimation;
  std::vector<Engine::WeakRef<Animation::UIAnimation>> clickAnimations;
  std::vector<Engine::WeakRef<Animation::UIAnimation>> bonusClickAnimations;
  std::vector<Engine::WeakRef<Engine::Node>> canClaimObjects;
  std::vector<Engine::WeakRef<Engine::Node>> bonusCanClaimObjects;
  std::vector<Engine::WeakRef<Engine::UI::Image>> hasClaimImages;
  std::vector<Engine::WeakRef<Engine::UI::Image>> bonusHasClaimImages;
  // The claimed look: the material parameter set to 1 on the claimed images (0 otherwise).
  std::string hasClaimMaterial = "_Grayscale";
  Engine::WeakRef<Engine::UI::Text> rankNameText;
  std::vector<Engine::WeakRef<Engine::Node>> hasClaimObjects;
  std::vector<Engine::WeakRef<Engine::Node>> bonusHasClaimObjects;
  std::vector<ReplaceImage> replaceImages;
  std::vector<ReplaceImage> bonusReplaceImages;
  Engine::WeakRef<Engine::UI::Slider> slider;
  Engine::WeakRef<Engine::Node> handle;
  Engine::WeakRef<Engine::UI::Text> currentScoreText;
  Engine::WeakRef<Engine::UI::Text> targetScoreText;
  Engine::WeakRef<Engine::Node> targetScorePopup;
  Engine::WeakRef<Animation::UIAnimation> targetPointPopupAnimation;

  // The row's rank, read again at each Initialize.
  Classes::RankData rankData;

  // Draws the row for the total. With waitAnimation, and a total above the rank's minScore, the
  // bar moves to its value over 0.01 s and the task completes when it is there; otherwise the bar
  // is set at once and the task completes at once.
  Engine::Task<void> Initialize(int point, bool waitAnimation);
  // The claim buttons. A group below its threshold, or holding a reward already taken, only plays
  // the click sound. Otherwise the rewards are paid into the wallet in full and marked taken in
  // the rank table, in one write reaching the disk at once, before anything flies; then the icons
  // fly and, once no flight of any kind runs any more, the row is drawn again.
  void Claim();
  void BonusClaim();
  // Restarts the target bubble's pulse.
  void OnClickBadge();
  // The next-target bubble shown (scale 1) or hidden (scale 0).
  void ShowHideTargetScorePopup(bool show);

 private:
  void ClaimGroup(bool bonus);
  Engine::Task<void> RedrawAfterFlights();
  void DrawGroup(GroupState state, bool bonus);
};

}  // namespace Fenra::UI::Modules::Ranks
