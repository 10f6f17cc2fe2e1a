#pragma once

namespace Platform::Ads {

// The fallback network's published test ad units: a request for one of them always fills with a
// test ad, whatever the network would do for a real unit. The fallback network's test mode asks
// for these instead of the configured units.
inline constexpr const char* kFallbackTestBannerUnitId = "fallback-test/banner";
inline constexpr const char* kFallbackTestInterstitialUnitId = "fallback-test/interstitial";
inline constexpr const char* kFallbackTestRewardedUnitId = "fallback-test/rewarded";

}  // namespace Platform::Ads
