// The main menu's header on the real game: the rank bar counts a popularity gain up to the wallet's
// total and a tap on it opens the ranks popup; the player's card shows the selected avatar and
// takes taps.
#include "app/application.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/item_extensions.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/menus/main_menu/profile_module.h"
#include "game/menus/main_menu/rank_module.h"
#include "game/menus/ranks/ranks_canvas.h"
#include "tests/app/app_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;

// The base fixture supplies the running game and Run(); the name passed up is this suite's own.
class MainMenuHeaderRunTest : public AppTests::MenuRunTest {
 protected:
  MainMenuHeaderRunTest() : MenuRunTest("main-menu-header") {}
};

TEST_F(MainMenuHeaderRunTest, TheRankBarCountsAGainAndATapOpensTheRanksPopup) {
  Fenra::MainMenuReward* reward = Fenra::MainMenuReward::Instance();
  ASSERT_NE(reward, nullptr);
  Fenra::RankModule* rank = reward->rankModule.Get();
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(rank->GetNode()->Path(), "MainMenu/MenuCanvas/RankModule");
  // The tests work from whatever total the player has, so the expected values are relative to it.
  const int start = Items::Count(ItemType::PopularityPoint);
  EXPECT_EQ(rank->ShownPoint(), start);

  // The wallet is changed directly, without playing a level. The bar has to notice the new total
  // by itself and has 3000 ms to count up to it.
  Items::SetCount(ItemType::PopularityPoint, start + 120);
  Run("run 3000\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(rank->ShownPoint(), start + 120);
  // The total the bar has reached is also saved, not just shown.
  EXPECT_EQ(Engine::PrefsStore::Current()->GetInt(Fenra::PrefKeys::LastPopularityPointRanksModule), start + 120);
  const Fenra::LocalizationManager* localization = Fenra::LocalizationManager::Instance();
  ASSERT_NE(localization, nullptr);
  // Compared through the translation table, so the check does not depend on the language. It does
  // need start + 120 to stay within the Rookie rank.
  EXPECT_EQ(rank->rankNameText.Get()->GetText(), localization->GetTranslatedText("Rookie"));

  Fenra::UI::Modules::Ranks::RanksCanvas* popup = Fenra::UI::Modules::Ranks::RanksCanvas::Instance();
  ASSERT_NE(popup, nullptr);
  // Closed beforehand, so the tap below must be what opens it.
  ASSERT_FALSE(popup->isActive);
  Run("tap MainMenu/MenuCanvas/RankModule\nrun 500\n");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(popup->isActive);
}

TEST_F(MainMenuHeaderRunTest, TheCardShowsTheSelectedAvatarAndTakesTaps) {
  // Set while the menu is already up: the card has to refresh within 100 ms. The avatar's number
  // is the last part of the sprite path.
  Fenra::PrefsHelper::SetSelectedAvatar(4);
  Run("run 100\n");
  if (HasFatalFailure()) return;
  Engine::Node* card = app_->GetHost().Find("MainMenu/MenuCanvas/ProfileModule");
  ASSERT_NE(card, nullptr);
  const Fenra::ProfileModule* profile = card->GetComponent<Fenra::ProfileModule>();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->avatar.Get()->Sprite(), "Avatars/Mini/4");
  EXPECT_EQ(profile->usernameText.Get()->GetText(), Fenra::PrefsHelper::Username());
  // The check here is that the script succeeds; what the tap opens is not examined.
  Run("tap MainMenu/MenuCanvas/ProfileModule\nrun 100\n");
}

}  // namespace
