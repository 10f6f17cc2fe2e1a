/*
 * Runs path, jump and rotation tweens on a hand-stepped host and compares what they write with
 * worked positions and angles. Each test hands a Mover's getter and setter to a tween, moves time
 * on and looks at the latest value or at the whole list of writes. A tween reads its start when it
 * begins to run, not when it is created, and the path and rotation tests change the mover in
 * between to prove it. Points on the way are compared within a tolerance, the landing exactly.
 */
#include "engine/host.h"
#include "engine/tween/tween.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Engine::Vector3;
using TestSupport::TestHost;
namespace Tw = Engine::Tweening;

// A position that tweens read and write, with every written value kept.
struct Mover {
  Vector3 value;
  std::vector<Vector3> writes;
  // This function and the one from Set keep a pointer to the mover, so it must stay in place and
  // outlive their use by a tween.
  std::function<Vector3()> Get() {
    return [this] { return value; };
  }
  std::function<void(Vector3)> Set() {
    return [this](Vector3 v) {
      value = v;
      writes.push_back(v);
    };
  }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(PathTweenTest, TravelsEqualLengthsInEqualTimesThroughEveryWaypointAndEndsOnTheLast) {
  TestHost host;
  Mover mover;
  // A false start: a path that read its start at creation would set off from here and fail the
  // length checks below.
  mover.value = {500, 500, 0};
  // Stretches of very different lengths: a spline timed per stretch would crawl and then race.
  const std::vector<Vector3> waypoints{{10, 0, 0}, {10, 300, 40}, {300, 300, 0}};
  Tw::Tween path = Tw::Path(mover.Get(), mover.Set(), waypoints, 1).SetEase(Tw::Ease::Linear);
  mover.value = {0, 0, 0};  // the path starts where the mover is when the tween starts
  constexpr int kFrames = 256;
  // 1/256 is exact in binary, so the frames add up to exactly one second and the last one lands on
  // the end.
  host.Frames(kFrames, 1.0 / kFrames);
  ASSERT_EQ(mover.writes.size(), static_cast<std::size_t>(kFrames));
  EXPECT_EQ(mover.writes.back(), waypoints.back());
  EXPECT_FALSE(path.IsActive());

  // The start is not among the writes, so it is put in front; 257 samples then give one step for
  // each of the 256 frames.
  std::vector<Vector3> samples{{0, 0, 0}};
  samples.insert(samples.end(), mover.writes.begin(), mover.writes.end());
  // Length travelled in each eighth of the time.
  constexpr int kWindows = 8;
  std::vector<float> windows(kWindows, 0.0f);
  float total = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const float step = Vector3::Distance(samples[i - 1], samples[i]);
    // Multiplying before dividing keeps the integer division useful: steps 0 to 31 fall in window
    // 0, steps 32 to 63 in window 1, and so on up to 7.
    windows[(i - 1) * kWindows / kFrames] += step;
    total += step;
  }
  // The straight stretches measure 10, about 302.7 and about 292.7, roughly 605 together, and a
  // curve through the same points cannot be shorter.
  EXPECT_GT(total, 600);  // at least the straight stretches' lengths
  for (int w = 0; w < kWindows; ++w) {
    SCOPED_TRACE(w);
    EXPECT_NEAR(windows[w], total / kWindows, total / kWindows * 0.03f);
  }
  // Each waypoint lies on the travelled curve: some sample is within half a step of it.
  const float halfStep = total / kFrames / 2;
  // With even steps, a point on the curve lies between two samples one step apart, so the nearer
  // one is at most half a step away. The small extra allows for rounding.
  for (const Vector3& waypoint : waypoints) {
    float nearest = 1e9f;
    for (const Vector3& s : samples) nearest = std::min(nearest, Vector3::Distance(s, waypoint));
    EXPECT_LE(nearest, halfStep + 1e-3f) << waypoint.x << "," << waypoint.y;
  }
}

TEST(PathTweenTest, PathWithoutWaypointsStaysAtItsStart) {
  TestHost host;
  Mover mover;
  mover.value = {4, 5, 6};
  Tw::Path(mover.Get(), mover.Set(), {}, 0.5f);
  // 40 frames at 1/60 s are about 0.67 s, which covers the whole half second of the tween.
  host.Frames(40);
  ASSERT_FALSE(mover.writes.empty());
  for (const Vector3& v : mover.writes) EXPECT_EQ(v, Vector3(4, 5, 6));
}

TEST(JumpTweenTest, HopsOverTheStraightMoveAndLandsExactly) {
  TestHost host;
  Mover mover;
  mover.value = {0, 10, 3};
  const Vector3 end{100, 10, 3};
  Tw::Jump(mover.Get(), mover.Set(), end, 50, 2, 1).SetEase(Tw::Ease::Linear);
  struct Sample {
    double time;
    float x;
    float hop;
  };
  // Two hops share one second, so 0.125 s is a quarter of the first hop: 50 * sin(pi / 4), about
  // 35.4. The sine of 0.75 pi is the same, which serves the sample at 0.875 s as well.
  const double root = 50 * std::sin(std::numbers::pi * 0.75);
  const Sample samples[] = {
      {0.125, 12.5f, static_cast<float>(root)}, {0.25, 25, 50}, {0.5, 50, 0}, {0.75, 75, 50}, {0.875, 87.5f, static_cast<float>(root)},
  };
  double now = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.time);
    host.Frame(s.time - now);
    now = s.time;
    ExpectNear(mover.value, {s.x, 10 + s.hop, 3}, 1e-3f);
  }
  host.Frame(0.125);
  EXPECT_EQ(mover.value, end);
}

TEST(RotateTweenTest, ModesReadTheEndAnglesTheirOwnWay) {
  struct Case {
    std::string name;
    Tw::RotateMode mode;
    Vector3 start;
    Vector3 end;
    Vector3 halfway;
    Vector3 last;
  };
  // Fast goes the shorter way round on each axis: 350 to 10 moves +20, so halfway is 360, and 0 to
  // 270 moves -90, so halfway is -45. FastBeyond360 takes the numbers as they stand: 350 to 10
  // moves -340 and passes 180. The two Add modes treat the end as an offset from the start: 30 +
  // 90 = 120, with 75 halfway.
  const Case cases[] = {
      {"fast across 360", Tw::RotateMode::Fast, {0, 0, 350}, {0, 0, 10}, {0, 0, 360}, {0, 0, 10}},
      {"fast back across 0", Tw::RotateMode::Fast, {0, 0, 10}, {0, 0, 350}, {0, 0, 0}, {0, 0, 350}},
      {"fast takes the short way", Tw::RotateMode::Fast, {0, 0, 0}, {0, 0, 270}, {0, 0, -45}, {0, 0, 270}},
      {"fast per axis", Tw::RotateMode::Fast, {0, 170, -170}, {90, -170, 170}, {45, 180, -180}, {90, -170, 170}},
      {"beyond 360 turns twice", Tw::RotateMode::FastBeyond360, {0, 0, 0}, {0, 0, 720}, {0, 0, 360}, {0, 0, 720}},
      {"beyond 360 the long way", Tw::RotateMode::FastBeyond360, {0, 0, 350}, {0, 0, 10}, {0, 0, 180}, {0, 0, 10}},
      {"world add", Tw::RotateMode::WorldAxisAdd, {0, 0, 30}, {0, 0, 90}, {0, 0, 75}, {0, 0, 120}},
      {"local add", Tw::RotateMode::LocalAxisAdd, {10, 20, 30}, {0, 0, -45}, {10, 20, 7.5f}, {10, 20, -15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    Mover mover;
    Tw::Tween tween = Tw::Rotate(mover.Get(), mover.Set(), c.end, 1, c.mode).SetEase(Tw::Ease::Linear);
    mover.value = c.start;  // read when the tween starts
    host.Frames(2, 0.25);
    ExpectNear(mover.value, c.halfway, 1e-3f);
    host.Frames(2, 0.25);
    // The last write must be the angle asked for, not an equal one a full turn away: Fast from 350
    // to 10 heads for 370 but ends on 10.
    EXPECT_EQ(mover.value, c.last);
    EXPECT_TRUE(tween.IsComplete());
  }
}

}  // namespace
