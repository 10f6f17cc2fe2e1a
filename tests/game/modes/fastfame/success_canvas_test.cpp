/*
 * Drives the FastFame result screen inside a mode frame, from a finished run's record to the
 * return to the entry screen. ShowResult stores the streak, hands over the record and starts the
 * Success state; the tests then step frames and watch the label, the popularity count, the streak
 * and the submits. The sequence plays a reaction, counts the label up, credits the points, waits
 * for an interstitial if one is due and then submits. Leaving partway must still settle the streak
 * and the points once, but must not submit.
 */
#include "game/modes/fastfame/success_canvas.h"

#include "engine/resource_store.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/modes/complete_animation.h"
#include "game/modes/complete_animation_prefab.h"
#include "game/modes/fastfame/fastfame_mode_prefab.h"
#include "game/modes/game_mode.h"
#include "game/modes/mode_prefab.h"
#include "game/modes/play_canvas.h"
#include "game/modes/success_popularity_module.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_device.h"
#include "tests/support/simulated_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using Fenra::GameMode::FastFame::SuccessCanvas;
using Mode = Enums::GameMode::GameMode;

// A controller that only counts the result screen's submits and returns to the entry screen.
class ResultController final : public Fenra::GameMode::GameMode {
 public:
  int submits = 0;
  void Submit() override {
    ++submits;
    // The state change runs as a task of its own, so it may still be under way when the submit
    // count has already risen.
    StartTask(SetState(GameModeState::Initial));
  }
};

// Listed as the first base of the fixture, so these doubles are constructed before WidgetFixture
// and destroyed after it. As plain members of the fixture they would be made later and go earlier.
struct ResultServices {
  TestSupport::FakeDevice device;
  TestSupport::FakeAnalytics analytics;
};

// The FastFame result screen as its builder makes it, in the generic frame with a counting
// controller, over the shipped reactions and the ad policy started over the simulated network
// (an interstitial up for a second); 100 popularity.
class FastFameSuccessCanvasTest : public ResultServices, public ModeWidgetTests::WidgetFixture {
 protected:
  FastFameSuccessCanvasTest() {
    // Makes the fixture's own store current before any screen is built. The destructor puts the
    // earlier one back, because otherwise the current store would point at a destroyed member.
    previousResources_ = Engine::ResourceStore::SetCurrent(&resources_);
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    Engine::Node* store = host_->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    // The Main list decides whether an interstitial is due; below its start level none is.
    main_ = store->AddChild("Main")->AddComponent<GameTests::FixedNextLevel>(1);
    main_->gameMode = Mode::Main;
    host_->CreateNode("MyAdManager")->AddComponent<FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager>();
    ads_.emplace(host_);
    reaction_ = Fenra::GameMode::BuildCompleteAnimation(AddFull(canvas_, "Reaction"));
    Fenra::SoundManager::Instance()->soundClips.push_back(
        {Fenra::SoundType::SFX_UI_WinLevelEnd_PopularityIncrease,
         {ClipOf(Fenra::SoundType::SFX_UI_WinLevelEnd_PopularityIncrease)},
         {}});
    Fenra::GameMode::ModeDefinition definition;
    definition.nodeName = "FastFameGameMode";
    definition.gameMode = Mode::FastFame;
    definition.controller = Fenra::GameMode::ControllerOf<ResultController>();
    // A bare PlayCanvas is enough, since no test here plays a run.
    definition.play = [](Engine::Node* screen) { return screen->AddComponent<Fenra::GameMode::PlayCanvas>(); };
    definition.success = [](Engine::Node* screen) -> Fenra::GameMode::SuccessCanvas* {
      return Fenra::GameMode::FastFame::BuildFastFameSuccessCanvas(screen);
    };
    frame_ = Fenra::GameMode::BuildModeFrame(AddFull(canvas_, "GameModes"), definition);
    controller_ = static_cast<ResultController*>(frame_.controller);
    // A screen of another type gives null here, which the builder test at the end asserts against.
    // The controller above can use a static_cast because the definition names its exact type.
    success_ = dynamic_cast<SuccessCanvas*>(frame_.success);
    // The tests write this starting count as a literal 100 in their expected totals, so the two
    // have to change together.
    Items::SetCount(ItemType::PopularityPoint, 100);
    host_.Frame();
  }
  ~FastFameSuccessCanvasTest() override { Engine::ResourceStore::SetCurrent(previousResources_); }

  // The result of a run with these stats, shown the way the controller's Success state shows it.
  void ShowResult(int streak, std::vector<std::pair<std::string, int>> stats) {
    // The streak has to be in place before the Success state starts, because the screen works from
    // the stored value: 4 becomes 5 on a win and 2 becomes 0 on a loss.
    Fenra::PrefsHelper::SetFastFameLevel(streak);
    Fenra::Classes::LevelData record;
    record.levelID = "0";
    // Creates the list even when no stats are given, so an empty argument means a present but
    // empty list, not a missing one.
    record.completeStats.emplace();
    for (const auto& [name, count] : stats) {
      auto stat = std::make_shared<Fenra::Classes::LevelCompleteStat>();
      stat->statName = name;
      stat->count = count;
      record.completeStats->push_back(stat);
    }
    success_->SetLevelData(record);
    controller_->StartTask(controller_->SetState(GameModeState::Success));
  }

  Fenra::GameMode::SuccessPopularityModule* Module() const { return success_->popularityModule.Get(); }

  Engine::ResourceStore resources_{Engine::ResourceStore::DefaultRoot()};
  Engine::ResourceStore* previousResources_ = nullptr;
  // Made after the scene's host and gone before it.
  std::optional<TestSupport::SimulatedAds> ads_;
  Fenra::RemoteConfigManager* remote_ = nullptr;
  GameTests::FixedNextLevel* main_ = nullptr;
  Fenra::GameMode::CompleteAnimation* reaction_ = nullptr;
  Fenra::GameMode::ModeFrame frame_;
  ResultController* controller_ = nullptr;
  SuccessCanvas* success_ = nullptr;
};

// The streak, points and showContinue go in; the rest is expected to come out. With no points,
// showContinue picks the reaction: 1 gives MULTIPLE_STREAK and 0 gives LOOSE.
struct ResultCase {
  const char* name;
  int streak;
  int points;
  int showContinue;
  const char* reaction;
  int streakAfter;
  // The distinct totals the popularity label shows: the start and one per count-up step.
  int labelValues;
};

class FastFameResultTest : public FastFameSuccessCanvasTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(FastFameResultTest, StreakReactionCountUpAndCreditThenBackToTheEntryScreen) {
  const ResultCase& c = GetParam();
  ShowResult(c.streak, {{"Point", c.points}, {"ShowContinue", c.showContinue}});
  std::vector<std::string> labels;
  bool sawCountBeforeCredit = false;
  bool sawFailedCaption = false;
  // The predicate also samples the screen: each call records what is visible at that moment, and
  // the run stops at the first submit or fails after 30 seconds.
  ASSERT_TRUE(host_->RunUntil(
      [&] {
        const std::string shown = Module()->text.Get()->GetText();
        // Only changes are stored, so a total that stands still for many frames counts once.
        if (labels.empty() || labels.back() != shown) labels.push_back(shown);
        // With 70 points this is the moment when the label reads 170 and the stored count is still
        // 100. A run without points is left out because its label equals the stored count from the
        // start.
        if (shown == std::to_string(100 + c.points) && c.points != 0 && Items::Count(ItemType::PopularityPoint) == 100) {
          sawCountBeforeCredit = true;
        }
        if (Module()->failedTextElement.Get()->GetNode()->ActiveSelf()) sawFailedCaption = true;
        return controller_->submits > 0;
      },
      30, TestSupport::TestHost::kFrame));
  EXPECT_TRUE(log.Contains(std::string("FastFame---") + c.reaction));
  EXPECT_EQ(Fenra::PrefsHelper::FastFameLevel(), c.streakAfter);
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 100 + c.points);
  EXPECT_EQ(static_cast<int>(labels.size()), c.labelValues);
  EXPECT_EQ(labels.back(), std::to_string(100 + c.points));
  EXPECT_EQ(sawCountBeforeCredit, c.points != 0) << "the label leads the wallet during the count-up";
  EXPECT_EQ(sawFailedCaption, c.points == 0);
  EXPECT_EQ(Module()->shine.Get()->ActiveSelf(), c.points != 0);
  // The sound plays once per result, not once per step: a win of 70 points has seven steps, and a
  // lost run has none but still plays it.
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_WinLevelEnd_PopularityIncrease), 1);
  EXPECT_EQ(controller_->submits, 1);
  // Gives the state change started by Submit time to finish before the state is read.
  host_.Advance(1);
  EXPECT_EQ(controller_->state, GameModeState::Initial);
}

// Points are counted in steps of ten, so 10 points show two totals (100 and 110), 70 points show
// eight (100 to 170), and a lost run shows only 100.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FastFameResultTest,
    ::testing::Values(ResultCase{"WonAtStreak0", 0, 10, 0, "WIN", 1, 2},
                      ResultCase{"WonAtStreak4", 4, 70, 0, "WIN", 5, 8},
                      ResultCase{"LostWithAStreakAtStake", 2, 0, 1, "MULTIPLE_STREAK", 0, 1},
                      ResultCase{"LostAtStreak0", 0, 0, 0, "LOOSE", 0, 1}),
    [](const ::testing::TestParamInfo<ResultCase>& row) { return std::string(row.param.name); });

TEST_F(FastFameSuccessCanvasTest, SevenStepsOf240MsCountSeventyPoints) {
  ShowResult(4, {{"Point", 70}, {"ShowContinue", 0}});
  std::vector<double> changes;
  std::string last;
  ASSERT_TRUE(host_->RunUntil(
      [&] {
        const std::string shown = Module()->text.Get()->GetText();
        // The first sample only sets the starting value; without the check for an empty string it
        // would be recorded as an eighth change.
        if (!last.empty() && shown != last) changes.push_back(host_->RealTime());
        last = shown;
        return controller_->submits > 0;
      },
      30, TestSupport::TestHost::kFrame));
  ASSERT_EQ(changes.size(), 7u);
  // Two waits of 120 ms per step, each ending on the first 60 Hz frame after it.
  for (std::size_t i = 1; i < changes.size(); ++i) {
    // Each of the two waits can overrun by up to a frame, hence a tolerance of two frames: at 60
    // Hz that is about 33 ms, so gaps from roughly 207 to 273 ms pass.
    EXPECT_NEAR(changes[i] - changes[i - 1], 0.24, 2 * TestSupport::TestHost::kFrame);
  }
}

// The expected streak assumes a start at 2, which both tests use: a win makes it 3 and a loss 0.
struct LeaveCase {
  const char* name;
  int points;
  int streakAfter;
};

class FastFameLeaveResultTest : public FastFameSuccessCanvasTest, public ::testing::WithParamInterface<LeaveCase> {};

// The back key asks for the main menu during the sequence; the mode hides its screens.
TEST_P(FastFameLeaveResultTest, LeavingDuringTheCountUpSettlesAndCreditsOnceAndDoesNotSubmit) {
  const LeaveCase& c = GetParam();
  // A loss at streak 2 has a streak at stake, so the flag is set for it, as in the matching
  // ResultCase row.
  ShowResult(2, {{"Point", c.points}, {"ShowContinue", c.points == 0 ? 1 : 0}});
  // Which caption appears depends on the outcome, and its appearance marks the point in the
  // sequence at which the test leaves.
  Fenra::UI::UIElement* caption =
      c.points != 0 ? Module()->plusPointElement.Get() : Module()->failedTextElement.Get();
  ASSERT_TRUE(host_->RunUntil([&] { return caption->GetNode()->ActiveSelf(); }, 10, TestSupport::TestHost::kFrame));
  controller_->StartTask(controller_->SetState(GameModeState::Hidden));
  // Long enough for a sequence that wrongly kept running to credit a second time or to submit.
  host_.Advance(10);
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 100 + c.points);
  EXPECT_EQ(Fenra::PrefsHelper::FastFameLevel(), c.streakAfter);
  EXPECT_EQ(controller_->submits, 0);
  EXPECT_EQ(controller_->state, GameModeState::Hidden);
}

TEST_P(FastFameLeaveResultTest, LeavingDuringTheReactionSettlesAndCreditsOnce) {
  const LeaveCase& c = GetParam();
  ShowResult(2, {{"Point", c.points}, {"ShowContinue", c.points == 0 ? 1 : 0}});
  // Leaves earlier than the test above, while the reaction is still playing, so the points and the
  // streak have to be settled without the count-up.
  ASSERT_TRUE(host_->RunUntil([this] { return reaction_->playingAnimation; }, 10, TestSupport::TestHost::kFrame));
  controller_->StartTask(controller_->SetState(GameModeState::Hidden));
  host_.Advance(10);
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 100 + c.points);
  EXPECT_EQ(Fenra::PrefsHelper::FastFameLevel(), c.streakAfter);
  EXPECT_EQ(controller_->submits, 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FastFameLeaveResultTest,
                         ::testing::Values(LeaveCase{"Won", 30, 3}, LeaveCase{"Lost", 0, 0}),
                         [](const ::testing::TestParamInfo<LeaveCase>& row) { return std::string(row.param.name); });

TEST_F(FastFameSuccessCanvasTest, TheReturnWaitsForTheInterstitial) {
  // Makes an interstitial due: the last one is set to time 0 and the Main list is raised from 1 to
  // the configured start level.
  Fenra::PrefsHelper::SetLastInterstitialTime(0);
  main_->nextIndex = remote_->InterstitialStart_level;
  ShowResult(0, {{"Point", 10}, {"ShowContinue", 0}});
  ASSERT_TRUE(host_->RunUntil([this] { return ads_->Showing(); }, 20, TestSupport::TestHost::kFrame))
      << "no interstitial was shown";
  // The points are already credited while the ad is up, so the credit does not depend on how the
  // ad ends.
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 110);
  // The simulated ad stays up for a second, so halfway through it must still be showing and the
  // submit must still be held back.
  host_.Advance(0.5);
  ASSERT_TRUE(ads_->Showing());
  EXPECT_EQ(controller_->submits, 0);
  ASSERT_TRUE(ads_->Finish());
  EXPECT_EQ(ads_->InterstitialShows(), 1);
  EXPECT_TRUE(host_->RunUntil([this] { return controller_->submits > 0; }, 2, TestSupport::TestHost::kFrame));
}

TEST_F(FastFameSuccessCanvasTest, ARecordWithoutStatsCountsAsALostRunAtStreakZero) {
  // Despite a streak of 3 the reaction is LOOSE and not MULTIPLE_STREAK, because a missing
  // ShowContinue stat has the same effect as 0.
  ShowResult(3, {});
  ASSERT_TRUE(host_->RunUntil([this] { return controller_->submits > 0; }, 20, TestSupport::TestHost::kFrame));
  EXPECT_TRUE(log.Contains("FastFame---LOOSE"));
  EXPECT_EQ(Fenra::PrefsHelper::FastFameLevel(), 0);
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 100);
}

TEST_F(FastFameSuccessCanvasTest, TheBuilderGivesTheScreenItsPointsPanel) {
  ASSERT_NE(success_, nullptr);
  ASSERT_NE(Module(), nullptr);
  EXPECT_NE(Module()->text.Get(), nullptr);
  EXPECT_NE(Module()->plusPointText.Get(), nullptr);
  EXPECT_NE(Module()->youEarnedTextElement.Get(), nullptr);
  EXPECT_NE(Module()->failedTextElement.Get(), nullptr);
  // Clears earlier entries so that the single error counted below comes from the call with a null
  // node.
  log.Clear();
  EXPECT_EQ(Fenra::GameMode::FastFame::BuildFastFameSuccessCanvas(nullptr), nullptr);
  EXPECT_EQ(log.CountErrors(), 1);
}

}  // namespace
