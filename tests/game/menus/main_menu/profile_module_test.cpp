/*
 * Builds the player card of the main menu header, or a bare one by hand, and reads back the sprite
 * names and the name text it shows. The saved preferences and the popularity count are the inputs,
 * and a test sets those it wants shown on enabling before the card is built. After that the avatar
 * and the name follow preference changes while the node is active, whereas the badge waits for the
 * next enabling. Switching the node off and on is therefore how the tests make the card read
 * everything again.
 */
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/prefs_helper.h"
#include "game/core/resource_manager.h"
#include "game/menus/main_menu/main_menu_header_prefab.h"
#include "game/menus/main_menu/profile_module.h"
#include "tests/game/data/database_test_fixture.h"

#include <string>

namespace MainMenuTests {
namespace {

using Fenra::ProfileModule;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

// The header's player card over the shipped rank table and sprites; the fixture selects avatar 7.
class ProfileModuleTest : public DatabaseTests::DatabaseFixture {
 protected:
  ProfileModuleTest() {
    host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    canvas_ = host_->CreateNode("Canvas");
    canvas_->AddComponent<Engine::UI::Canvas>();
    canvas_->AddComponent<Engine::UI::GraphicRaycaster>();
  }

  // ASSERT_NE needs a function returning void, so a missing module is reported here with
  // EXPECT_NE.
  ProfileModule* Build() {
    ProfileModule* module = Fenra::BuildMainMenuHeader(canvas_).profileModule;
    EXPECT_NE(module, nullptr);
    return module;
  }

  static std::string AvatarOf(const ProfileModule* module) { return module->avatar.Get()->Sprite(); }
  static std::string BadgeOf(const ProfileModule* module) { return module->badge.Get()->Sprite(); }

  Engine::Node* canvas_ = nullptr;
};

TEST_F(ProfileModuleTest, EnabledItShowsTheAvatarTheRankBadgeAndTheName) {
  Fenra::PrefsHelper::SetUsername("Ayla");
  // 1200 points give badge 4, against badge 2 for 300 and badge 5 for 2500 in the tests below.
  Items::SetCount(ItemType::PopularityPoint, 1200);
  ProfileModule* module = Build();
  EXPECT_EQ(AvatarOf(module), "Avatars/Mini/7");
  EXPECT_EQ(BadgeOf(module), "Badges/Micro/4");
  EXPECT_EQ(module->usernameText.Get()->GetText(), "Ayla");
}

TEST_F(ProfileModuleTest, WithoutANameLabelItShowsAvatarAndBadgeOnly) {
  Items::SetCount(ItemType::PopularityPoint, 300);
  // A card made by hand, without the name label; enabled once its images are set.
  Engine::Node* node = canvas_->AddChild("Card");
  node->SetActive(false);
  auto* module = node->AddComponent<ProfileModule>();
  module->avatar = node->AddChild("Avatar")->AddComponent<Engine::UI::Image>();
  module->badge = node->AddChild("Badge")->AddComponent<Engine::UI::Image>();
  node->SetActive(true);
  EXPECT_EQ(AvatarOf(module), "Avatars/Mini/7");
  EXPECT_EQ(BadgeOf(module), "Badges/Micro/2");
  // The name label is still unset, so this also runs an avatar change on a card with two of its
  // three parts.
  Fenra::PrefsHelper::SetSelectedAvatar(3);
  EXPECT_EQ(AvatarOf(module), "Avatars/Mini/3");
}

TEST_F(ProfileModuleTest, TheAvatarFollowsTheSelectionWhileEnabledOnly) {
  ProfileModule* module = Build();
  Fenra::PrefsHelper::SetSelectedAvatar(12);
  EXPECT_EQ(AvatarOf(module), "Avatars/Mini/12");
  module->GetNode()->SetActive(false);
  Fenra::PrefsHelper::SetSelectedAvatar(5);
  EXPECT_EQ(AvatarOf(module), "Avatars/Mini/12");
  // Enabled again, it catches up.
  module->GetNode()->SetActive(true);
  EXPECT_EQ(AvatarOf(module), "Avatars/Mini/5");
  // Catching up could be a single read; a further change shows that enabling also listens again.
  Fenra::PrefsHelper::SetSelectedAvatar(9);
  EXPECT_EQ(AvatarOf(module), "Avatars/Mini/9");
}

TEST_F(ProfileModuleTest, TheBadgeIsReadWhenEnabledAndTheNameFollowsItsChangesWhileEnabled) {
  Fenra::PrefsHelper::SetUsername("Ayla");
  ProfileModule* module = Build();
  EXPECT_EQ(BadgeOf(module), "Badges/Micro/0");
  Items::SetCount(ItemType::PopularityPoint, 2500);
  Fenra::PrefsHelper::SetUsername("Deniz");
  EXPECT_EQ(module->usernameText.Get()->GetText(), "Deniz") << "a name given on the profile popup shows at once";
  // The wallet already holds 2500 points, yet neither that change nor the redrawn name touches the
  // badge.
  EXPECT_EQ(BadgeOf(module), "Badges/Micro/0");
  module->GetNode()->SetActive(false);
  Fenra::PrefsHelper::SetUsername("Ece");
  EXPECT_EQ(module->usernameText.Get()->GetText(), "Deniz");
  module->GetNode()->SetActive(true);
  EXPECT_EQ(BadgeOf(module), "Badges/Micro/5");
  EXPECT_EQ(module->usernameText.Get()->GetText(), "Ece");
}

TEST_F(ProfileModuleTest, AnAvatarWithoutASpriteLeavesTheImageAsItWas) {
  ProfileModule* module = Build();
  // No sprite exists for 999, so the card keeps avatar 7 instead of going blank.
  Fenra::PrefsHelper::SetSelectedAvatar(999);
  EXPECT_EQ(AvatarOf(module), "Avatars/Mini/7");
}

TEST_F(ProfileModuleTest, ATapWithoutAProfilePopupIsLogged) {
  ProfileModule* module = Build();
  // Emptied so that an error logged while building cannot satisfy the check.
  log_.Clear();
  module->OnClickShowProfile();
  EXPECT_TRUE(log_.Contains("ProfileModule.OnClickShowProfile", Engine::LogLevel::Error));
}

}  // namespace
}  // namespace MainMenuTests
