/*
 * Checks how ad unit ids and test mode flags travel from an Engine::Settings store into
 * AdManagerSettings. The tests fill a store, build the value object with FromSettings and compare
 * what its getters answer. Configured supplies a full store for the two tests that need one, while
 * the list test builds its own stores to cover other shapes of the rewarded ids. No state is
 * shared between tests, so their order does not matter.
 */
#include "game/ads/ad_manager_settings.h"

#include "engine/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AdManagerSettings;
using Names = AdManagerSettings::Names;

// Returned by value, so a test can overwrite single keys without touching another test's store.
// The ids all differ, which makes a getter that reads the wrong key fail. Neither test mode key is
// set, so the flags have to come out false from a missing key.
Engine::Settings Configured() {
  Engine::Settings settings;
  settings.Set(Names::kMediationSdkKey, "key-1");
  settings.Set(Names::kMediationBannerAdUnitId, "m-banner");
  settings.Set(Names::kMediationInterstitialAdUnitId, "m-inter");
  settings.Set(Names::kMediationRewardedAdUnitId, "m-reward");
  settings.Set(Names::kFallbackBannerAdUnitId, "f-banner");
  settings.Set(Names::kFallbackInterstitialAdUnitId, "f-inter");
  // The empty entry and the second "a" are deliberate: dropping empties or duplicates while
  // reading would shorten the list of four.
  settings.Set(Names::kFallbackRewardedAdUnitIds, nlohmann::json::array({"a", "", "b", "a"}));
  settings.Set(Names::kPrebidAppId, "p-app");
  settings.Set(Names::kPrebidBannerSlotId, "p-banner");
  settings.Set(Names::kPrebidVideoInterstitialSlotId, "p-inter");
  settings.Set(Names::kPrebidRewardedVideoSlotId, "p-reward");
  return settings;
}

TEST(AdManagerSettingsTest, TheGettersGiveTheConfiguredValues) {
  const AdManagerSettings values = AdManagerSettings::FromSettings(Configured());
  EXPECT_EQ(values.MediationSdkKey(), "key-1");
  EXPECT_EQ(values.MediationBannerAdUnitId(), "m-banner");
  EXPECT_EQ(values.MediationInterstitialAdUnitId(), "m-inter");
  EXPECT_EQ(values.MediationRewardedAdUnitId(), "m-reward");
  EXPECT_EQ(values.FallbackBannerAdUnitId(), "f-banner");
  EXPECT_EQ(values.FallbackInterstitialAdUnitId(), "f-inter");
  EXPECT_EQ(values.FallbackRewardedAdUnitIds(), (std::vector<std::string>{"a", "", "b", "a"}))
      << "the list as configured: the fallback adapter skips empties and repeats itself";
  EXPECT_EQ(values.PrebidAppId(), "p-app");
  EXPECT_EQ(values.PrebidBannerSlotId(), "p-banner");
  EXPECT_EQ(values.PrebidVideoInterstitialSlotId(), "p-inter");
  EXPECT_EQ(values.PrebidRewardedVideoSlotId(), "p-reward");
  EXPECT_FALSE(values.IsPrebidTestModeActive());
  EXPECT_FALSE(values.IsFallbackTestModeActive());
}

TEST(AdManagerSettingsTest, FallbackTestModeAsksForThePublishedTestUnitsOnly) {
  Engine::Settings settings = Configured();
  settings.Set(Names::kFallbackTestModeActive, true);
  // With this unit emptied, a getter that swaps in the test id for non-empty units alone would
  // fail.
  settings.Set(Names::kFallbackBannerAdUnitId, "");
  // Turned on together with the fallback's mode to show the two are separate: the Prebid slot id
  // stays "p-banner" and the flag is just reported.
  settings.Set(Names::kPrebidTestModeActive, true);
  const AdManagerSettings values = AdManagerSettings::FromSettings(settings);
  EXPECT_EQ(values.FallbackBannerAdUnitId(), AdManagerSettings::FallbackBannerAdTestID)
      << "even with the configured banner unit empty";
  EXPECT_EQ(values.FallbackInterstitialAdUnitId(), AdManagerSettings::FallbackInterstitialAdTestID);
  EXPECT_EQ(values.FallbackRewardedAdUnitIds(), std::vector<std::string>{AdManagerSettings::FallbackRewardedAdTestID});
  // Reads the field, because the getter answers with the test unit while the mode is on. The swap
  // happens on reading, not on the stored list.
  EXPECT_EQ(values._fallbackAndroidRewardedAdUnitIds, (std::vector<std::string>{"a", "", "b", "a"}))
      << "the configured list is left as it is";
  EXPECT_EQ(values.MediationBannerAdUnitId(), "m-banner") << "the mediation units do not change";
  EXPECT_EQ(values.PrebidBannerSlotId(), "p-banner");
  EXPECT_TRUE(values.IsPrebidTestModeActive());
}

// A single text is split at its commas and empty pieces are kept, so "x,,x" gives three entries
// with an empty one in the middle. In an array, an element that is not text becomes an empty
// string instead of being dropped: ["x", 7] gives "x" and "".
TEST(AdManagerSettingsTest, TheRewardedListReadsFromOneTextOrIsEmptyWhenMissing) {
  struct Case {
    nlohmann::json value;
    std::vector<std::string> ids;
  } cases[] = {
      {"x,y", {"x", "y"}},
      {"x,,x", {"x", "", "x"}},
      {"solo", {"solo"}},
      {nlohmann::json::array({"x", 7}), {"x", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    Engine::Settings settings;
    settings.Set(Names::kFallbackRewardedAdUnitIds, c.value);
    EXPECT_EQ(AdManagerSettings::FromSettings(settings).FallbackRewardedAdUnitIds(), c.ids);
  }
  // A store without the keys gives empty values and raises no error.
  EXPECT_TRUE(AdManagerSettings::FromSettings(Engine::Settings()).FallbackRewardedAdUnitIds().empty());
  EXPECT_TRUE(AdManagerSettings::FromSettings(Engine::Settings()).MediationSdkKey().empty());
}

}  // namespace
