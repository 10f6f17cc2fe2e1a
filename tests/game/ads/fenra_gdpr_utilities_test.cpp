/*
 * Tests how the custom-region answer is looked up, saved and read back, using a lookup double that
 * replies when the test tells it to. A request starts a lookup, Answer supplies the country and
 * region, and a few host frames let the waiting task finish and store 1 or 0 in the prefs. A
 * lookup that fails, or cannot be made, stores nothing, so the region stays unknown. ForgetForRun
 * clears the state kept between calls, which lets each case start from the prefs alone.
 */
#include "game/ads/fenra_gdpr_utilities.h"

#include "engine/prefs_store.h"
#include "engine/task_scope.h"
#include "tests/support/fake_region_lookup.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using FenraStudio::FenraLibs::GDPR::FenraGdprUtilities;
using Platform::RegionInfo;

class FenraGdprUtilitiesTest : public ::testing::Test {
 protected:
  FenraGdprUtilitiesTest() {
    Engine::PrefsStore::SetCurrent(&prefs_);
    FenraGdprUtilities::ForgetForRun();
  }
  ~FenraGdprUtilitiesTest() override {
    FenraGdprUtilities::ForgetForRun();
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  // The default of -1 stands for a missing key, as stored answers are 1 or 0.
  int Saved() const { return prefs_.GetInt(FenraGdprUtilities::IsCustomGdprRegionKey, -1); }

  Engine::PrefsStore prefs_;
  TestSupport::TestHost host_;
  TestSupport::FakeRegionLookup lookup_;
};

// Both fields must match exactly, including case: "CA" with "California" fails on the country, and
// "us" with "california" on its spelling. Empty fields are still an answer, so they store 0,
// unlike a failed lookup.
TEST_F(FenraGdprUtilitiesTest, OnlyTheUsWithCaliforniaOrVirginiaIsACustomRegion) {
  const struct {
    RegionInfo answer;
    bool custom;
  } cases[] = {{{"US", "California"}, true}, {{"US", "Virginia"}, true}, {{"US", "Texas"}, false},
               {{"CA", "California"}, false}, {{"us", "california"}, false}, {{"", ""}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.country + "/" + c.answer.region);
    // The remembered and the saved answer are both cleared, so that neither can stand in for this
    // case's lookup.
    FenraGdprUtilities::ForgetForRun();
    prefs_.DeleteKey(FenraGdprUtilities::IsCustomGdprRegionKey);
    Engine::Task<bool> asked = FenraGdprUtilities::SetCustomGdprRegion();
    ASSERT_TRUE(lookup_.Answer(c.answer));
    host_.Frames(2);
    ASSERT_TRUE(asked.IsCompleted());
    EXPECT_EQ(asked.Get(), c.custom);
    EXPECT_EQ(Saved(), c.custom ? 1 : 0);
    EXPECT_EQ(FenraGdprUtilities::IsCustomGdprRegion(), c.custom);
  }
}

// The saved answer is used as it stands; a value that is not 1 or 0 counts as not known.
TEST_F(FenraGdprUtilitiesTest, ASavedAnswerIsUsedWithoutALookupAndAnyOtherValueIsAskedAgain) {
  const struct {
    int saved;
    std::optional<bool> known;
  } cases[] = {{1, true}, {0, false}, {-1, std::nullopt}, {7, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    FenraGdprUtilities::ForgetForRun();
    prefs_.SetInt(FenraGdprUtilities::IsCustomGdprRegionKey, c.saved);
    // The double is shared by all rows, so lookups are counted as a difference. For a saved 7 the
    // two reads below together start exactly one.
    const int before = lookup_.Lookups();
    EXPECT_EQ(FenraGdprUtilities::KnownCustomGdprRegion(), c.known);
    EXPECT_EQ(FenraGdprUtilities::IsCustomGdprRegion(), c.known.value_or(false));
    EXPECT_EQ(lookup_.Lookups() - before, c.known ? 0 : 1);
    if (!c.known) {
      // The new answer takes the place of the unusable value, so -1 and 7 both end up as a known
      // true.
      ASSERT_TRUE(lookup_.Answer(RegionInfo{"US", "Virginia"}));
      host_.Frames(2);
      EXPECT_EQ(FenraGdprUtilities::KnownCustomGdprRegion(), std::optional<bool>(true));
    }
  }
}

TEST_F(FenraGdprUtilitiesTest, AFailedLookupSavesNothingAndIsAskedAgain) {
  EXPECT_FALSE(FenraGdprUtilities::IsCustomGdprRegion()) << "not custom while unknown";
  ASSERT_EQ(lookup_.Pending(), 1u);
  // The first request is still pending, so this call must not start another; it reports false in
  // the meantime.
  EXPECT_FALSE(FenraGdprUtilities::IsCustomGdprRegion());
  EXPECT_EQ(lookup_.Lookups(), 1) << "one lookup at a time";
  ASSERT_TRUE(lookup_.Answer(std::nullopt));
  host_.Frames(2);
  // The failure must not be stored as 0, which would count as a known "no" and stop further
  // lookups.
  EXPECT_EQ(Saved(), -1);
  EXPECT_EQ(FenraGdprUtilities::KnownCustomGdprRegion(), std::nullopt);
  EXPECT_FALSE(FenraGdprUtilities::IsCustomGdprRegion());
  EXPECT_EQ(lookup_.Lookups(), 2) << "asked again";
}

TEST_F(FenraGdprUtilitiesTest, RequestsDuringALookupShareItsAnswer) {
  Engine::Task<bool> first = FenraGdprUtilities::SetCustomGdprRegion();
  Engine::Task<bool> second = FenraGdprUtilities::SetCustomGdprRegion();
  EXPECT_EQ(lookup_.Lookups(), 1);
  // One answer has to complete both tasks, since only one lookup was started.
  ASSERT_TRUE(lookup_.Answer(RegionInfo{"US", "California"}));
  host_.Frames(2);
  ASSERT_TRUE(first.IsCompleted());
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_TRUE(first.Get());
  EXPECT_TRUE(second.Get());
}

TEST_F(FenraGdprUtilitiesTest, WithoutALookupNothingIsSaved) {
  Platform::RegionLookup* previous = Platform::RegionLookup::SetCurrent(nullptr);
  Engine::Task<bool> asked = FenraGdprUtilities::SetCustomGdprRegion();
  host_.Frames(2);
  ASSERT_TRUE(asked.IsCompleted());
  // False here means unknown, not "no", which is why the key must stay missing.
  EXPECT_FALSE(asked.Get());
  EXPECT_EQ(Saved(), -1);
  Platform::RegionLookup::SetCurrent(previous);
}

}  // namespace
