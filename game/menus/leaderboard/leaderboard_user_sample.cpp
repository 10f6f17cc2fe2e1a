/*
 * Fills one leaderboard row in a single pass: texts first, then which parts are visible, then the
 * sprites. The small helpers above Initialize skip a part whose reference is empty, so a prefab
 * that lacks some parts can still be filled.
 */
#include "game/menus/leaderboard/leaderboard_user_sample.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/resource_manager.h"
#include "game/menus/leaderboard/leaderboard_rules.h"

#include <optional>
#include <string>

namespace Fenra {
namespace {

void SetLabel(const Engine::WeakRef<Engine::UI::Text>& label, std::string text) {
  if (Engine::UI::Text* t = label.Get()) t->SetText(std::move(text));
}

void SetNodeActive(Engine::Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}

template <class T>
void SetActiveOf(const Engine::WeakRef<T>& part, bool active) {
  if (T* p = part.Get()) SetNodeActive(p->GetNode(), active);
}

void SetActiveOf(const Engine::WeakRef<Engine::Node>& node, bool active) { SetNodeActive(node.Get(), active); }

// An empty optional leaves the image with the sprite it already has; it does not blank it.
void SetSprite(const Engine::WeakRef<Engine::UI::Image>& image, const std::optional<std::string>& sprite) {
  Engine::UI::Image* target = image.Get();
  if (target != nullptr && sprite) target->SetSprite(*sprite);
}

}  // namespace

void LeaderboardUserSample::Initialize(int rank, const std::string& name, int score, int avatar,
                                       LeaderboardTab scoreTab, LeaderboardTab backgroundTab, int rankID,
                                       bool showPointIcon, bool overrideBG, bool overrideScore, int perfectCount) {
  SetLabel(rankText, std::to_string(rank));
  SetLabel(nameText, LeaderboardRules::RowName(name));
  SetLabel(scoreText, std::to_string(score));
  // Medals go off and the number comes on before the place is judged, so a row that is filled
  // again does not keep the medal of its last player.
  for (const Engine::WeakRef<Engine::Node>& medal : rankObjects) SetActiveOf(medal, false);
  SetActiveOf(rankText, true);
  SetActiveOf(pointIcon, showPointIcon);
  SetActiveOf(perfectCountText, false);
  // The current-rank board shows the backing of the perfect count and the other boards show the
  // league badge, so the two are never switched on together.
  SetActiveOf(perfectBG, scoreTab == LeaderboardTab::Current);
  SetActiveOf(rankImage, scoreTab != LeaderboardTab::Current);
  // A count of 0 is a real value and is shown as "0"; -1 keeps the label off.
  if (perfectCount != kNoPerfectCount) {
    SetActiveOf(perfectCountText, true);
    SetLabel(perfectCountText, std::to_string(perfectCount));
  }
  // Place 2 lights rankObjects[1] and hides the number. Places 0 and 4, or a place with no medal
  // in the list, keep the number.
  if (rank >= 1 && rank <= 3 && static_cast<std::size_t>(rank) <= rankObjects.size()) {
    SetActiveOf(rankObjects[static_cast<std::size_t>(rank) - 1], true);
    SetActiveOf(rankText, false);
  }
  const ResourceManager* resources = ResourceManager::Instance();
  // Texts and visibility are already set by now, so without a resource manager the row merely
  // keeps its present sprites.
  if (resources == nullptr) return;
  SetSprite(avatarImage, resources->GetAvatarMiniSprite(std::to_string(avatar)));
  SetSprite(rankImage, resources->GetBadgeSprite(SpriteSize::Mini, std::to_string(rankID)));
  if (overrideBG) SetSprite(background, resources->GetLeaderboardSampleBGSprite(backgroundTab));
  if (overrideScore) SetSprite(scoreBG, resources->GetLeaderboardSampleScoreBGSprite(scoreTab));
}

}  // namespace Fenra
