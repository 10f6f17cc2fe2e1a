/*
 * Plays FastFame runs up to the two panels that can interrupt them, the continue offer after a
 * wrong pick and the quit confirmation, and checks how each choice ends the run or lets it go on.
 * The fixture starts a run with a level and a streak, picks words by name and scripts the result
 * of a rewarded ad. In these tests successes_ also rises for a lost run, because that too goes on
 * to the result screen, so Point tells a win from a loss. failures_ rises when a run is quit. The
 * last tests follow the streak bar that drains on the panel.
 */
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/analytics_events.h"
#include "game/modes/fastfame/level_bar_continue_module.h"
#include "tests/game/modes/fastfame/play_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FastFamePlayTests {
namespace {

namespace Events = Fenra::AnalyticsEvents;
using Fenra::GameMode::FastFame::ContinueModule;
using Fenra::GameMode::FastFame::LevelBarContinueModule;
using Fenra::GameMode::FastFame::QuitModule;

std::string Numbered(std::string_view prefix) { return std::string(prefix) + "0000"; }

class FastFameContinue : public PlayFixture {
 protected:
  // A streak of 2, step 0 played right, then a wrong pick in step 1 up to the offer.
  void WrongPickWithStreak() {
    // The streak is 2 so that there is something to lose. Analytics is emptied last, so a test
    // sees only the events that follow the player's choice on the offer.
    StartRun(Level(3), 2);
    Pick("right0");
    PickWrongIntoOffer("wrong1-0");
    analytics_.Clear();
  }
  // Taps the offer's continue button; the rewarded ad it asks for ends with the outcome.
  void PressContinue(RewardedOutcome outcome = RewardedOutcome::Rewarded) {
    // The outcome is scripted before the tap, because the tap is what requests the ad. The ad
    // stays up until FinishAd is called, except for one that is not loaded, which ends by itself.
    ScriptAd(outcome);
    TapNode(ButtonOf("ContinuePanel", "ContinueButton"));
    host_.Frame();
  }
};

TEST_F(FastFameContinue, ARewardedAdRetriesTheSameStepWithTheWrongButtonInert) {
  WrongPickWithStreak();
  EXPECT_TRUE(play_->showContinue);
  EXPECT_EQ(Clickable(), 0) << "no word reacts behind the offer";
  EXPECT_TRUE(Pushed(Offer(), &ContinueModule::OnClickOk)) << "back declines while the offer shows";
  PressContinue();
  FinishAd();
  // The pick that was wrong keeps running while the offer is open and ends only once the offer is
  // settled, so its end marks the moment the step can be tried again.
  ASSERT_TRUE(host_->RunUntil([this] { return !play_->PickRunning(); }, 2, TestSupport::TestHost::kFrame));
  EXPECT_FALSE(Offer()->Showing());
  EXPECT_FALSE(Pushed(Offer(), &ContinueModule::OnClickOk));
  // The run stays on step 1: the ad neither skips the step nor starts the level over.
  EXPECT_EQ(play_->stepIndex, 1);
  EXPECT_EQ(successes_, 0);
  EXPECT_EQ(analytics_.Names(),
            (std::vector<std::string>{std::string(Events::FastFameContinue), Numbered(Events::FastFameContinuePrefix),
                                      std::string(Events::FastFameProtect), Numbered(Events::FastFameProtectPrefix),
                                      std::string(Events::RewardedTotal), std::string(Events::FastFameProtectRewarded)}));
  WordButton* wrong = Button("wrong1-0");
  EXPECT_EQ(wrong->state, WordButtonState::Wrong);
  // The wrong button still counts as clickable here, so its refusal to react comes from its Wrong
  // state and not from being switched off. The press below checks exactly that.
  EXPECT_EQ(Clickable(), Fenra::GameMode::FastFame::kWordButtons);
  Press("wrong1-0");
  host_.Frame();
  EXPECT_FALSE(play_->PickRunning()) << "the wrongly picked button no longer reacts";
  Pick("right1");
  Pick("right2");
  ASSERT_EQ(successes_, 1);
  EXPECT_EQ(Stat("Point"), 30);
  // The stat records that the offer was shown, even though the run was won in the end.
  EXPECT_EQ(Stat("ShowContinue"), 1);
}

class FastFameAdNotPaid : public FastFameContinue, public ::testing::WithParamInterface<RewardedOutcome> {};

// An ad that ends without a reward must leave the player where they were: the offer open, the run
// undecided and no event sent. The events from before the offer were emptied by the helper, so the
// list has to be completely empty.
TEST_P(FastFameAdNotPaid, ReopensTheChoiceWithoutAnEvent) {
  WrongPickWithStreak();
  PressContinue(GetParam());
  FinishAd();
  RunFor(0.5);
  EXPECT_TRUE(Offer()->Showing());
  EXPECT_FALSE(Offer()->hasClickButton);
  EXPECT_TRUE(analytics_.Names().empty());
  EXPECT_EQ(successes_, 0);
  // The choice is open again: another ad can be watched and pays out.
  PressContinue();
  FinishAd();
  ASSERT_TRUE(host_->RunUntil([this] { return !play_->PickRunning(); }, 2, TestSupport::TestHost::kFrame));
  EXPECT_FALSE(Offer()->Showing());
  // Two ads were requested but only the second paid out, so the event is sent once.
  EXPECT_EQ(analytics_.Count(std::string(Events::FastFameProtect)), 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FastFameAdNotPaid,
                         ::testing::Values(RewardedOutcome::Cancelled, RewardedOutcome::NotLoaded));

TEST_F(FastFameContinue, AnAdThatIsNotLoadedReopensTheChoiceToo) {
  WrongPickWithStreak();
  PressContinue(RewardedOutcome::NotLoaded);
  // There is no FinishAd here: an ad that never loaded has nothing to close, so the offer must
  // reopen by itself.
  RunFor(0.5);
  EXPECT_TRUE(Offer()->Showing());
  EXPECT_FALSE(Offer()->hasClickButton);
  EXPECT_EQ(successes_, 0);
}

TEST_F(FastFameContinue, DecliningLosesTheRunWithShowContinue) {
  WrongPickWithStreak();
  TapNode(ButtonOf("ContinuePanel", "DeclineButton"));
  // Declining still ends in successes_, since a lost run is shown on the result screen. Zero
  // points mark it as lost.
  ASSERT_TRUE(host_->RunUntil([this] { return successes_ > 0; }, 2, TestSupport::TestHost::kFrame));
  EXPECT_FALSE(Offer()->Showing());
  EXPECT_EQ(Stat("Point"), 0);
  EXPECT_EQ(Stat("ShowContinue"), 1);
  EXPECT_EQ(analytics_.Names(),
            (std::vector<std::string>{std::string(Events::FastFameContinue), Numbered(Events::FastFameContinuePrefix)}));
  // The play screen leaves the streak at 2 here. A quit run differs, because it never reaches the
  // result screen and has to reset the streak itself.
  EXPECT_EQ(Fenra::PrefsHelper::FastFameLevel(), 2) << "the result screen resets the streak of a lost run";
}

TEST_F(FastFameContinue, BackDeclinesButIsIgnoredWhileTheAdShows) {
  WrongPickWithStreak();
  PressContinue(RewardedOutcome::Cancelled);
  // The first back press comes while the ad is up and must not count as declining. Once the
  // cancelled ad has closed, the same key declines the offer and the run is lost.
  PressBack();
  RunFor(0.3);
  ASSERT_TRUE(ads_->Showing());
  EXPECT_TRUE(Offer()->Showing()) << "back while the ad loads is ignored";
  FinishAd();
  RunFor(0.3);
  PressBack();
  ASSERT_TRUE(host_->RunUntil([this] { return successes_ > 0; }, 2, TestSupport::TestHost::kFrame));
  EXPECT_EQ(Stat("ShowContinue"), 1);
  EXPECT_EQ(Stat("Point"), 0);
}

TEST_F(FastFameContinue, AnOfferWithoutItsPanelCountsAsDeclinedInsteadOfHangingTheRun) {
  StartRun(Level(2), 1);
  // An empty reference stands for a panel that is gone. The pick waits for the offer's answer, so
  // without a panel the offer has to answer by itself, or the run would never end.
  Offer()->parent = Engine::WeakRef<Engine::Node>();
  Pick("wrong0-1");
  ASSERT_TRUE(host_->RunUntil([this] { return successes_ > 0; }, 2, TestSupport::TestHost::kFrame));
  EXPECT_EQ(Stat("Point"), 0);
  EXPECT_EQ(Stat("ShowContinue"), 1);
  EXPECT_TRUE(log.Contains("ContinueModule.Show"));
}

class FastFameQuit : public PlayFixture {};

TEST_F(FastFameQuit, ConfirmingStoresNoPointsThroughTheQuitEndingAndResetsTheStreak) {
  StartRun(Level(3), 2);
  Pick("right0");
  OpenQuit();
  // With a streak of 2 the panel warns about losing the streak level. Without a streak it shows
  // the ticket part instead, as the cancel test below checks.
  EXPECT_TRUE(Quit()->loseLevelObjects->ActiveSelf());
  EXPECT_FALSE(Quit()->loseTicketObjects->ActiveSelf());
  TapNode(ButtonOf("QuitPanel", "QuitButton"));
  ASSERT_TRUE(host_->RunUntil([this] { return failures_ > 0; }, 2, TestSupport::TestHost::kFrame));
  EXPECT_EQ(successes_, 0) << "a quit run shows no result screen";
  // A quit run is reported as completed with zero points, so the status alone does not tell it
  // from a run played to its end.
  EXPECT_EQ(reported_->status, Status::Completed);
  EXPECT_EQ(Stat("Point"), 0);
  EXPECT_EQ(StatCount(), 1u) << "no ShowContinue on a quit run";
  EXPECT_EQ(Fenra::PrefsHelper::FastFameLevel(), 0);
  EXPECT_EQ(analytics_.Count(std::string(Events::FastFameExitYes)), 1);
  EXPECT_FALSE(Quit()->Showing());
  EXPECT_FALSE(Pushed(Quit(), &QuitModule::OnClickCancel));
  EXPECT_EQ(Clickable(), 0);
}

TEST_F(FastFameQuit, CancellingLetsTheRunGoOnWithItsButtonsBack) {
  StartRun(Level(2), 0);
  OpenQuit();
  EXPECT_FALSE(Quit()->loseLevelObjects->ActiveSelf());
  EXPECT_TRUE(Quit()->loseTicketObjects->ActiveSelf());
  // The word buttons are switched off while the panel is open, so a press must not start a pick.
  // They have to come back after the player stays, otherwise the run could not be finished.
  EXPECT_EQ(Clickable(), 0) << "no word reacts behind the quit confirmation";
  Press("right0");
  host_.Frame();
  EXPECT_FALSE(play_->PickRunning());
  TapNode(ButtonOf("QuitPanel", "StayButton"));
  RunFor(0.3);
  EXPECT_FALSE(Quit()->Showing());
  EXPECT_EQ(analytics_.Count(std::string(Events::FastFameExitNo)), 1);
  EXPECT_EQ(failures_, 0);
  EXPECT_EQ(Clickable(), Fenra::GameMode::FastFame::kWordButtons);
  Pick("right0");
  Pick("right1");
  EXPECT_EQ(successes_, 1);
  EXPECT_EQ(Stat("Point"), 10);
}

TEST_F(FastFameQuit, BackDuringARunOpensTheQuitConfirmationAndBackAgainStays) {
  StartRun(Level(2), 3);
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u) << "the run screen's own back action";
  PressBack();
  RunFor(0.2);
  EXPECT_TRUE(Quit()->Showing()) << "back asks before leaving the run";
  EXPECT_EQ(backs_, 0) << "back does not leave the run with the streak untouched";
  // The panel puts its own cancel action above the run screen's, so the second press closes the
  // panel. The run screen's action is left below it for the next press.
  PressBack();
  RunFor(0.3);
  EXPECT_FALSE(Quit()->Showing());
  EXPECT_EQ(failures_, 0);
  EXPECT_EQ(Fenra::PrefsHelper::FastFameLevel(), 3);
  // Back again opens it again, and the run screen's action goes once the run has ended.
  PressBack();
  RunFor(0.2);
  EXPECT_TRUE(Quit()->Showing());
  TapNode(ButtonOf("QuitPanel", "QuitButton"));
  RunFor(0.3);
  EXPECT_EQ(failures_, 1);
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty()) << "nothing of the run is left on the back-key stack";
}

TEST_F(FastFameQuit, TheRunScreensBackActionGoesWhenTheRunIsWon) {
  StartRun(Level(1), 0);
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
  // Level(1) has a single step, so one right pick wins the run. A back action left behind would
  // later act on a run that no longer exists.
  Pick("right0");
  EXPECT_EQ(successes_, 1);
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
}

TEST_F(FastFameQuit, HidingTheScreenClosesAPanelAndDropsItsBackAction) {
  StartRun(Level(2), 1);
  OpenQuit();
  // ForceHide returns a task that Finish runs to its end. Hiding closes the panel without treating
  // it as an answer, so there is neither a failure nor an event for staying.
  Engine::Task<void> hidden = play_->ForceHide();
  Finish(hidden);
  RunFor(0.3);
  EXPECT_FALSE(Quit()->Showing());
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
  EXPECT_EQ(failures_, 0);
  EXPECT_EQ(analytics_.Count(std::string(Events::FastFameExitNo)), 0) << "nobody chose to stay";
}

// The drain of the panels' streak bar, sampled just before each level's tween ends.
class FastFameDrain : public PlayFixture {
 protected:
  LevelBarContinueModule* Bar() const { return Quit()->levelBarContinueModule.Get(); }
  float Value() const { return Bar()->slider->Value(); }
  Engine::Color Fill() const { return Bar()->barImage->GetColor(); }
};

TEST_F(FastFameDrain, AStreakOfThreeDrainsLevelByLevelToEmptyInTheEndColour) {
  StartRun(Level(2), 3);
  OpenQuit();
  EXPECT_FLOAT_EQ(Value(), 0.75f) << "the bar starts full at the streak";
  // A streak level is a quarter of the bar, so 3 starts at 0.75. The first value repeats the
  // start, because the first tween already ends there. The next three each take off 0.25 until the
  // bar is empty. The tolerance allows for sampling just before a tween ends.
  const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (float value : expected) {
    RunFor(LevelBarContinueModule::kDrainSeconds);
    EXPECT_NEAR(Value(), value, 0.02f);
  }
  EXPECT_NEAR(Fill().r, Bar()->barEndColor.r, 0.02f);
  EXPECT_NEAR(Fill().g, Bar()->barEndColor.g, 0.02f);
  const auto* label = play_->GetNode()->Find("QuitPanel/Plate/LoseLevel/LevelBar/Multiplier")
                          ->GetComponent<Engine::UI::Text>();
  EXPECT_EQ(label->GetText(), "x1");
  // The button animation and 800 ms later, the next pass starts full again.
  RunFor(1.6);
  // At the end of the drain the bar was near 0, so a value above one half can only come from a new
  // pass that has started again from 0.75.
  EXPECT_GT(Value(), 0.5f);
}

TEST_F(FastFameDrain, WithNoStreakTheQuitBarDoesNotMove) {
  StartRun(Level(2), 0);
  // 0.6 is not a multiple of a quarter, so no streak level could produce it. If the drain touched
  // the slider at all, the value would change.
  Bar()->slider->SetValue(0.6f);
  OpenQuit();
  RunFor(2);
  EXPECT_FLOAT_EQ(Value(), 0.6f);
}

TEST(FastFameDrainColour, TheColourMovesOnlyOnceTheBarLeavesFull) {
  // Streak 6 on a slider ending at 1: the drain starts at 1.
  const std::pair<int, float> table[] = {{6, 0}, {5, 0}, {4, 0}, {3, 0.25f}, {1, 0.75f}, {0, 1}};
  // The level's bar value is a quarter of it, and progress is one minus that value over the start.
  // Level 3 gives 1 - 0.75 / 1 = 0.25. Levels 4 to 6 fill the bar or go beyond it, so progress
  // stays at 0.
  for (const auto& [level, progress] : table) {
    EXPECT_FLOAT_EQ(LevelBarContinueModule::ColorProgress(level, 1.0f), progress) << level;
  }
  // With a start of 0.75, level 2 stands at 0.5, so a third of the way is done. The colour is
  // measured from where the drain began and not from a full slider.
  EXPECT_FLOAT_EQ(LevelBarContinueModule::ColorProgress(2, 0.75f), 1 - 0.5f / 0.75f);
  EXPECT_FLOAT_EQ(LevelBarContinueModule::ColorProgress(0, 0.0f), 1) << "an empty start never divides by 0";
}

}  // namespace
}  // namespace FastFamePlayTests
