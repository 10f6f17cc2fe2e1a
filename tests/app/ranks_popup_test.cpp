// The ranks popup on the real game: popularity gained across a rank boundary is replayed from the
// total the popup saved at its last opening, and a claim in a reached rank's row pays its rewards
// into the wallet at once.
#include "app/application.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/pref_keys.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/menus/ranks/rank_group.h"
#include "game/menus/ranks/ranks_canvas.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using Fenra::UI::Modules::Ranks::RankGroup;
using Fenra::UI::Modules::Ranks::RanksCanvas;

constexpr const char* kClaimRookie = "RanksCanvas/Popup/Panel/List/Content/Rank1/Rewards/ClaimButton";

class RanksPopupRunTest : public AppTests::MenuRunTest {
 protected:
  RanksPopupRunTest() : MenuRunTest("ranks-popup") {}
};

TEST_F(RanksPopupRunTest, OpeningReplaysTheGainAcrossARankAndAClaimPaysIntoTheWallet) {
  RanksCanvas* popup = RanksCanvas::Instance();
  ASSERT_NE(popup, nullptr);
  ASSERT_FALSE(popup->isActive);
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  ASSERT_NE(prefs, nullptr);
  // The last opening showed 90 (Newcomer); the player has 120 now (Rookie from 100).
  prefs->SetInt(Fenra::PrefKeys::RankLastPopularityPoint, 90);
  Items::SetCount(ItemType::PopularityPoint, 120);

  popup->Show();
  ASSERT_TRUE(popup->Filling());
  Run("run 3000\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(popup->Filling());
  EXPECT_EQ(prefs->GetInt(Fenra::PrefKeys::RankLastPopularityPoint), 120);
  const Fenra::LocalizationManager* localization = Fenra::LocalizationManager::Instance();
  ASSERT_NE(localization, nullptr);
  EXPECT_EQ(popup->currentRankText.Get()->GetText(), localization->GetTranslatedText("Rookie"));
  const RankGroup* rookie = popup->rankGroups.at(1).Get();
  ASSERT_NE(rookie, nullptr);
  EXPECT_NEAR(rookie->slider.Get()->Value(), 20.0f / 150.0f, 1e-4);
  EXPECT_FLOAT_EQ(popup->rankGroups.at(0).Get()->slider.Get()->Value(), 1.0f);

  const int coins = Items::Count(ItemType::Coin);
  const int tickets = Items::Count(ItemType::Ticket);
  Run(std::string("tap ") + kClaimRookie + "\n");
  if (HasFatalFailure()) return;
  // Rookie gives 50 coins and a ticket, paid as the flight starts.
  EXPECT_EQ(Items::Count(ItemType::Coin), coins + 50);
  EXPECT_EQ(Items::Count(ItemType::Ticket), tickets + 1);
  Run("run 4000\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Items::Count(ItemType::Coin), coins + 50);
  EXPECT_EQ(Items::Count(ItemType::Ticket), tickets + 1);
  const Fenra::Database::Database* database = Fenra::Database::Database::Instance();
  ASSERT_NE(database, nullptr);
  for (const auto& reward : *database->rankDatas.at(1).rewards) EXPECT_TRUE(reward->hasTake);
  // The row shows the rewards claimed.
  EXPECT_TRUE(rookie->hasClaimObjects.front().Get()->ActiveInHierarchy());
}

}  // namespace
