/*
 * Fills the ad identifiers from the installation's settings and picks between configured and test
 * units. FromSettings copies each value once into a plain object, and the getters then read only
 * that object, so later changes to the settings do not reach it. The fallback network's getters
 * check the test switch on every call, which leaves the configured identifiers stored untouched
 * beside the test ones.
 */
#include "game/ads/ad_manager_settings.h"

#include "engine/settings.h"
#include "platform/ads/fallback_test_units.h"

namespace FenraStudio::FenraLibs::AdsManager::Core {
namespace {

// Gives an empty list when the setting is missing. In a JSON list, an entry that is not a string
// becomes an empty one, so the other entries keep their positions.
std::vector<std::string> ReadList(const Engine::Settings& settings, const char* name) {
  std::vector<std::string> ids;
  const nlohmann::json& values = settings.Values();
  const auto found = values.find(name);
  if (found == values.end()) return ids;
  if (found->is_array()) {
    for (const nlohmann::json& entry : *found) ids.push_back(entry.is_string() ? entry.get<std::string>() : "");
    return ids;
  }
  // One text from the environment: the ids separated by ",".
  const std::string text = settings.GetString(name);
  std::size_t start = 0;
  // Uses <= so that a text ending in a comma still yields its last, empty entry: "a,,b" gives "a",
  // "", "b", "a," gives "a", "", and an empty text gives one empty entry. Spaces are kept, so "a,
  // b" gives "a" and " b".
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string::npos ? text.size() : comma;
    ids.push_back(text.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return ids;
}

}  // namespace

const char* const AdManagerSettings::FallbackBannerAdTestID = Platform::Ads::kFallbackTestBannerUnitId;
const char* const AdManagerSettings::FallbackInterstitialAdTestID = Platform::Ads::kFallbackTestInterstitialUnitId;
const char* const AdManagerSettings::FallbackRewardedAdTestID = Platform::Ads::kFallbackTestRewardedUnitId;

// Nothing is validated here: empty identifiers are passed on as they are, and users of the object
// must expect them.
AdManagerSettings AdManagerSettings::FromSettings(const Engine::Settings& settings) {
  AdManagerSettings values;
  values._mediationSdkKey = settings.GetString(Names::kMediationSdkKey);
  values._mediationNetworkName = settings.GetString(Names::kMediationNetworkName);
  values._mediationAndroidBannerAdUnitId = settings.GetString(Names::kMediationBannerAdUnitId);
  values._mediationAndroidInterstitialAdUnitId = settings.GetString(Names::kMediationInterstitialAdUnitId);
  values._mediationAndroidRewardedAdUnitId = settings.GetString(Names::kMediationRewardedAdUnitId);
  values._isFallbackTestModeActive = settings.GetBool(Names::kFallbackTestModeActive);
  values._fallbackAndroidBannerAdUnitId = settings.GetString(Names::kFallbackBannerAdUnitId);
  values._fallbackAndroidInterstitialAdUnitId = settings.GetString(Names::kFallbackInterstitialAdUnitId);
  values._fallbackAndroidRewardedAdUnitIds = ReadList(settings, Names::kFallbackRewardedAdUnitIds);
  values._isPrebidTestModeActive = settings.GetBool(Names::kPrebidTestModeActive);
  values._prebidAndroidAppId = settings.GetString(Names::kPrebidAppId);
  values._prebidAndroidBannerSlotId = settings.GetString(Names::kPrebidBannerSlotId);
  values._prebidAndroidVideoInterstitialSlotId = settings.GetString(Names::kPrebidVideoInterstitialSlotId);
  values._prebidAndroidRewardedVideoSlotId = settings.GetString(Names::kPrebidRewardedVideoSlotId);
  return values;
}

// Returns a copy, because the two choices have different types and the result is a new string
// either way.
std::string AdManagerSettings::FallbackBannerAdUnitId() const {
  return _isFallbackTestModeActive ? FallbackBannerAdTestID : _fallbackAndroidBannerAdUnitId;
}

std::string AdManagerSettings::FallbackInterstitialAdUnitId() const {
  return _isFallbackTestModeActive ? FallbackInterstitialAdTestID : _fallbackAndroidInterstitialAdUnitId;
}

// Test mode replaces the whole configured list, however long, with a single entry, so callers must
// not assume a fixed length.
std::vector<std::string> AdManagerSettings::FallbackRewardedAdUnitIds() const {
  if (_isFallbackTestModeActive) return {FallbackRewardedAdTestID};
  return _fallbackAndroidRewardedAdUnitIds;
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
