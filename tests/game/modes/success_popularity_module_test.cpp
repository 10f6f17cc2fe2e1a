/*
 * Drives the popularity panel through its count-up on simulated time and checks what a player
 * would read at each moment. The panel is built over a wallet of 500 points. The count-up tests
 * reset it with Initialize, start PlayPointAnimation and step the host until the returned task
 * completes, sampling the labels inside the polling callback, so they see the order and timing of
 * the texts and not just the last one. The wallet itself must stay untouched by the panel.
 */
#include "game/modes/success_popularity_module.h"

#include "engine/node.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/text.h"
#include "game/data/item_extensions.h"
#include "game/modes/success_popularity_module_prefab.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Fenra::GameMode::SuccessPopularityModule;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

class SuccessPopularityModuleTest : public ModeWidgetTests::WidgetFixture {
 protected:
  // Frames of 1 ms, so the waits are measured without the rounding of 60 Hz frames.
  static constexpr double kFineStep = 0.001;

  // The clip is registered up front so that its playback can be counted, and the wallet is filled
  // before the module is built because the expected totals start from 500.
  SuccessPopularityModuleTest() {
    const Fenra::SoundType sound = Fenra::SoundType::SFX_UI_WinLevelEnd_PopularityIncrease;
    Fenra::SoundManager::Instance()->soundClips.push_back({sound, {ClipOf(sound)}, {}});
    Items::SetCount(ItemType::PopularityPoint, 500);
    module_ = Fenra::GameMode::BuildSuccessPopularityModule(AddFull(canvas_, "Result"));
    host_.Frame();
  }

  std::string Total() const { return module_->text.Get()->GetText(); }
  std::string Plus() const { return module_->plusPointText.Get()->GetText(); }

  // Runs the count-up to its end, recording each change of the total with its real time.
  std::vector<std::pair<double, std::string>> CountUp(int points) {
    // Resets the total to the wallet's 500, so a second run on the same module starts afresh
    // instead of going on from the previous end.
    module_->Initialize();
    std::vector<std::pair<double, std::string>> changes;
    // Read before the animation starts, so the starting total is not recorded as a change, while a
    // step taken right at the start still is.
    std::string last = Total();
    Engine::Task<void> counted = module_->PlayPointAnimation(points);
    EXPECT_TRUE(host_->RunUntil(
        [&] {
          if (Total() != last) {
            last = Total();
            changes.emplace_back(host_->RealTime(), last);
          }
          return counted.IsCompleted();
        },
        20, kFineStep));
    return changes;
  }

  SuccessPopularityModule* module_ = nullptr;
};

TEST_F(SuccessPopularityModuleTest, InitializeShowsTheWalletTotalAndResetsTheLooks) {
  // Switches the shine and the particles on first; otherwise a reset could not be told from a
  // panel that never lit up.
  module_->PlayShineAnimation();
  EXPECT_TRUE(module_->shine.Get()->ActiveSelf());
  EXPECT_TRUE(module_->starParticle.Get()->IsPlaying());
  module_->Initialize();
  host_.Frame();
  EXPECT_EQ(Total(), "500");
  EXPECT_FALSE(module_->shine.Get()->ActiveSelf());
  EXPECT_FALSE(module_->starParticle.Get()->IsPlaying());
  for (const auto* caption :
       {&module_->youEarnedTextElement, &module_->plusPointElement, &module_->failedTextElement}) {
    EXPECT_FALSE(caption->Get()->IsActive());
  }
}

TEST_F(SuccessPopularityModuleTest, SeventyPointsCountUpInSevenStepsOf240Ms) {
  const auto changes = CountUp(70);
  ASSERT_EQ(changes.size(), 7u);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // From 500 in steps of ten, i = 0 expects 510 and i = 6 expects 570, which is 500 + 70.
    EXPECT_EQ(changes[i].second, std::to_string(510 + 10 * static_cast<int>(i)));
    // The first change has no predecessor to measure from. The tolerance is two 1 ms frames, one
    // for each end of the interval, as a change is noticed only on a polled frame.
    if (i > 0) {
      EXPECT_NEAR(changes[i].first - changes[i - 1].first, 0.24, 2 * kFineStep) << "step " << i;
    }
  }
  EXPECT_EQ(Plus(), "0");
  // The panel only shows the points: the screen credits them.
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 500);
  EXPECT_FALSE(module_->youEarnedTextElement.Get()->IsActive());
  EXPECT_FALSE(module_->plusPointElement.Get()->IsActive());
  EXPECT_FALSE(module_->failedTextElement.Get()->IsActive());
  host_.Frame();
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_WinLevelEnd_PopularityIncrease), 1);
}

TEST_F(SuccessPopularityModuleTest, ThePlusLabelShowsWhatIsStillToComeWithAPlusUntilItIsZero) {
  module_->Initialize();
  std::vector<std::string> plusTexts;
  Engine::Task<void> counted = module_->PlayPointAnimation(30);
  ASSERT_TRUE(host_->RunUntil(
      [&] {
        if (plusTexts.empty() || plusTexts.back() != Plus()) plusTexts.push_back(Plus());
        return counted.IsCompleted();
      },
      20, TestSupport::TestHost::kFrame));
  EXPECT_EQ(plusTexts, (std::vector<std::string>{"+30", "+20", "+10", "0"}));
  EXPECT_EQ(Total(), "530");
}

TEST_F(SuccessPopularityModuleTest, NoPointsShowTheFailedCaptionForASecondAndLeaveTheTotal) {
  module_->Initialize();
  Engine::Task<void> counted = module_->PlayPointAnimation(0);
  double shownAt = -1;
  double hiddenAt = -1;
  bool plusShown = false;
  ASSERT_TRUE(host_->RunUntil(
      [&] {
        const bool failed = module_->failedTextElement.Get()->IsActive();
        // Both times start at -1 and are set once: on the first frame with the caption up, then on
        // the first later frame with it gone.
        if (failed && shownAt < 0) shownAt = host_->RealTime();
        if (!failed && shownAt >= 0 && hiddenAt < 0) hiddenAt = host_->RealTime();
        plusShown = plusShown || module_->plusPointElement.Get()->IsActive() ||
                    module_->youEarnedTextElement.Get()->IsActive();
        return counted.IsCompleted();
      },
      10, TestSupport::TestHost::kFrame));
  ASSERT_GE(shownAt, 0);
  ASSERT_GE(hiddenAt, 0);
  EXPECT_GE(hiddenAt - shownAt, 1.0);
  EXPECT_LT(hiddenAt - shownAt, 1.7);
  EXPECT_FALSE(plusShown);
  EXPECT_EQ(Total(), "500");
  host_.Frame();
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_WinLevelEnd_PopularityIncrease), 1);
}

TEST_F(SuccessPopularityModuleTest, TenPointsCountInOneStepAndAnOddCountEndsAtItsTotal) {
  // 10 fits in a single step. 25 takes two steps of ten and a last one of the remaining 5.
  const std::pair<int, std::vector<std::string>> cases[] = {{10, {"510"}}, {25, {"510", "520", "525"}}};
  for (const auto& [points, totals] : cases) {
    const auto changes = CountUp(points);
    std::vector<std::string> seen;
    for (const auto& change : changes) seen.push_back(change.second);
    EXPECT_EQ(seen, totals) << points;
  }
}

}  // namespace
