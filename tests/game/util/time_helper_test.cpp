/*
 * Checks that three time sources read the matching clocks of the current host, and give zero when
 * there is none. Each source is fetched as a callable and then called, hence the two pairs of
 * parentheses in the checks.
 */
#include "game/util/time_helper.h"

#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

using FenraStudio::FenraLibs::Utilities::TimeHelper;

struct DeltaCase {
  double timeScale;
  double frameSeconds;
  double fixedSeconds;
  float delta;
  float unscaled;
  float fixed;
};

class TimeHelperTest : public ::testing::TestWithParam<DeltaCase> {};

// The time scale affects the first source only: at 0.5 a frame of 0.25 s gives 0.125, while the
// unscaled 0.25 and the fixed 0.04 stay as set.
TEST_P(TimeHelperTest, SourcesReadTheHostsClocks) {
  const DeltaCase& c = GetParam();
  TestSupport::TestHost host;
  host->SetTimeScale(c.timeScale);
  host->SetFixedDeltaTime(c.fixedSeconds);
  host.Frame(c.frameSeconds);
  EXPECT_FLOAT_EQ(TimeHelper::DeltaTimeFunc()(), c.delta);
  EXPECT_FLOAT_EQ(TimeHelper::UnscaledDeltaTimeFunc()(), c.unscaled);
  EXPECT_FLOAT_EQ(TimeHelper::FixedDeltaTimeFunc()(), c.fixed);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TimeHelperTest,
                         ::testing::Values(DeltaCase{1.0, 0.25, 0.02, 0.25f, 0.25f, 0.02f},
                                           DeltaCase{0.5, 0.25, 0.04, 0.125f, 0.25f, 0.04f},
                                           DeltaCase{0.0, 0.25, 0.02, 0.0f, 0.25f, 0.02f}));

TEST(TimeHelperNoHostTest, SourcesGiveZeroWithoutAHost) {
  EXPECT_EQ(TimeHelper::DeltaTimeFunc()(), 0.0f);
  EXPECT_EQ(TimeHelper::UnscaledDeltaTimeFunc()(), 0.0f);
  EXPECT_EQ(TimeHelper::FixedDeltaTimeFunc()(), 0.0f);
}

}  // namespace
