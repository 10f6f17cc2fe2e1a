/*
 * Checks that a delayed action fires once its wait has passed on the chosen clock, scaled or real,
 * with a component as the owner of the wait. Time moves through host.Frame, so delays are counted
 * in frames.
 */
#include "game/util/wait_and_do_util.h"

#include "engine/host.h"
#include "engine/node.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using FenraStudio::FenraLibs::Utilities::WaitAndDoUtil;

class Owner final : public Engine::Component {};

struct WaitCase {
  const char* name;
  bool realtime;
  double timeScale;
  int framesToFire;  // frames of 1/8 s; -1: not within 8
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WaitAndDoUtilTest : public ::testing::TestWithParam<WaitCase> {
 protected:
  TestSupport::TestHost host;
  // Uses host in its initialiser, so it must stay declared after it.
  Owner* owner = host->CreateNode("Owner")->AddComponent<Owner>();
};

TEST_P(WaitAndDoUtilTest, FiresAfterHalfASecondOnItsClock) {
  const WaitCase& c = GetParam();
  host->SetTimeScale(c.timeScale);
  int fired = 0;
  const auto action = [&fired] { ++fired; };
  const Engine::RoutineHandle handle = c.realtime ? WaitAndDoUtil::WaitAndDoRealtime(*owner, 0.5f, action)
                                                  : WaitAndDoUtil::WaitAndDo(*owner, 0.5f, action);
  EXPECT_TRUE(handle.Valid());
  int frames = 0;
  // Stops at the first firing, so frames holds how many were needed. With 0.125 s a frame, 0.5 s
  // takes 4 frames at scale 1 and 2 at scale 2; at scale 0 the scaled wait uses up the limit of 8.
  while (fired == 0 && frames < 8) {
    host.Frame(0.125);
    ++frames;
  }
  if (c.framesToFire < 0) {
    EXPECT_EQ(fired, 0);
  } else {
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(frames, c.framesToFire);
  }
}

INSTANTIATE_TEST_SUITE_P(Clocks, WaitAndDoUtilTest,
                         ::testing::Values(WaitCase{"Scaled", false, 1.0, 4},
                                           WaitCase{"ScaledDoubleSpeed", false, 2.0, 2},
                                           WaitCase{"ScaledPaused", false, 0.0, -1},
                                           WaitCase{"Realtime", true, 1.0, 4},
                                           WaitCase{"RealtimePaused", true, 0.0, 4}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WaitAndDoUtilPauseTest, ScaledWaitFiresOnceTheTimeScaleIsBackAboveZero) {
  TestSupport::TestHost host;
  Owner* owner = host->CreateNode("Owner")->AddComponent<Owner>();
  host->SetTimeScale(0);
  bool fired = false;
  (void)WaitAndDoUtil::WaitAndDo(*owner, 0.5f, [&fired] { fired = true; });
  host.Frames(8, 0.125);
  EXPECT_FALSE(fired);
  host->SetTimeScale(1);
  // Three frames give 0.375 s, short of 0.5; the fourth reaches it. The full second spent paused
  // has counted for nothing. Eighths are exact in binary, so no rounding shifts the frame.
  host.Frames(3, 0.125);
  EXPECT_FALSE(fired);
  host.Frame(0.125);
  EXPECT_TRUE(fired);
}

}  // namespace
