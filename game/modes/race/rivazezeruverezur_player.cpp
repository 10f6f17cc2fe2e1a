/*
 * Fills one row of the race list and then animates it. Initialize stores the participant and its
 * rewards and sets the widgets from them; PlayPointAnimation and PlayRewardsAnimation later read
 * those stored values, so before Initialize, or for an empty seat, they return at once. The
 * running bar tween is kept in move_, where a new point animation or the row's destruction can end
 * it. Scene references are weak and looked up at use, so a missing widget is skipped.
 */
#include "game/modes/race/rivazezeruverezur_player.h"

#include "engine/node.h"
#include "engine/tween/slider_tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/prefs_helper.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/game_server_manager.h"
#include "game/modes/race/rivazezeruverezur_rules.h"
#include "game/ui/animation/ui_animation.h"

#include <algorithm>

namespace Fenra::UI::Modules {
namespace {

constexpr float kPointSeconds = 0.35f;

void SetLabel(const Engine::WeakRef<Engine::UI::Text>& label, std::string text) {
  if (Engine::UI::Text* t = label.Get()) t->SetText(std::move(text));
}

void SetNodeActive(const Engine::WeakRef<Engine::Node>& node, bool active) {
  if (Engine::Node* n = node.Get()) n->SetActive(active);
}

// An id the resource manager has no sprite for falls back to avatar "0"; if that is missing too,
// the image keeps the sprite it has.
void ShowAvatar(const Engine::WeakRef<Engine::UI::Image>& image, const std::string& avatarID) {
  Engine::UI::Image* target = image.Get();
  const ResourceManager* resources = ResourceManager::Instance();
  if (target == nullptr || resources == nullptr) return;
  std::optional<std::string> sprite = resources->GetAvatarSelectionSprite(avatarID);
  if (!sprite) sprite = resources->GetAvatarSelectionSprite("0");
  if (sprite) target->SetSprite(*sprite);
}

// Empty when there is no server manager or no account yet.
std::string OwnUserId() {
  const auto* server = Database::GameServerManager::Instance();
  if (server == nullptr || !server->Account().has_value()) return {};
  return server->Account()->userId;
}

}  // namespace

// The empty-id check comes first because OwnUserId is also empty without an account, and two empty
// ids would otherwise compare equal and mark a stranger's row as the player's own.
bool RivaZezEruverezurPlayer::IsOwnRow() const {
  if (player == nullptr || player->userId.empty()) return false;
  return player->userId == OwnUserId();
}

Engine::Task<void> RivaZezEruverezurPlayer::Initialize(std::shared_ptr<Player> participant, int coin, int popularity,
                                                       int maxScore) {
  player = std::move(participant);
  // An empty seat earns nothing whatever was passed in, which also makes PlayRewardsAnimation
  // return early for it.
  coinReward = player != nullptr ? coin : 0;
  popularityReward = player != nullptr ? popularity : 0;
  Engine::UI::Slider* bar = slider.Get();

  if (player == nullptr) {
    if (bar != nullptr) bar->GetNode()->SetActive(false);
    ShowAvatar(avatar, "0");
    SetLabel(nameText, "?");
    SetNodeActive(userBG, true);
    co_return;
  }

  if (bar != nullptr) {
    // The bar keeps its value: the point animation moves it from what it showed last.
    bar->SetMinValue(0);
    // A target of 0 or less becomes 1, so the bar's range from 0 never collapses or turns round.
    bar->SetMaxValue(static_cast<float>(std::max(maxScore, 1)));
    bar->GetNode()->SetActive(true);
  }
  const bool own = IsOwnRow();
  if (own) {
    ShowAvatar(avatar, std::to_string(PrefsHelper::SelectedAvatar()));
    SetLabel(nameText, RaceRules::PlainLabelText(PrefsHelper::Username()));
  } else {
    // The room conversion has put the index inside the avatar table.
    ShowAvatar(avatar, player->metaClass.avatarIndex);
    SetLabel(nameText, RaceRules::PlainLabelText(player->metaClass.username));
  }
  // Ranks count from 0: rank 0 shows "1" here and lights rankBadges[0] below. A rank beyond the
  // badges leaves them all off.
  SetLabel(rankText, std::to_string(player->rank + 1));
  SetLabel(perfectCountText, std::to_string(player->score));
  SetLabel(coinRewardText, std::to_string(coinReward));
  SetLabel(popularityRewardText, std::to_string(popularityReward));
  // Zero scale keeps the rewards out of sight until PlayRewardsAnimation reveals them; it also
  // resets a row that is filled again.
  if (const auto* rewards = showRewardsAnimation.Get()) {
    Engine::UI::RectTransform::Of(rewards->GetNode())->SetLocalScale({0, 0, 0});
  }
  SetNodeActive(currentPlayerBG, own);
  SetNodeActive(userBG, !own);
  for (std::size_t i = 0; i < rankBadges.size(); ++i) {
    SetNodeActive(rankBadges[i], static_cast<int>(i) == player->rank);
  }
  SetNodeActive(perfectCountParent, player->score > 0);
}

Engine::Task<void> RivaZezEruverezurPlayer::PlayPointAnimation(bool withSound) {
  if (player == nullptr || player->userId.empty()) co_return;
  Engine::UI::Slider* bar = slider.Get();
  if (bar == nullptr) co_return;
  if (withSound) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_RFP_AVATAR_MOVE);
  }
  // The earlier tween has to end first, or two tweens would drive the same slider at once.
  move_.Kill();
  Engine::Tweening::Tween move = Engine::Tweening::SliderValue(*bar, static_cast<float>(player->score), kPointSeconds);
  move.SetEase(Engine::Tweening::Ease::OutCubic);
  // The handle is stored before the wait, so OnDestroy can reach the tween while this coroutine is
  // suspended.
  move_ = move;
  Engine::Tweening::WaitForCompletion moved(move);
  co_await moved;
}

Engine::Task<void> RivaZezEruverezurPlayer::PlayRewardsAnimation() {
  // One non-zero reward is enough to play the animation.
  if (coinReward == 0 && popularityReward == 0) co_return;
  const Engine::WeakRef<Fenra::UI::Animation::UIAnimation> animation = showRewardsAnimation;
  Engine::Task<void> played = Fenra::UI::Animation::UIAnimation::PlayIfAlive(animation);
  co_await played;
}

// Ends a bar movement still under way, so that it does not outlive the row.
void RivaZezEruverezurPlayer::OnDestroy() { move_.Kill(); }

}  // namespace Fenra::UI::Modules
