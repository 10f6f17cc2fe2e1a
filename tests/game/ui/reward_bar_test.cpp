/*
 * Checks a reward bar that moves a slider from a start value to a target over time and reports the
 * changes. PlayAnimation takes the range, the start, the target, a completion callback and an
 * optional change callback. The fixture also subscribes to the bar's own event and collects its
 * values in events_, so a test can compare both routes. Time moves only when a test advances the
 * host.
 */
#include "game/ui/reward_bar.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/slider.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Fenra::RewardBar;

struct Change {
  float value;
  float minValue;
  float maxValue;
};

class RewardBarTest : public ::testing::Test {
 protected:
  RewardBarTest() {
    Engine::Node* node = host_->CreateNode("RewardBar");
    slider_ = node->AddChild("Slider")->AddComponent<Engine::UI::Slider>();
    bar_ = node->AddComponent<RewardBar>();
    bar_->slider = slider_;
    subscription_ = bar_->onValueChanged.Subscribe([this](float v, float lo, float hi) { events_.push_back({v, lo, hi}); });
  }

  TestSupport::CaptureLog log_;
  TestSupport::TestHost host_;
  Engine::UI::Slider* slider_ = nullptr;
  RewardBar* bar_ = nullptr;
  std::vector<Change> events_;
  // Declared last, so it is destroyed first, before events_, which its handler writes to.
  Engine::Subscription subscription_;
};

TEST_F(RewardBarTest, RunsFromStartToTargetInAHundredthOfASecondPerUnit) {
  int earlier = 0;
  // Added before the run starts, to show that PlayAnimation drops listeners already on the slider.
  slider_->AddValueChangedListener([&](float) { ++earlier; });
  std::vector<Change> actions;
  std::optional<double> completedAt;
  float valueAtComplete = -1;
  bar_->PlayAnimation(
      0, 100, 20, 70,
      [&] {
        completedAt = host_->Time();
        valueAtComplete = slider_->Value();
      },
      [&](float v, float lo, float hi) { actions.push_back({v, lo, hi}); });
  EXPECT_EQ(slider_->Value(), 20);
  EXPECT_EQ(slider_->MinValue(), 0);
  EXPECT_EQ(slider_->MaxValue(), 100);

  ASSERT_TRUE(host_->RunUntil([&] { return completedAt.has_value(); }, 2, TestSupport::TestHost::kFrame));
  // From 20 to 70 is 50 units at 0.01 s, so 0.5 s. The lower bound allows for rounding and the
  // upper one for a few frames of delay.
  EXPECT_GE(*completedAt, 0.5 - 1e-6);
  EXPECT_LE(*completedAt, 0.5 + 3 * TestSupport::TestHost::kFrame);
  EXPECT_EQ(valueAtComplete, 70);
  EXPECT_EQ(earlier, 0) << "the bar's handler replaces the slider's other listeners";

  // Every change reached both the event and the callback, with the slider's range.
  ASSERT_EQ(events_.size(), actions.size());
  int between = 0;
  for (std::size_t i = 0; i < events_.size(); ++i) {
    EXPECT_EQ(events_[i].value, actions[i].value);
    EXPECT_EQ(events_[i].minValue, 0);
    EXPECT_EQ(events_[i].maxValue, 100);
    if (i > 0) {
      // Equal neighbours are allowed, but the value must never step back.
      EXPECT_GE(events_[i].value, events_[i - 1].value);
    }
    if (events_[i].value > 20 && events_[i].value < 70) ++between;
  }
  EXPECT_GE(between, 20) << "about one change per frame for 0.5 s";
  EXPECT_EQ(events_.back().value, 70);
}

TEST_F(RewardBarTest, ATargetBelowTheStartIsSetAtOnce) {
  bool completed = false;
  bar_->PlayAnimation(0, 100, 70, 20, [&] { completed = true; });
  // No frame has run yet, so the completion callback was called inside PlayAnimation.
  EXPECT_TRUE(completed);
  EXPECT_EQ(slider_->Value(), 20);
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.back().value, 20);
  const std::size_t count = events_.size();
  host_.Advance(0.5);
  EXPECT_EQ(events_.size(), count) << "nothing moves afterwards";
}

TEST_F(RewardBarTest, ANewRunReplacesTheOneBefore) {
  int firstCompleted = 0;
  int secondCompleted = 0;
  bar_->PlayAnimation(0, 100, 0, 100, [&] { ++firstCompleted; });
  // The first run needs 1 s for its 100 units, so at 0.3 s it is still moving. The next advance
  // reaches 1.8 s in total, enough for it to complete if it had not been replaced.
  host_.Advance(0.3);
  bar_->PlayAnimation(0, 10, 0, 10, [&] { ++secondCompleted; });
  host_.Advance(1.5);
  EXPECT_EQ(firstCompleted, 0);
  EXPECT_EQ(secondCompleted, 1);
  EXPECT_EQ(slider_->Value(), 10);
  EXPECT_EQ(slider_->MaxValue(), 10);
}

TEST_F(RewardBarTest, WithoutASliderNothingRuns) {
  // Clears the reference. The run is then refused with an error, and the completion callback is
  // not called either.
  bar_->slider = {};
  bool completed = false;
  bar_->PlayAnimation(0, 100, 20, 70, [&] { completed = true; });
  host_.Advance(1.0);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(log_.Contains("no slider", Engine::LogLevel::Error));
}

}  // namespace
