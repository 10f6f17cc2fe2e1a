/*
 * Steps the clock through the streak bar's walk from one level to another and checks slider,
 * markers, multiplier label and sound times on the way. Walk() sets both ends and keeps the
 * running task, which tests drive to its end before they read the final look. lastFastFameLevel is
 * the start of a walk and also moves on as levels are reached, so it tells how far a walk has
 * come. Some tests skip Walk() and call the bar or its multiplier module directly.
 */
#include "game/modes/fastfame/level_bar.h"

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/modes/fastfame/multiplier_module.h"
#include "game/modes/fastfame/step_sample.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/fastfame/fastfame_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fenra::GameMode::FastFame::LevelBar;
using Fenra::GameMode::FastFame::MultiplierModule;
using Fenra::GameMode::FastFame::StepSample;
using Fenra::PrefsHelper;
using Fenra::SoundType;

// The entry screen's streak bar, shown, with the saved streak level set by each test.
class FastFameLevelBarTest : public FastFameTests::FastFameFixture {
 protected:
  FastFameLevelBarTest() {
    // These tests never enter the mode, so nothing else would show the canvas that holds the bar.
    frame_.initialCanvas->SetActive(true);
    bar_ = entry_->levelBar.Get();
    host_.Frame();
  }

  MultiplierModule* Module() const { return bar_->multiplierModule.Get(); }
  std::string Label() const { return Module()->countText.Get()->GetText(); }
  float Value() const { return bar_->slider.Get()->Value(); }

  // Per marker: D reached, C current, - neither.
  std::string Markers() const {
    std::string looks;
    for (const auto& ref : bar_->stepSamples) {
      const StepSample* marker = ref.Get();
      const bool reached = marker->completedElement.Get()->IsActive();
      const bool current = marker->currentObject.Get()->ActiveSelf();
      // Reached is tested first, so a marker with both looks switched on reads D.
      looks += reached ? 'D' : (current ? 'C' : '-');
    }
    return looks;
  }

  // Runs the walk from `from` to the saved level `to`; the real time it started at.
  double Walk(int from, int to) {
    // Both ends must be set before Initialize(), because the call itself already begins the walk:
    // playingAnimation is up before a frame has run. Assigning walk_ destroys the task it held, so
    // a test that still needs an earlier walk moves it out first.
    bar_->lastFastFameLevel = from;
    PrefsHelper::SetFastFameLevel(to);
    const double start = host_->RealTime();
    walk_ = std::make_unique<Engine::Task<void>>(bar_->Initialize());
    return start;
  }

  LevelBar* bar_ = nullptr;
  // As a member of the derived class it is destroyed before the fixture's host and nodes, so no
  // task outlives what it works on.
  std::unique_ptr<Engine::Task<void>> walk_;
};

TEST_F(FastFameLevelBarTest, TwoLevelsUpFillTwiceForASecondEachWithTheFillSound) {
  const double start = Walk(0, 2);
  EXPECT_TRUE(bar_->playingAnimation);
  host_.Advance(0.1);
  // The first fill starts after 0.51 s, so at 0.1 s the bar still shows the old level.
  EXPECT_FLOAT_EQ(Value(), 0.0f);
  EXPECT_EQ(Markers(), "C----");
  host_.Advance(0.9);  // 0.49 s into the first fill
  EXPECT_GT(Value(), 0.0f);
  EXPECT_LT(Value(), 0.25f);
  ASSERT_TRUE(host_->RunUntil([this] { return walk_->IsCompleted(); }, 5));
  host_.Advance(0.5);
  const auto fills = PlayedAt(SoundType::SFX_UI_FastFame_Win_LevelEnd_Fill_Progressbar);
  ASSERT_EQ(fills.size(), 2u);
  // Each sound follows its tween's end by at most a few 1/60 s frames.
  EXPECT_NEAR(fills[0] - start, 1.51, 0.06);
  // The first sound is due at 0.51 + 1 = 1.51 s and the second one fill later.
  EXPECT_NEAR(fills[1] - fills[0], 1.0, 0.04);
  EXPECT_TRUE(PlayedAt(SoundType::SFX_UI_FastFame_Lose_LevelEnd_ProgressBar_Unfill).empty());
  // Five markers divide the slider into four parts, so level 2 stands at 2/4 = 0.5, with markers 0
  // and 1 reached and marker 2 current.
  EXPECT_FLOAT_EQ(Value(), 0.5f);
  EXPECT_EQ(Label(), "x3");
  EXPECT_EQ(Markers(), "DDC--");
  EXPECT_FALSE(bar_->playingAnimation);
  EXPECT_EQ(bar_->lastFastFameLevel, 2);
}

TEST_F(FastFameLevelBarTest, ALostStreakOfThreeUnfillsThreeTimesForHalfASecondEach) {
  const double start = Walk(3, 0);
  host_.Advance(0.2);
  EXPECT_FLOAT_EQ(Value(), 0.75f);
  EXPECT_EQ(Markers(), "DDDC-");
  ASSERT_TRUE(host_->RunUntil([this] { return walk_->IsCompleted(); }, 5));
  host_.Advance(0.5);
  const auto unfills = PlayedAt(SoundType::SFX_UI_FastFame_Lose_LevelEnd_ProgressBar_Unfill);
  ASSERT_EQ(unfills.size(), 3u);
  // The wait is the same 0.51 s as for a rise, but an unfill takes half a second: 0.51 + 0.5 =
  // 1.01 s.
  EXPECT_NEAR(unfills[0] - start, 1.01, 0.06);
  EXPECT_NEAR(unfills[1] - unfills[0], 0.5, 0.04);
  EXPECT_NEAR(unfills[2] - unfills[1], 0.5, 0.04);
  EXPECT_FLOAT_EQ(Value(), 0.0f);
  EXPECT_EQ(Label(), "x1");
  EXPECT_EQ(Markers(), "C----");
}

TEST_F(FastFameLevelBarTest, StreakSixFillsTheBarAndReachesEveryMarkerWithNoneCurrent) {
  // Equal ends mean there is nothing to fill, so the walk ends within a second and without a
  // sound. Level 6 asks for 6/4 = 1.5 and for a current marker beyond the last index, 4; neither
  // may log an error.
  Walk(6, 6);
  ASSERT_TRUE(host_->RunUntil([this] { return walk_->IsCompleted(); }, 1));
  host_.Advance(0.5);
  EXPECT_FLOAT_EQ(Value(), 1.0f) << "1.5 is kept inside the slider's range";
  EXPECT_EQ(Label(), "x7");
  EXPECT_EQ(Markers(), "DDDDD");
  EXPECT_TRUE(PlayedAt(SoundType::SFX_UI_FastFame_Win_LevelEnd_Fill_Progressbar).empty());
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(FastFameLevelBarTest, MarkersShowTheirNumbersAndAMissingOneIsSkippedWithAnError) {
  // The list keeps its five entries, but the last now refers to a destroyed marker. The layout has
  // to pass over it, log one error and still number the others from 1.
  Engine::Destroy(bar_->stepSamples[4].Get()->GetNode());
  host_.Frame();
  bar_->LayOutMarkers(1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bar_->stepSamples[static_cast<std::size_t>(i)].Get()->indexText.Get()->GetText(), std::to_string(i + 1));
  }
  EXPECT_EQ(log_.CountErrors(), 1);
}

TEST_F(FastFameLevelBarTest, TheMultiplierLabelFollowsTheStreakTable) {
  // The last two entries lie beyond the five markers and check that the multiplier stays at x7.
  const char* expected[] = {"x1", "x2", "x3", "x5", "x7", "x7", "x7"};
  for (int level = 0; level < 7; ++level) {
    Engine::Task<void> shown = Module()->Initialize(level);
    // Each call is finished before the next begins, since a newer call takes the label away from
    // an older one.
    ASSERT_TRUE(host_->RunUntil([&shown] { return shown.IsCompleted(); }, 2)) << level;
    EXPECT_EQ(Label(), expected[level]) << level;
  }
}

TEST_F(FastFameLevelBarTest, OnlyTheLatestOfOverlappingMultiplierCallsWritesTheLabel) {
  Engine::Task<void> first = Module()->Initialize(3);
  host_.Advance(0.1);
  Engine::Task<void> second = Module()->Initialize(1);
  // The superseded call must complete too, or whoever awaits it would hang. Its own label would
  // have been x5.
  ASSERT_TRUE(host_->RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 2));
  EXPECT_EQ(Label(), "x2");
}

TEST_F(FastFameLevelBarTest, ALaterWalkSupersedesARunningOne) {
  Walk(0, 4);
  // The first fill ends at about 1.51 s and the second at about 2.51 s, so 2.0 s falls inside the
  // second.
  host_.Advance(2.0);  // the first level is reached, the second is filling
  EXPECT_EQ(bar_->lastFastFameLevel, 1);
  const auto earlier = std::move(walk_);
  Walk(bar_->lastFastFameLevel, 1);
  ASSERT_TRUE(host_->RunUntil([&] { return walk_->IsCompleted() && earlier->IsCompleted(); }, 5));
  host_.Advance(0.5);
  EXPECT_FLOAT_EQ(Value(), 0.25f);
  EXPECT_EQ(Label(), "x2");
  EXPECT_FALSE(bar_->playingAnimation);
}

TEST_F(FastFameLevelBarTest, AnAbsentStreakReadsZeroIsWrittenAndShowsX1) {
  ASSERT_FALSE(store_.HasKey(std::string(Fenra::PrefKeys::FastFameLevel)));
  // Walk() would save a level first, so the bar is started directly to keep the key absent.
  Engine::Task<void> walk = bar_->Initialize();
  ASSERT_TRUE(host_->RunUntil([&walk] { return walk.IsCompleted(); }, 1));
  host_.Advance(0.5);
  EXPECT_TRUE(store_.HasKey(std::string(Fenra::PrefKeys::FastFameLevel)));
  EXPECT_EQ(PrefsHelper::FastFameLevel(), 0);
  EXPECT_EQ(Label(), "x1");
  EXPECT_EQ(Markers(), "C----");
}

TEST_F(FastFameLevelBarTest, AMarkerThatBecomesActiveStartsWithItsReachedLookHidden) {
  Walk(2, 2);
  ASSERT_TRUE(host_->RunUntil([this] { return walk_->IsCompleted(); }, 1));
  host_.Advance(0.5);
  ASSERT_EQ(Markers(), "DDC--");
  Engine::Node* first = bar_->stepSamples[0].Get()->GetNode();
  first->SetActive(false);
  first->SetActive(true);
  // Only the marker that was switched off and on loses its look. A reached look therefore has to
  // be set after activation, not before.
  EXPECT_EQ(Markers(), "-DC--");
}

}  // namespace
