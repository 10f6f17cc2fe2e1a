/*
 * Checks that Add and Multiply clamp a result to the range of its type instead of overflowing.
 */
#include "game/util/saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct Case {
  int a;
  int b;
  int sum;
  int product;
};

TEST(SaturatingTest, AddAndMultiplyStopAtTheEndsOfTheRange) {
  // kMin times -1 is one more than kMax and so gives kMax, while kMax + kMin is -1, which fits and
  // must come back unchanged.
  const Case cases[] = {
      {2, 3, 5, 6},
      {kMax, 1, kMax, kMax},
      {kMax - 1, 1, kMax, kMax - 1},
      {kMin, -1, kMin, kMax},
      {kMin, 1, kMin + 1, kMin},
      {kMax, kMax, kMax, kMax},
      {kMax, kMin, -1, kMin},
      {-5, 7, 2, -35},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fenra::Saturating::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(Fenra::Saturating::Multiply(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
  EXPECT_EQ(Fenra::Saturating::Add<std::int64_t>(std::numeric_limits<std::int64_t>::max(), 1),
            std::numeric_limits<std::int64_t>::max());
}

}  // namespace
