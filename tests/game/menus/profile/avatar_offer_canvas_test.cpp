#include "game/menus/profile/avatar_offer_canvas.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_emitter.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/resource_manager.h"
#include "game/menus/profile/avatar_offer_canvas_prefab.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "tests/game/data/database_test_fixture.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/simulated_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace AvatarOfferTests {
namespace {

using Fenra::PrefsHelper;
using Fenra::SpecialAvatarCanvas;
using RewardedOutcome = TestSupport::SimulatedAds::RewardedAdResult;

// ---- The order text ---------------------------------------------------------------------------

struct OrderCase {
  const char* name;
  const char* order;
  std::vector<int> indexes;
};

class AvatarOrderTest : public ::testing::TestWithParam<OrderCase> {};

// A table of avatars 0 to 17, as shipped.
std::vector<Fenra::Classes::AvatarData> Table() {
  std::vector<Fenra::Classes::AvatarData> table;
  for (int i = 0; i <= 17; ++i) table.push_back({i, i >= 15, i >= 15});
  return table;
}

TEST_P(AvatarOrderTest, KeepsTheAvatarIndexesInOrderAndSkipsEveryOtherPiece) {
  EXPECT_EQ(SpecialAvatarCanvas::ParseAvatarOrder(GetParam().order, Table()), GetParam().indexes);
}

INSTANTIATE_TEST_SUITE_P(
    SpecialAvatarCanvas, AvatarOrderTest,
    ::testing::Values(OrderCase{"plain", "15,16,17", {15, 16, 17}}, OrderCase{"reordered", "17,3,15", {17, 3, 15}},
                      OrderCase{"spaces around", " 16 ,\t15 ", {16, 15}}, OrderCase{"empty", "", {}},
                      OrderCase{"empty pieces", ",15,,16,", {15, 16}}, OrderCase{"words", "15,sixteen,17", {15, 17}},
                      OrderCase{"signs", "+15,-16,17", {17}}, OrderCase{"fractions", "15.0,16", {16}},
                      OrderCase{"trailing text", "15a,16", {16}}, OrderCase{"inner space", "1 5,16", {16}},
                      OrderCase{"outside the table", "18,99,16", {16}},
                      OrderCase{"too large", "2147483648,99999999999,17", {17}},
                      OrderCase{"repeats", "15,16,15,16", {15, 16}},
                      OrderCase{"avatar 0 stands for none", "0,15", {15}}, OrderCase{"leading zeros", "015", {15}}),
    [](const ::testing::TestParamInfo<OrderCase>& param) {
      std::string name = param.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// ---- The offer --------------------------------------------------------------------------------

class ChosenNextLevel final : public Fenra::GameMode::LevelDataGroup {
 public:
  std::shared_ptr<Fenra::Classes::LevelData> next;
  std::shared_ptr<Fenra::Classes::LevelData> NextLevel() override { return next; }
};

struct OfferServices {
  TestSupport::FakeAnalytics analytics;
};

// The offer over the shipped avatar table (15, 16 and 17 hidden), a logged-in player, the remote
// configuration at its default levels (first at level 10, then every 5) with the order 15,16,17,
// a chosen next Main level and the ad policy started over the simulated network (each rewarded ad
// up for a second, its outcome scripted before it shows).
class SpecialAvatarCanvasTest : public OfferServices, public DatabaseTests::DatabaseFixture {
 protected:
  SpecialAvatarCanvasTest() {
    LogIn();
    PrefsHelper::SetUsername("Ayla");
    main_ = storeNode_->AddChild("Main")->AddComponent<ChosenNextLevel>();
    main_->gameMode = Enums::GameMode::GameMode::Main;
    SetNextMainLevel(10);
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<Fenra::Events::ButtonManager>();
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    // The built-in order names no hidden avatar of the shipped table.
    remote_->VipAvatarOrder = "15,16,17";
    host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    // The ad network's revenue events are the ad layer's; these tests check the game's own.
    analytics.Ignore("ad_impression");
    ads_.emplace(host_);
    offer_ = Fenra::BuildSpecialAvatarCanvas(&host_->SceneRoot());
    host_.Frame();
    fake_.ClearCalls();
    log_.Clear();
  }

  void SetNextMainLevel(int index) {
    main_->next = std::make_shared<Fenra::Classes::LevelData>();
    main_->next->levelIndex = index;
  }
  // A level start: the play screen asks the offer, then the popup has time to come.
  void LevelStart() {
    offer_->Show();
    host_.Advance(0.5);
  }
  bool Hidden(int index) const { return database_->GetAvatarData(index)->isHidden; }
  bool Locked(int index) const { return database_->GetAvatarData(index)->isLocked; }
  bool Pushed() const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return std::count(actions.begin(), actions.end(), Fenra::Events::BackAction::Of(offer_, &SpecialAvatarCanvas::Hide)) >
           0;
  }
  bool Clickable() const { return offer_->claimButton.Get()->canClick && offer_->noThanksButton.Get()->canClick; }
  int SavedLevel() const { return store_.GetInt(Fenra::PrefKeys::SpecialAvatarCanvasShowLevel); }

  // Made after the scene's host and gone before it.
  std::optional<TestSupport::SimulatedAds> ads_;
  ChosenNextLevel* main_ = nullptr;
  Fenra::Events::ButtonManager* buttons_ = nullptr;
  Fenra::RemoteConfigManager* remote_ = nullptr;
  SpecialAvatarCanvas* offer_ = nullptr;
};

TEST_F(SpecialAvatarCanvasTest, ShowsAtItsLevelsTheFirstHiddenAvatarOfTheOrderVisibleButLocked) {
  remote_->VipAvatarOrder = "3,16,15";
  struct Case {
    int next;
    bool shown;
  };
  // The defaults: level 10, then every 5 levels.
  const Case cases[] = {{9, false}, {11, false}, {14, false}, {10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    SetNextMainLevel(c.next);
    LevelStart();
    EXPECT_EQ(offer_->IsShowing(), c.shown);
  }
  EXPECT_EQ(offer_->nextAvatarData.avatarIndex, 16);
  EXPECT_FALSE(Hidden(16));
  EXPECT_TRUE(Locked(16));
  EXPECT_TRUE(Hidden(15));
  EXPECT_EQ(SavedLevel(), 10);
  EXPECT_TRUE(Pushed());
  EXPECT_TRUE(Clickable());
  EXPECT_TRUE(offer_->starParticle.Get()->IsPlaying());
  EXPECT_FALSE(offer_->avatarImage.Get()->Sprite().empty());
}

TEST_F(SpecialAvatarCanvasTest, ADeclinedOfferLeavesTheAvatarLockedAndTheNextLevelOffersTheNextOne) {
  LevelStart();
  ASSERT_TRUE(offer_->IsShowing());
  EXPECT_EQ(offer_->nextAvatarData.avatarIndex, 15);
  offer_->OnClickClose();
  host_.Advance(0.5);
  EXPECT_FALSE(offer_->IsShowing());
  EXPECT_FALSE(Pushed());
  EXPECT_FALSE(Clickable());
  // A second start of the same level (after a failed one) offers nothing.
  LevelStart();
  EXPECT_FALSE(offer_->IsShowing());
  EXPECT_FALSE(Hidden(15));
  EXPECT_TRUE(Locked(15));
  EXPECT_TRUE(Hidden(16));
  SetNextMainLevel(15);
  LevelStart();
  ASSERT_TRUE(offer_->IsShowing());
  EXPECT_EQ(offer_->nextAvatarData.avatarIndex, 16);
  // The back key closes it like the decline button.
  buttons_->OnClickBackButton();
  host_.Advance(0.5);
  EXPECT_FALSE(offer_->IsShowing());
  EXPECT_FALSE(Pushed());
  EXPECT_EQ(PrefsHelper::SelectedAvatar(), 7);
}

TEST_F(SpecialAvatarCanvasTest, WithNoHiddenAvatarLeftInTheOrderItNeverShowsButKeepsTheLevel) {
  // Avatar 0 and the broken pieces are never offered, whatever the table says of them.
  database_->UpdateAvatarData(0, true, true);
  remote_->VipAvatarOrder = "0,x,-15,99,3";
  for (const int next : {10, 15, 20}) {
    SCOPED_TRACE(next);
    SetNextMainLevel(next);
    LevelStart();
    EXPECT_FALSE(offer_->IsShowing());
    EXPECT_EQ(SavedLevel(), next);
  }
  EXPECT_TRUE(Hidden(15));
  EXPECT_TRUE(log_.Contains("\"x\" is not an avatar index"));
}

TEST_F(SpecialAvatarCanvasTest, OnlyACompletedAdUnlocksAndSelectsTheAvatar) {
  const RewardedOutcome refused[] = {RewardedOutcome::Cancelled, RewardedOutcome::NotLoaded};
  LevelStart();
  ASSERT_TRUE(offer_->IsShowing());
  for (const RewardedOutcome outcome : refused) {
    SCOPED_TRACE(static_cast<int>(outcome));
    ads_->ScriptRewarded({outcome});
    offer_->OnClickClaim();
    EXPECT_FALSE(Clickable());
    ASSERT_TRUE(ads_->Finish()) << "no rewarded ad was asked for";
    host_.Advance(0.5);
    EXPECT_TRUE(offer_->IsShowing());
    EXPECT_TRUE(Clickable());
    EXPECT_TRUE(Locked(15));
    EXPECT_EQ(PrefsHelper::SelectedAvatar(), 7);
  }
  EXPECT_EQ(analytics.Count("c_special_offer_rewarded_avatar"), 0);

  offer_->OnClickClaim();
  host_.Frames(3);
  ASSERT_TRUE(ads_->Showing());
  // A second press while the ad runs asks for no second ad.
  offer_->OnClickClaim();
  host_.Frames(3);
  EXPECT_EQ(ads_->RewardedShows(), 3);
  // The network refuses a second show while one is up, so a second claim would end at once.
  EXPECT_FALSE(Clickable()) << "the second press ended the claim while the ad runs";
  ASSERT_TRUE(ads_->Finish());
  host_.Advance(1.0);
  EXPECT_FALSE(offer_->IsShowing());
  EXPECT_FALSE(Pushed());
  EXPECT_FALSE(Locked(15));
  EXPECT_FALSE(Hidden(15));
  EXPECT_EQ(PrefsHelper::SelectedAvatar(), 15);
  EXPECT_EQ(analytics.Count("c_special_offer_rewarded_avatar"), 1);
  // The player's rows are rewritten under the saved name, with the new avatar.
  const auto renames = fake_.CallsOf("UpdateAccount");
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_EQ(renames.front().args["displayName"], "Ayla");
  EXPECT_GT(fake_.CallCount("WriteLeaderboardRecord"), 0);
}

TEST_F(SpecialAvatarCanvasTest, AClaimWithoutANameSendsNoDisplayName) {
  PrefsHelper::SetUsername(std::string(PrefsHelper::kNoUsername));
  LevelStart();
  ASSERT_TRUE(offer_->IsShowing());
  offer_->OnClickClaim();
  ASSERT_TRUE(ads_->Finish()) << "no rewarded ad was asked for";
  host_.Advance(1.0);
  EXPECT_EQ(PrefsHelper::SelectedAvatar(), 15);
  EXPECT_FALSE(Locked(15));
  EXPECT_EQ(fake_.CallCount("UpdateAccount"), 0);
  EXPECT_EQ(fake_.CallCount("WriteLeaderboardRecord"), 0);
}

}  // namespace
}  // namespace AvatarOfferTests
