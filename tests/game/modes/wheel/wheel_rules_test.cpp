// The wheel's pure rules: the draw bag and landing slice, the spin timing, the pin tilt, the tour
// cycle and the payout icons.
#include "game/modes/wheel/initial_canvas.h"
#include "game/modes/wheel/wheel_element.h"
#include "game/modes/wheel/wheel_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Fenra::GameMode::ZazirAvEzi::InitialCanvas;
using Fenra::GameMode::ZazirAvEzi::WheelElement;
using Fenra::GameMode::ZazirAvEzi::WheelModule;
using Fenra::GameMode::ZazirAvEzi::WheelResult;

// Builds a slice from the fields these rules read. rates holds one weight per tour, indexed by the
// tour number.
WheelElement Slice(WheelResult type, float angle, std::vector<int> rates, int count = 0) {
  WheelElement element;
  element.type = type;
  element.angle = angle;
  element.rates = std::move(rates);
  element.count = count;
  return element;
}

long Occurrences(const std::vector<WheelResult>& bag, WheelResult type) {
  return std::count(bag.begin(), bag.end(), type);
}

TEST(WheelModuleTest, TheBagHoldsEachTypeAsOftenAsItsRateInTheTour) {
  const std::vector<WheelElement> elements = {
      Slice(WheelResult::Ticket, 0, {1, 0, 0, 0, 0}),
      Slice(WheelResult::History, 45, {4, 2, 0, 0, 0}),
      Slice(WheelResult::Coin, 90, {-3, 5, 0, 0, 0}),
  };
  // Tour 0 reads the first rate of each slice: 1 ticket, 4 history and none for the -3, so the bag
  // holds 5 entries.
  const std::vector<WheelResult> tour0 = WheelModule::BuildBag(elements, 0);
  EXPECT_EQ(tour0.size(), 5u);
  EXPECT_EQ(Occurrences(tour0, WheelResult::Ticket), 1);
  EXPECT_EQ(Occurrences(tour0, WheelResult::History), 4);
  EXPECT_EQ(Occurrences(tour0, WheelResult::Coin), 0) << "a negative rate adds nothing";
  const std::vector<WheelResult> tour1 = WheelModule::BuildBag(elements, 1);
  EXPECT_EQ(Occurrences(tour1, WheelResult::Coin), 5);
  EXPECT_EQ(Occurrences(tour1, WheelResult::Ticket), 0);
  // Each rate for tour 2 is 0, so there is nothing to draw and the bag is empty.
  EXPECT_TRUE(WheelModule::BuildBag(elements, 2).empty());
}

TEST(WheelModuleTest, ARateListShorterThanTheTourCountsAsZero) {
  const std::vector<WheelElement> elements = {Slice(WheelResult::Coin, 90, {3, 3})};
  EXPECT_EQ(WheelModule::BuildBag(elements, 1).size(), 3u);
  // The list has rates for tours 0 and 1. A tour past its end, or a negative one, weighs 0 instead
  // of reading outside the list.
  EXPECT_TRUE(WheelModule::BuildBag(elements, 4).empty());
  EXPECT_TRUE(WheelModule::BuildBag(elements, -1).empty());
}

TEST(WheelModuleTest, TwoSlicesOfAKindAddTheirWeightsAndTheWheelLandsOnTheFirst) {
  const std::vector<WheelElement> elements = {
      Slice(WheelResult::History, 45, {1}),
      Slice(WheelResult::Coin, 90, {2}, 10),
      Slice(WheelResult::Coin, 270, {3}, 20),
  };
  // The bag holds types and not slices, so the weights 2 and 3 merge into 5 coin entries and a
  // draw cannot tell which coin slice it came from.
  const std::vector<WheelResult> bag = WheelModule::BuildBag(elements, 0);
  EXPECT_EQ(Occurrences(bag, WheelResult::Coin), 5);
  const WheelElement* landing = WheelModule::LandingElement(elements, WheelResult::Coin);
  ASSERT_NE(landing, nullptr);
  // The result points into the vector passed in, so it is valid only while that vector lives
  // unchanged.
  EXPECT_EQ(landing, &elements[1]);
  EXPECT_EQ(landing->angle, 90);
  EXPECT_EQ(WheelModule::LandingElement(elements, WheelResult::Ticket), nullptr);
}

TEST(WheelModuleTest, ASpinOntoNinetyDegreesTurnsFourTurnsLessNinetyIn3_75Seconds) {
  // Four full turns are 1440 degrees, and 1440 - 90 = 1350, negative for clockwise. At 360 degrees
  // a second that takes 3.75 s; the loop time and the stop delay are both 2 s less. Angle 0 keeps
  // the full 1440 degrees and takes 4 s.
  const WheelModule::SpinTiming timing = WheelModule::TimingFor(90);
  EXPECT_FLOAT_EQ(timing.turn, -1350);
  EXPECT_FLOAT_EQ(timing.duration, 3.75f);
  EXPECT_FLOAT_EQ(timing.loopTime, 1.75f);
  EXPECT_FLOAT_EQ(timing.stopDelay, 1.75f);
  const WheelModule::SpinTiming atZero = WheelModule::TimingFor(0);
  EXPECT_FLOAT_EQ(atZero.turn, -1440);
  EXPECT_FLOAT_EQ(atZero.duration, 4);
}

struct TiltCase {
  float travel;
  float tilt;
};

class PinTiltTest : public ::testing::TestWithParam<TiltCase> {};

TEST_P(PinTiltTest, ThePinTiltsOverTheMiddleOfEach45Degrees) {
  EXPECT_NEAR(WheelModule::PinTilt(GetParam().travel), GetParam().tilt, 1e-3f);
}

// The tilt repeats every 45 degrees of travel. 44 is 1 degree before the end of the fall, so 65 *
// 1 / 15 = 4.3333; 1350 is 30 whole sections, so 0. Negative travel wraps upwards: -15 counts as
// 30 and gives 65, and -40 counts as 5 and gives 0.
INSTANTIATE_TEST_SUITE_P(Travel, PinTiltTest,
                         ::testing::Values(TiltCase{0, 0}, TiltCase{10, 0}, TiltCase{15, 0}, TiltCase{22.5f, 32.5f},
                                           TiltCase{30, 65}, TiltCase{37.5f, 32.5f}, TiltCase{44, 4.3333f},
                                           TiltCase{45, 0}, TiltCase{75, 65}, TiltCase{1350, 0},
                                           TiltCase{-15, 65}, TiltCase{-40, 0}));

TEST(WheelModuleTest, TravelAcrossTheZeroAngleIsCorrectedForClockwiseTurns) {
  // From 10 degrees clockwise to 350: the wheel travelled 20 degrees clockwise.
  EXPECT_FLOAT_EQ(WheelModule::TravelDelta(350, 10), -20);
  // The current angle comes first and the previous one second. Without a crossing of zero the
  // plain difference is already right: 100 - 130 = -30.
  EXPECT_FLOAT_EQ(WheelModule::TravelDelta(100, 130), -30);
  // Four turns are added to -1350 to give 90, so a spin timed for the 90 degree slice does come to
  // rest at 90.
  EXPECT_FLOAT_EQ(WheelModule::NormalizedAngle(-1350), 90);
  EXPECT_FLOAT_EQ(WheelModule::NormalizedAngle(360), 0);
  EXPECT_FLOAT_EQ(WheelModule::NormalizedAngle(-90), 270);
}

TEST(WheelRulesTest, TheToursRunZeroToFourAndWrap) {
  // Tours outside 0 to 4, such as 7 or -2, restart at 0 instead of being carried on.
  const std::pair<int, int> cases[] = {{0, 1}, {3, 4}, {4, 0}, {7, 0}, {-2, 0}};
  for (const auto& [tour, next] : cases) EXPECT_EQ(InitialCanvas::NextTour(tour), next) << "after tour " << tour;
}

TEST(WheelRulesTest, APayoutFliesOneIconPerFiveAndDropsTheRest) {
  // Whole division by 5: 12 gives 2 icons and the remaining 2 are dropped, so a count below 5
  // shows none. A negative count gives 0, not a negative number of icons.
  const std::pair<int, int> cases[] = {{12, 2}, {4, 0}, {25, 5}, {5, 1}, {0, 0}, {-10, 0}};
  for (const auto& [count, icons] : cases) EXPECT_EQ(InitialCanvas::IconCount(count), icons) << "count " << count;
}

}  // namespace
