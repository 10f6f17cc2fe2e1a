/*
 * Checks the easing curves as plain functions of time, with no host or frames involved. One test
 * covers the ends and out-of-range input of all listed curves, one compares single points with
 * worked values, and one checks the relations between the In, Out and InOut forms of a family.
 * They support each other: a point pins down a formula, and the relations carry that over to
 * related curves that have no row of their own.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Engine::Tweening::Ease;
using Engine::Tweening::Evaluate;

// Written out by hand, so a new curve is tested at its ends only once it is added here.
constexpr Ease kEveryEase[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine,    Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,   Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,    Ease::InOutQuint,   Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,    Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,     Ease::InOutBack,    Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
  for (Ease ease : kEveryEase) {
    SCOPED_TRACE(static_cast<int>(ease));
    // Exact equality matters because a formula may only come near its end: an exponential curve
    // gives 2^-10, about 0.001, at 0 unless that point is handled apart.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    // NaN fails every ordered comparison, so a simple range check can let it through; it has to
    // come out as 0.
    EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.0f);
    // Close to the ends the curve is close to its end values (no jump at either end).
    EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 0.01f);
    // The tolerance leaves room for curves that are steep at an end. InCirc at this input is about
    // 1 - sqrt(2e-6), or 0.9986.
    EXPECT_NEAR(Evaluate(ease, 1 - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(EaseTest, CurvesMatchTheirFormulasAtKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Rows can be worked out by hand: InOutCubic at 0.75 is 1 - (2 * 0.25)^3 / 2 = 0.9375, and
  // InOutBounce at 0.25 is half of InBounce at 0.5. Some Elastic and Back rows lie below 0 or
  // above 1 because these curves overshoot, so the result must not be clamped as the input is.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, OutCurvesMirrorInCurvesAndInOutCurvesJoinThem) {
  // Each family: In, Out, InOut.
  const std::array<Ease, 3> families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},          {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},       {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},          {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBack, Ease::OutBack, Ease::InOutBack},
  };
  for (const auto& [in, out, inOut] : families) {
    SCOPED_TRACE(static_cast<int>(in));
    for (float t = 0.05f; t < 1; t += 0.1f) {
      // Out is In turned by half a circle about the middle: InBack at 0.5 gives -0.0876975 and
      // OutBack 1.0876975, which add up to 1. The next check asks the same symmetry of InOut with
      // itself.
      EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-4f) << t;
      EXPECT_NEAR(Evaluate(inOut, 1 - t), 1 - Evaluate(inOut, t), 1e-4f) << t;
    }
    // The InOut forms of the power curves are the In curve squeezed into the first half.
    if (in != Ease::InElastic && in != Ease::InBack) {
      // For example, InOutQuad at 0.25 is InQuad at 0.5 halved, 0.125. The loop stops before 0.5
      // because the symmetry checked above covers the second half.
      for (float t = 0.05f; t < 0.5f; t += 0.1f) EXPECT_NEAR(Evaluate(inOut, t), Evaluate(in, 2 * t) / 2, 1e-4f) << t;
    }
  }
}

TEST(EaseTest, DefaultEaseIsOutQuad) { EXPECT_EQ(Engine::Tweening::kDefaultEase, Ease::OutQuad); }

}  // namespace
