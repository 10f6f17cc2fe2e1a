/*
 * Pins down the static helpers of Constants: month names, the streak multiplier, random strings
 * and the check of a mode's requirements. The last two depend on global state, the random source
 * and the current device, so their tests first put a seeded source or a replacement device in
 * place. Checks on logging likewise create the capture before the call, since it has to be there
 * when the message is written.
 */
#include "game/core/constants.h"

#include "engine/random.h"
#include "platform/device.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/scoped_random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Fenra::Constants;
using Fenra::Classes::GameModeRequirement;
using TestSupport::ScopedRandom;

// Installs no device at all for its lifetime.
class ScopedDevice {
 public:
  // SetCurrent hands back the device it replaces, and the destructor reinstalls that one, so later
  // tests find what was there before.
  explicit ScopedDevice(Platform::Device* device) : previous_(Platform::Device::SetCurrent(device)) {}
  ~ScopedDevice() { Platform::Device::SetCurrent(previous_); }
  ScopedDevice(const ScopedDevice&) = delete;
  ScopedDevice& operator=(const ScopedDevice&) = delete;

 private:
  Platform::Device* previous_;
};

TEST(ConstantsTest, MonthNamesForZeroBasedIndexes) {
  const char* expected[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Constants::MonthIndexToMonthString(i), expected[i]) << i;
}

TEST(ConstantsTest, MonthIndexOutsideTheYearLogsAndGivesEmptyText) {
  for (int index : {-1, 12}) {
    TestSupport::CaptureLog log;
    EXPECT_EQ(Constants::MonthIndexToMonthString(index), "");
    EXPECT_EQ(log.CountErrors(), 1) << index;
  }
}

TEST(ConstantsTest, MultiplierFollowsTheStreakLevel) {
  // The factor is not linear: level 3 jumps to 5, and level 10 still gives the 7 of level 4. Below
  // zero it is the level plus one, so -5 gives -4.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 7}, {10, 7}, {-1, 0}, {-5, -4}};
  for (const auto& [level, multiplier] : cases) {
    EXPECT_EQ(Constants::FastFameLevelToMultiplier(level), multiplier) << level;
  }
}

TEST(ConstantsTest, RandomStringHasOneMoreCharacterThanTheDrawnSize) {
  ScopedRandom random(1234);
  std::set<std::size_t> lengths;
  for (int i = 0; i < 500; ++i) {
    const std::string text = Constants::RandomString(5, 10);
    lengths.insert(text.size());
    for (char c : text) {
      EXPECT_NE(Constants::RandomStringAlphabet.find(c), std::string_view::npos) << text;
    }
  }
  // The upper bound is exclusive: (5, 10) draws 5 to 9, and the extra character makes 6 to 10.
  EXPECT_EQ(lengths, (std::set<std::size_t>{6, 7, 8, 9, 10}));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Constants::RandomString(5, 6).size(), 6u);
}

TEST(ConstantsTest, RandomStringUsesEveryLetterOfTheAlphabetAndNoOther) {
  ScopedRandom random(99);
  std::set<char> seen;
  for (int i = 0; i < 400; ++i) {
    for (char c : Constants::RandomString(5, 10)) seen.insert(c);
  }
  // The set iterates in sorted order, so this compares which letters occur, while the next check
  // fixes the order in which the alphabet stores them. I, Q, U and V are in neither.
  EXPECT_EQ(std::string(seen.begin(), seen.end()), "ABCDEFGHJKLMNOPRSTWXYZ");
  EXPECT_EQ(Constants::RandomStringAlphabet, "ABCDEFGHJKLMNOPRSTYWZX");
}

TEST(ConstantsTest, RandomStringRepeatsWithTheSameSeed) {
  std::string first;
  std::string second;
  {
    ScopedRandom random(7);
    first = Constants::RandomString(5, 10) + Constants::RandomString(5, 10);
  }
  {
    // A second scope with seed 7 starts the sequence over; the second call on each side also
    // compares the state left by the first.
    ScopedRandom random(7);
    second = Constants::RandomString(5, 10) + Constants::RandomString(5, 10);
  }
  EXPECT_EQ(first, second);
}

TEST(ConstantsTest, OnlyAnUnreachableNetworkFailsTheNetworkRequirement) {
  TestSupport::FakeDevice device;
  struct Case {
    RequirementType type;
    int count;
    bool reachable;
    bool expected;
  };
  // Reachability matters just for a network requirement with a count of exactly 1: counts 0 and 2
  // pass offline, and so do the other types listed.
  const Case cases[] = {
      {RequirementType::NetworkConnection, 1, false, false},
      {RequirementType::NetworkConnection, 1, true, true},
      {RequirementType::NetworkConnection, 0, false, true},
      {RequirementType::NetworkConnection, 2, false, true},
      {RequirementType::Level, 1, false, true},
      {RequirementType::Level, 999, true, true},
      {RequirementType::Coin, 1, false, true},
      {RequirementType::Star, 1, false, true},
      {RequirementType::Score, 1, false, true},
  };
  for (const auto& c : cases) {
    device.SetReachable(c.reachable);
    EXPECT_EQ(Constants::GetRequirementStatus(GameModeRequirement{c.type, c.count}), c.expected)
        << static_cast<int>(c.type) << " count " << c.count << " reachable " << c.reachable;
  }
}

TEST(ConstantsTest, NetworkRequirementWithoutADeviceFailsWithAWarning) {
  ScopedDevice installed(nullptr);
  TestSupport::CaptureLog log;
  EXPECT_FALSE(Constants::GetRequirementStatus(GameModeRequirement{RequirementType::NetworkConnection, 1}));
  EXPECT_TRUE(log.Contains("no device", Engine::LogLevel::Warning));
  EXPECT_TRUE(Constants::GetRequirementStatus(GameModeRequirement{RequirementType::Level, 1}));
}

}  // namespace
