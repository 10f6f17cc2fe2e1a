/*
 * Fills the player's card from the saved preferences and the popularity total when the widget is
 * enabled, then redraws the avatar or the name at each change event until OnDisable drops both
 * subscriptions. A sprite is replaced only when its lookup succeeds, so a failed one leaves the
 * earlier picture in place.
 */
#include "game/menus/main_menu/profile_module.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/prefs_helper.h"
#include "game/core/resource_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/menus/profile/profile_canvas.h"
#include "game/util/guard.h"

#include <optional>
#include <string>

namespace Fenra {

using Extensions::Database::ExtensionMethods::Count;

void ProfileModule::OnEnable() {
  UpdateAvatar();
  const Engine::WeakRef<ProfileModule> self(this);
  // The handler holds a weak reference, so an event raised after the module is gone does nothing.
  avatarChanged_ = PrefsHelper::onSelectedAvatarChanged.Subscribe([self] {
    if (ProfileModule* module = self.Get()) module->UpdateAvatar();
  });
  const Database::Database* database = Database::Database::Instance();
  const ResourceManager* resources = ResourceManager::Instance();
  Engine::UI::Image* badgeImage = badge.Get();
  if (database != nullptr && resources != nullptr && badgeImage != nullptr) {
    // The 0 asks for the rank the points fall in; RankModule passes 1 for the one after it.
    if (const Classes::RankData* rank = database->GetRankData(Count(ItemType::PopularityPoint), 0)) {
      const std::optional<std::string> sprite = resources->GetBadgeSprite(SpriteSize::Micro, std::to_string(rank->rankID));
      if (sprite) badgeImage->SetSprite(*sprite);
    }
  }
  UpdateUsername();
  usernameChanged_ = PrefsHelper::onUsernameChanged.Subscribe([self] {
    if (ProfileModule* module = self.Get()) module->UpdateUsername();
  });
}

void ProfileModule::OnDisable() {
  avatarChanged_.Reset();
  usernameChanged_.Reset();
}

void ProfileModule::UpdateUsername() {
  if (Engine::UI::Text* name = usernameText.Get()) name->SetText(PrefsHelper::Username());
}

void ProfileModule::UpdateAvatar() {
  Engine::UI::Image* image = avatar.Get();
  const ResourceManager* resources = ResourceManager::Instance();
  if (image == nullptr || resources == nullptr) return;
  // The avatar's number, written as text, is the key of its sprite.
  const std::optional<std::string> sprite = resources->GetAvatarMiniSprite(std::to_string(PrefsHelper::SelectedAvatar()));
  if (sprite) image->SetSprite(*sprite);
}

void ProfileModule::OnClickShowProfile() {
  ProfileCanvas* profile = ProfileCanvas::Instance();
  if (profile == nullptr) return Guard::Fail("ProfileModule.OnClickShowProfile", "there is no profile popup");
  profile->Show();
}

}  // namespace Fenra
