/*
 * Runs the main mode's level-end screen, and the play screen's end banner, on a simulated clock
 * with doubles for the device, analytics and ads. A screen test hands over a level record, starts
 * the show, runs its task to the end and then advances the clock further, because the panels
 * appear only after that task has completed. Claims are made by pointer taps and judged by the
 * wallet's pending amounts, a submit counter and the state of the simulated ad. Wallet,
 * preferences and event log carry over between the rounds of a loop, so looping tests reset what
 * they depend on.
 */
#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/modes/complete_animation.h"
#include "game/data/level_data_group.h"
#include "game/modes/main/success_animation.h"
#include "game/modes/main/success_animation_prefab.h"
#include "game/modes/main/success_canvas.h"
#include "game/modes/main/success_canvas_prefab.h"
#include "game/modes/main/success_canvas_reward_module.h"
#include "game/ui/widgets/popularity_bar.h"
#include "game/ui/widgets/rate_module.h"
#include "game/ui/base/button.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_device.h"
#include "tests/support/simulated_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Fenra::Extensions::Database::ExtensionMethods::AddCache;
using Fenra::Extensions::Database::ExtensionMethods::CacheCount;
using Fenra::Extensions::Database::ExtensionMethods::Count;
using Fenra::Extensions::Database::ExtensionMethods::SetCount;
using Fenra::GameMode::CompleteAnimation;
using Fenra::GameMode::Main::SuccessCanvas;
using RewardedOutcome = RewardedAdResult;

using GameTests::FixedNextLevel;

// The platform doubles outlive the scene.
struct Services {
  TestSupport::FakeDevice device;
  TestSupport::FakeAnalytics analytics;
};

// Builds the completed-level record that the screen reads its result from. The grade travels as
// the count of the "Condition" stat, 0 for A up to 4 for E, so Record(3, 2, 40) is level "main-3"
// finished with a C and 40 points.
Fenra::Classes::LevelData Record(int levelIndex, int grade, int points) {
  Fenra::Classes::LevelData record;
  record.levelID = "main-" + std::to_string(levelIndex);
  record.levelIndex = levelIndex;
  record.status = Status::Completed;
  record.completeStats.emplace();
  // Only the first entry spells out its pair type; the other two braces are converted to the type
  // deduced from it.
  for (const auto& [name, count] : {std::pair<const char*, int>{"Condition", grade}, {"Perfect", 2}, {"Point", points}}) {
    auto stat = std::make_shared<Fenra::Classes::LevelCompleteStat>();
    stat->statName = name;
    stat->count = count;
    record.completeStats->push_back(stat);
  }
  return record;
}

// Services comes first among the bases, so the doubles are built before the fixture's scene and
// destroyed after it.
class MainSuccessCanvasTest : public Services, public ModeWidgetTests::WidgetFixture {
 protected:
  // Builds the scene in dependency order: remote config and database first, then the ads, which
  // need the host, and last the screen under a canvas node of its own.
  MainSuccessCanvasTest() {
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    Engine::Node* store = host_->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    // This level group lets a test pick the next level by writing nextIndex, which is how the
    // interstitial tests move across the ad policy's start level.
    main_ = store->AddChild("Main")->AddComponent<FixedNextLevel>(1);
    main_->gameMode = Enums::GameMode::GameMode::Main;
    // The ad network's revenue events are the ad layer's; these tests check the game's own.
    analytics.Ignore("ad_impression");
    ads_.emplace(host_);

    Engine::Node* canvasNode = AddFull(canvas_, "SuccessCanvas");
    screen_ = Fenra::GameMode::Main::BuildMainSuccessCanvas(AddFull(canvasNode, "Screen"));
    screen_->SetParentCanvas(canvasNode);
    // The canvas starts hidden so that Show has to bring it up. The interstitial test reads this
    // same node to tell whether the screen is being held back.
    canvasNode->SetActive(false);
    screen_->onClickSubmit = [this] { ++submits_; };
    const Fenra::SoundType sliding = Fenra::SoundType::SFX_UI_QuestionsAnswers_Sliding;
    // Registers a clip for the sliding sound, whose plays the first test counts.
    Fenra::SoundManager::Instance()->soundClips.push_back({sliding, {ClipOf(sliding)}, {}});
  }

  // The wallet as the play screen leaves it at a level's success: the popularity count from
  // earlier levels and this level's points already pending.
  void LeaveWalletAsPlayScreen(int popularity, int levelPoints) {
    // Counted and pending amounts are separate: (300, 90) leaves a count of 300 with 90 waiting in
    // the cache, and the screen is expected to present 390 without changing either.
    SetCount(ItemType::PopularityPoint, popularity);
    AddCache(ItemType::PopularityPoint, levelPoints);
  }

  // The controller's part: the record, then the show; the show and everything after it run out.
  void ShowAndSettle(const Fenra::Classes::LevelData& record) {
    screen_->SetLevelData(record);
    Engine::Task<void> shown = screen_->Show();
    Finish(shown);
    // The task returned by Show ends before the reward panel's 350 ms wait does, so finishing it
    // is not enough. Four more seconds bring out the panels and buttons that the callers go on to
    // tap.
    host_.Advance(4.0);
  }

  // Looks the button up on each call, so tests always act on the one the screen currently refers
  // to.
  Fenra::UI::Base::Button* ClaimButton() const { return screen_->claimButton.Get(); }
  Fenra::UI::Base::Button* RewardedButton() const { return screen_->rewardedClaimButton.Get(); }

  // A pointer tap on the middle of the button, as a player's press.
  void Tap(const Fenra::UI::Base::Button* button) {
    // The tap is aimed by position and goes through the event system instead of calling the
    // button's handler, so the route from pointer to button is tested too. The frames afterwards
    // let the claim that follows run.
    const Engine::Rect rect = Engine::UI::RectTransform::Of(button->GetNode())->WorldRect();
    host_->Events().Tap({rect.x + rect.width / 2, rect.y + rect.height / 2});
    host_.Frames(3);
  }

  // The ad policy over the simulated network: made after the scene's host and gone before it.
  std::optional<TestSupport::SimulatedAds> ads_;
  Fenra::RemoteConfigManager* remote_ = nullptr;
  FixedNextLevel* main_ = nullptr;
  SuccessCanvas* screen_ = nullptr;
  // Raised once per onClickSubmit, the callback through which the screen reports that the player
  // is leaving it. It is not reset within a test.
  int submits_ = 0;
};

TEST_F(MainSuccessCanvasTest, TutorialLevelRingTakesInItsPointsAndTheFinishEventCarriesB) {
  LeaveWalletAsPlayScreen(0, 125);
  ShowAndSettle(Record(0, 1, 125));
  Fenra::PopularityBar* bar = screen_->popularityBar.Get();
  // Nothing was counted before this level, so the bar's figure is 0 plus the 125 pending points.
  EXPECT_EQ(bar->initialPoint, 125);
  EXPECT_EQ(analytics.Count("c_finish_level_B"), 1);
  EXPECT_EQ(screen_->headerText.Get()->GetText(), "B");
  // The sliding sound is checked one frame after the settled show.
  host_.Frame();
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_QuestionsAnswers_Sliding), 1);
}

// The level's popularity is pending from the play screen's success on; the level-end screen and
// its claims must not grant it a second time.
TEST_F(MainSuccessCanvasTest, PopularityPendingFromThePlayScreenIsNotAddedAgain) {
  for (const bool rewarded : {false, true}) {
    SCOPED_TRACE(rewarded ? "rewarded claim" : "free claim");
    // Drops both the loaded wallet and the stored values. Otherwise the 90 points left pending by
    // the free round would still be there when the rewarded round adds its own.
    Fenra::Database::Wallet::Wallet::Unload();
    prefs.DeleteAll();
    LeaveWalletAsPlayScreen(300, 90);
    ShowAndSettle(Record(12, 0, 90));
    EXPECT_EQ(screen_->popularityBar.Get()->initialPoint, 390) << "the ring moves from the count (without the pending points) by the level's points";
    // Scripted in both rounds, but the free claim never uses it: Finish then returns false because
    // no ad was up.
    ads_->ScriptRewarded({RewardedOutcome::Rewarded});
    Tap(rewarded ? RewardedButton() : ClaimButton());
    EXPECT_EQ(ads_->Finish(), rewarded) << "only the rewarded claim asks for an ad";
    host_.Advance(1.0);
    // Same figures as before the show. A second grant would make 180 pending, and an early
    // delivery would move the 90 into the count.
    EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 90);
    EXPECT_EQ(Count(ItemType::PopularityPoint), 300);
  }
  // One submit from each round, since the counter runs on through the loop.
  EXPECT_EQ(submits_, 2);
}

TEST_F(MainSuccessCanvasTest, FinishEventAndGradeLetterFollowTheGrade) {
  const char* letters[] = {"A", "B", "C", "D", "E"};
  for (int grade = 0; grade < 5; ++grade) {
    SCOPED_TRACE(letters[grade]);
    // The whole list of event names is compared below, so the previous grade's event has to be
    // gone. The exact match also rules out a second event beside the finish event.
    analytics.Clear();
    ShowAndSettle(Record(3, grade, 40));
    EXPECT_EQ(analytics.Names(), std::vector<std::string>{std::string("c_finish_level_") + letters[grade]});
    EXPECT_EQ(screen_->headerText.Get()->GetText(), letters[grade]);
  }
}

// Uses amounts set on the remote config, so the texts must come from there. It also separates the
// two stages of the show: buttons become clickable when the task completes, panels follow later.
TEST_F(MainSuccessCanvasTest, CompletedShowRevealsRewardRatingAndButtonsWithTheRemoteAmounts) {
  remote_->LevelEndFreeCoin = 7;
  remote_->LevelEndRewardedCoin = 40;
  Fenra::PrefsHelper::SetSelectedLanguage(37);
  auto* localization = host_->CreateNode("Localization")->AddComponent<Fenra::LocalizationManager>();
  // The key has a text for two languages. Expecting "Al 40" below shows that the selected
  // language, 37, is the one looked up, and that the amount is put after the word.
  localization->localizedTexts = {{"Get", {{37, "Al"}, {10, "Get"}}}};

  screen_->SetLevelData(Record(3, 2, 40));
  Engine::Task<void> shown = screen_->Show();
  Finish(shown);
  EXPECT_TRUE(ClaimButton()->canClick);
  EXPECT_FALSE(screen_->rewardModule.Get()->IsActive()) << "the reward panel waits 350 ms";
  // 0.3 s is still short of the 350 ms wait, so the panel must stay hidden; the next advance goes
  // well past it.
  host_.Advance(0.3);
  EXPECT_FALSE(screen_->rewardModule.Get()->IsActive());
  host_.Advance(4.0);
  EXPECT_TRUE(screen_->rewardModule.Get()->IsActive());
  EXPECT_TRUE(screen_->rateModule.Get()->IsActive());
  EXPECT_TRUE(screen_->claimButtonUIElement.Get()->IsActive());
  EXPECT_TRUE(screen_->rewardedClaimButtonUIElement.Get()->IsActive());
  // The free amount appears twice, in the reward panel and on the free claim button, and both must
  // agree.
  EXPECT_EQ(screen_->rewardModule.Get()->countText.Get()->GetText(), "7");
  EXPECT_EQ(screen_->baseRewardCountText.Get()->GetText(), "7");
  EXPECT_EQ(screen_->rewardedRewardCountText.Get()->GetText(), "Al 40");
}

// The mode hides the screen (a claim, say) while its completed show still runs: the rest stays
// undone, so nothing of it shows over the main menu; a screen that has left shows none of it
// either.
TEST_F(MainSuccessCanvasTest, WhenItsWorkEndsTheCompletedShowStopsWhereItIs) {
  const double moments[] = {0.1, 0.5};  // before the reward panel; before the buttons' panels
  for (const double seconds : moments) {
    SCOPED_TRACE(seconds);
    screen_->SetLevelData(Record(3, 2, 40));
    Engine::Task<void> shown = screen_->Show();
    Finish(shown);
    host_.Advance(seconds);
    // Remembered because it differs between the moments: the panel's 350 ms wait is still running
    // at 0.1 s and over at 0.5 s. Ending the work must keep whichever state was reached.
    const bool rewardShown = screen_->rewardModule.Get()->IsActive();
    screen_->EndWork();
    host_.Advance(4.0);
    EXPECT_EQ(screen_->rewardModule.Get()->IsActive(), rewardShown);
    EXPECT_FALSE(screen_->claimButtonUIElement.Get()->IsActive());
    EXPECT_FALSE(screen_->rewardedClaimButtonUIElement.Get()->IsActive());
    // Hides the screen so that the second moment starts from a fresh show.
    Engine::Task<void> hidden = screen_->ForceHide();
    Finish(hidden);
  }
}

// The work ends (the mode moves on) while the screen's show still animates: its completion starts
// nothing of the result, neither the finish event nor the panels, and the buttons stay off.
TEST_F(MainSuccessCanvasTest, WorkEndedDuringTheShowLeavesTheCompletedShowUndone) {
  // A half-second animation gives the show a middle to interrupt; the 0.2 s advance below lands
  // inside it.
  screen_->SetShowAnimations({Ref(AddAnimation(canvas_, "success show", 0.5f))});
  screen_->SetLevelData(Record(3, 2, 40));
  Engine::Task<void> shown = screen_->Show();
  host_.Advance(0.2);
  ASSERT_FALSE(shown.IsCompleted()) << "the show must still animate";
  screen_->EndWork();
  // The task still runs to its end after EndWork. What must be missing is the work that normally
  // follows completion, and the extra four seconds give it time to appear if it were started.
  Finish(shown);
  host_.Advance(4.0);
  EXPECT_EQ(analytics.Count("c_finish_level_C"), 0);
  EXPECT_FALSE(screen_->rewardModule.Get()->IsActive());
  EXPECT_FALSE(screen_->rateModule.Get()->IsActive());
  EXPECT_FALSE(screen_->claimButtonUIElement.Get()->IsActive());
  EXPECT_FALSE(screen_->rewardedClaimButtonUIElement.Get()->IsActive());
  EXPECT_FALSE(ClaimButton()->canClick);
  EXPECT_FALSE(RewardedButton()->canClick);
}

// Taps three times in a row, the last time on the other button. Only the first tap may count,
// because a claim switches both buttons off.
TEST_F(MainSuccessCanvasTest, FreeClaimGrantsPendingCoinsOnceAndLeaves) {
  ShowAndSettle(Record(3, 0, 60));
  const int coins = Count(ItemType::Coin);
  Tap(ClaimButton());
  Tap(ClaimButton());
  Tap(RewardedButton());
  EXPECT_EQ(CacheCount(ItemType::Coin), remote_->LevelEndFreeCoin);
  EXPECT_EQ(Count(ItemType::Coin), coins) << "claimed coins are pending; the main menu delivers them";
  EXPECT_EQ(submits_, 1);
  EXPECT_FALSE(ClaimButton()->canClick);
  EXPECT_FALSE(RewardedButton()->canClick);
  EXPECT_EQ(ads_->RewardedShows(), 0);
}

TEST_F(MainSuccessCanvasTest, ButtonsDoNothingBeforeTheShowHasCompleted) {
  screen_->SetLevelData(Record(3, 0, 60));
  // A next level equal to the start level is enough for the ad policy to show an interstitial,
  // which keeps Show waiting and its task incomplete.
  main_->nextIndex = remote_->InterstitialStart_level;
  Engine::Task<void> shown = screen_->Show();
  host_.Frames(3);
  ASSERT_TRUE(ads_->Showing()) << "the show waits for the interstitial";
  ASSERT_FALSE(shown.IsCompleted());
  screen_->ParentCanvas()->SetActive(true);  // visible early, e.g. under the ad
  ClaimButton()->GetNode()->SetActive(true);
  Tap(ClaimButton());
  // Without this check the test could pass for the wrong reason, with the ad already gone when the
  // tap arrived.
  ASSERT_TRUE(ads_->Showing()) << "the tap must come while the ad is up";
  EXPECT_EQ(submits_, 0);
  EXPECT_EQ(CacheCount(ItemType::Coin), 0);
  // Closes the ad and lets the show run out, so no unfinished task is left when the scene is torn
  // down.
  EXPECT_TRUE(ads_->Finish());
  Finish(shown);
}

// One way a rewarded claim can end. Grants is the expectation for everything at once: coins,
// submit, event and locked buttons.
struct RewardedCase {
  const char* name;
  RewardedOutcome outcome;
  bool offline;
  bool grants;
};

// Adds the parameter through WithParamInterface because the fixture already is a gtest Test;
// TestWithParam would bring in a second Test base.
class MainSuccessCanvasRewardedTest : public MainSuccessCanvasTest,
                                      public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(MainSuccessCanvasRewardedTest, RewardedClaimGrantsOnlyWhenRewarded) {
  const RewardedCase& c = GetParam();
  ShowAndSettle(Record(3, 0, 60));
  ads_->ScriptRewarded({c.outcome});
  device.SetReachable(!c.offline);
  // Removes the finish event logged by the show, so only events of the claim are left.
  analytics.Clear();
  Tap(RewardedButton());
  EXPECT_EQ(ads_->Finish(), !c.offline) << "offline, no ad is asked of the network";
  host_.Frames(5);
  EXPECT_EQ(CacheCount(ItemType::Coin), c.grants ? remote_->LevelEndRewardedCoin : 0);
  EXPECT_EQ(submits_, c.grants ? 1 : 0);
  EXPECT_EQ(analytics.Count("c_add_levelend_rewarded"), c.grants ? 1 : 0);
  // A refused claim must leave both buttons usable so the player can try again or take the free
  // amount; a granted one locks them both.
  EXPECT_EQ(RewardedButton()->canClick, !c.grants);
  EXPECT_EQ(ClaimButton()->canClick, !c.grants);
  EXPECT_EQ(screen_->ClaimStarted(), c.grants);
}

// The offline case scripts a rewarded outcome on purpose: only the missing connection can then be
// what prevents the grant.
INSTANTIATE_TEST_SUITE_P(
    Results, MainSuccessCanvasRewardedTest,
    ::testing::Values(RewardedCase{"Rewarded", RewardedOutcome::Rewarded, false, true},
                      RewardedCase{"Cancelled", RewardedOutcome::Cancelled, false, false},
                      RewardedCase{"NotLoaded", RewardedOutcome::NotLoaded, false, false},
                      RewardedCase{"Offline", RewardedOutcome::Rewarded, true, false}),
    [](const ::testing::TestParamInfo<RewardedCase>& param) { return std::string(param.param.name); });

// A cancelled ad must leave nothing behind. The pending coins are exactly the free amount, and the
// one submit belongs to the second tap.
TEST_F(MainSuccessCanvasTest, CancelledRewardedThenFreeClaimGrantsTheFreeAmountOnly) {
  ShowAndSettle(Record(3, 0, 60));
  ads_->ScriptRewarded({RewardedOutcome::Cancelled});
  Tap(RewardedButton());
  ASSERT_TRUE(ads_->Finish()) << "no ad was asked for";
  Tap(ClaimButton());
  EXPECT_EQ(CacheCount(ItemType::Coin), remote_->LevelEndFreeCoin);
  EXPECT_EQ(submits_, 1);
}

TEST_F(MainSuccessCanvasTest, RewardedAmountReplacesTheFreeOne) {
  ShowAndSettle(Record(3, 0, 60));
  ads_->ScriptRewarded({RewardedOutcome::Rewarded});
  Tap(RewardedButton());
  ASSERT_TRUE(ads_->Finish()) << "no ad was asked for";
  Tap(ClaimButton());
  // The remote config keeps its defaults in this test, so the literal pins the default rewarded
  // amount. The free tap after it must add nothing.
  EXPECT_EQ(CacheCount(ItemType::Coin), 25);
  EXPECT_EQ(submits_, 1);
}

TEST_F(MainSuccessCanvasTest, InterstitialHoldsTheScreenOnlyWhenTheAdPolicyShowsOne) {
  struct Case {
    const char* name;
    bool pastStartLevel;
    bool shows;
  };
  for (const Case& c : {Case{"below the start level", false, false}, Case{"past the start level", true, true}}) {
    SCOPED_TRACE(c.name);
    analytics.Clear();
    screen_->ParentCanvas()->SetActive(false);  // hidden, as the controller leaves it before a show
    // Clears the stored time of the last interstitial, so that the start level is what separates
    // the two rounds.
    Fenra::PrefsHelper::SetLastInterstitialTime(0);
    // Tests both sides of the boundary: one below the start level shows no ad, the start level
    // itself does.
    main_->nextIndex = c.pastStartLevel ? remote_->InterstitialStart_level : remote_->InterstitialStart_level - 1;
    screen_->SetLevelData(Record(c.pastStartLevel ? 9 : 1, 0, 60));
    Engine::Task<void> shown = screen_->Show();
    host_.Frames(10);
    EXPECT_EQ(ads_->Showing(), c.shows);
    // While the ad is up the canvas must stay hidden. Without an ad, ten frames are enough for it
    // to be visible.
    EXPECT_EQ(screen_->ParentCanvas()->ActiveInHierarchy(), !c.shows);
    EXPECT_EQ(ads_->Finish(), c.shows);
    Finish(shown);
    EXPECT_TRUE(screen_->ParentCanvas()->ActiveInHierarchy());
    EXPECT_EQ(analytics.Count("c_add_interstitial_total"), c.shows ? 1 : 0);
  }
}

// ---- The end banner of the play screen ----

class MainSuccessAnimationTest : public ModeWidgetTests::WidgetFixture {
 protected:
  MainSuccessAnimationTest() {
    Engine::Node* reactionNode = AddFull(canvas_, "Reaction");
    reaction_ = reactionNode->AddComponent<CompleteAnimation>();
    CompleteAnimation::AnswerGameModeGroup mainGroup;
    for (int grade = 0; grade < 5; ++grade) {
      // Each of the five grades gets a reaction, so the banner finds one whichever grade a test
      // shows.
      mainGroup.answerGroups.push_back({static_cast<CompleteAnimation::Condition>(grade), {{"Nice", {}, false}}});
    }
    reaction_->answerGameModeGroup = {mainGroup};
    banner_ = Fenra::GameMode::Main::BuildSuccessAnimation(AddFull(canvas_, "Play"));
    host_.Frame();
  }

  CompleteAnimation* reaction_ = nullptr;
  Fenra::GameMode::Main::SuccessAnimation* banner_ = nullptr;
};

TEST_F(MainSuccessAnimationTest, ConfettiOnlyForAOrBSevenHundredMsAfterTheBanner) {
  for (int grade = 0; grade < 5; ++grade) {
    SCOPED_TRACE(grade);
    Engine::UI::ParticleEmitter* confetti = banner_->confettiParticle.Get();
    // The emitter's play count accumulates over the loop, so each grade is compared with the count
    // before its own show.
    const int plays = confetti->PlayCount();
    Engine::Task<void> shown = banner_->Show(static_cast<CompleteAnimation::Condition>(grade));
    EXPECT_TRUE(banner_->uiElement.Get()->IsActive());
    host_.Advance(0.5);  // the banner's show (0.3 s) and part of the pause
    EXPECT_TRUE(reaction_->playingAnimation) << "the reaction starts once the banner has shown";
    EXPECT_EQ(confetti->PlayCount(), plays);
    // Now 1.1 s in, past the 0.3 s show and the 0.7 s pause. Grades 0 and 1, A and B, must have
    // started the confetti; the others must not.
    host_.Advance(0.6);
    EXPECT_EQ(confetti->PlayCount(), plays + (grade <= 1 ? 1 : 0));
    EXPECT_FALSE(shown.IsCompleted());
    Finish(shown);
    EXPECT_FALSE(banner_->uiElement.Get()->IsActive());
    EXPECT_FALSE(confetti->IsPlaying());
    // Gives the reaction time to run out before the next grade starts one.
    host_.Advance(3.0);
  }
}

TEST_F(MainSuccessAnimationTest, BecomingActiveHidesTheBannerAtOnce) {
  Engine::Task<void> shown = banner_->Show(CompleteAnimation::Condition::A);
  // Past the 1.0 s at which an A starts its confetti, so banner and particles are both live when
  // the node is switched off and on. Re-enabling must clear them at once, with no frame in
  // between.
  host_.Advance(1.2);
  ASSERT_TRUE(banner_->confettiParticle.Get()->IsPlaying());
  banner_->GetNode()->SetActive(false);
  banner_->GetNode()->SetActive(true);
  EXPECT_FALSE(banner_->uiElement.Get()->IsActive());
  EXPECT_FALSE(banner_->confettiParticle.Get()->IsPlaying());
}

}  // namespace
