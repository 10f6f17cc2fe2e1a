/*
 * Checks that a Slider keeps its value inside its range, rounds it in whole-number mode and
 * reports it as a fraction of the range. A table of cases sets the range and mode first and the
 * value last, then reads both numbers back. A second test follows one slider through a series of
 * calls and records what its listeners hear.
 */
#include "engine/ui/slider.h"

#include "engine/host.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::UI::Slider;
using TestSupport::TestHost;

struct SliderCase {
  const char* name;
  float min;
  float max;
  bool wholeNumbers;
  float set;
  float expected;
  float normalized;
};

// Lets googletest print the case's name instead of its raw bytes.
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderValueTest : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderValueTest, ValueIsClampedAndRounded) {
  const SliderCase& c = GetParam();
  TestHost host;
  auto* slider = host->CreateNode("slider")->AddComponent<Slider>();
  slider->SetMinValue(c.min);
  slider->SetMaxValue(c.max);
  slider->SetWholeNumbers(c.wholeNumbers);
  // Set last, so the clamp and the rounding work with the case's own range and mode.
  slider->SetValue(c.set);
  EXPECT_FLOAT_EQ(slider->Value(), c.expected);
  // The fraction is (value - min) / (max - min) of the stored value, not of the one passed in: 3.4
  // in whole numbers becomes 3, so 0.3 of the range 0 to 10. An empty range gives 0.
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), c.normalized);
}

// A half rounds to the even neighbour, so 2.5 becomes 2. The lambda turns the case names into test
// names, which googletest requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Values, SliderValueTest,
                         ::testing::Values(SliderCase{"InRange", 0, 10, false, 2.5f, 2.5f, 0.25f},
                                           SliderCase{"BelowMin", 2, 4, false, -1, 2, 0},
                                           SliderCase{"AboveMax", 2, 4, false, 9, 4, 1},
                                           SliderCase{"WholeRoundsDown", 0, 10, true, 3.4f, 3, 0.3f},
                                           SliderCase{"WholeRoundsUp", 0, 10, true, 3.6f, 4, 0.4f},
                                           SliderCase{"WholeHalfGoesToEven", 0, 10, true, 2.5f, 2, 0.2f},
                                           SliderCase{"WholeClampsFirst", 0, 5, true, 7.7f, 5, 1},
                                           SliderCase{"EmptyRange", 3, 3, false, 8, 3, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SliderTest, ListenersHearChangesOnly) {
  TestHost host;
  auto* slider = host->CreateNode("slider")->AddComponent<Slider>();
  // Done before the listener is added, so it can't show up in the list.
  slider->SetMaxValue(10);
  std::vector<float> heard;
  slider->AddValueChangedListener([&heard](float v) { heard.push_back(v); });
  slider->SetValue(4);
  slider->SetValue(4);     // no change
  slider->SetValue(12);    // clamped to 10
  slider->SetValue(11);    // clamped to 10 again: no change
  slider->SetMaxValue(8);  // the value follows the range
  slider->SetWholeNumbers(true);  // 8 is whole already: no change
  EXPECT_EQ(heard, (std::vector<float>{4, 10, 8}));
  slider->RemoveAllValueChangedListeners();
  // The value still changes, but nobody is left to hear it, so the list stays at three.
  slider->SetValue(1);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_FLOAT_EQ(slider->Value(), 1);
}

}  // namespace
