#pragma once

#include <string>
#include <vector>

namespace Engine {
class Settings;
}

namespace FenraStudio::FenraLibs::AdsManager::Core {

// What identifies the game to its three ad networks: the mediation SDK's key and ad units, the
// fallback network's ad units, the pre-bid source's app and slots, and the two test switches.
// The values come from the installation's settings (never from code) and none of them is ever
// logged; nothing changes them during a run. The getters read the values the game is built with
// (the Android ones); an empty identifier means that ad kind is not configured.
class AdManagerSettings {
 public:
  // The fallback network's published test units, asked for while its test mode is on.
  static const char* const FallbackBannerAdTestID;
  static const char* const FallbackInterstitialAdTestID;
  static const char* const FallbackRewardedAdTestID;

  // The setting names, as assets/settings.json and the README list them.
  struct Names {
    static constexpr const char* kMediationSdkKey = "mediationSdkKey";
    static constexpr const char* kMediationNetworkName = "mediationNetworkName";
    static constexpr const char* kMediationBannerAdUnitId = "mediationBannerAdUnitId";
    static constexpr const char* kMediationInterstitialAdUnitId = "mediationInterstitialAdUnitId";
    static constexpr const char* kMediationRewardedAdUnitId = "mediationRewardedAdUnitId";
    static constexpr const char* kFallbackTestModeActive = "fallbackTestModeActive";
    static constexpr const char* kFallbackBannerAdUnitId = "fallbackBannerAdUnitId";
    static constexpr const char* kFallbackInterstitialAdUnitId = "fallbackInterstitialAdUnitId";
    // A JSON list of strings, or (from the environment) one text with the ids separated by ",".
    static constexpr const char* kFallbackRewardedAdUnitIds = "fallbackRewardedAdUnitIds";
    static constexpr const char* kPrebidTestModeActive = "prebidTestModeActive";
    static constexpr const char* kPrebidAppId = "prebidAppId";
    static constexpr const char* kPrebidBannerSlotId = "prebidBannerSlotId";
    static constexpr const char* kPrebidVideoInterstitialSlotId = "prebidVideoInterstitialSlotId";
    static constexpr const char* kPrebidRewardedVideoSlotId = "prebidRewardedVideoSlotId";
  };

  // The values of the given settings; a missing setting leaves its field empty (or false).
  static AdManagerSettings FromSettings(const Engine::Settings& settings);

  const std::string& MediationSdkKey() const { return _mediationSdkKey; }
  // The mediation network's name, as the revenue event reports it.
  const std::string& MediationNetworkName() const { return _mediationNetworkName; }
  const std::string& MediationBannerAdUnitId() const { return _mediationAndroidBannerAdUnitId; }
  const std::string& MediationInterstitialAdUnitId() const { return _mediationAndroidInterstitialAdUnitId; }
  const std::string& MediationRewardedAdUnitId() const { return _mediationAndroidRewardedAdUnitId; }
  // The published test unit of its kind while the fallback test mode is on, else the configured one.
  std::string FallbackBannerAdUnitId() const;
  std::string FallbackInterstitialAdUnitId() const;
  // While the fallback test mode is on, a new one-element list holding the rewarded test unit;
  // else the configured list itself, in priority order (it may hold empty or repeated entries).
  std::vector<std::string> FallbackRewardedAdUnitIds() const;
  const std::string& PrebidAppId() const { return _prebidAndroidAppId; }
  const std::string& PrebidBannerSlotId() const { return _prebidAndroidBannerSlotId; }
  const std::string& PrebidVideoInterstitialSlotId() const { return _prebidAndroidVideoInterstitialSlotId; }
  const std::string& PrebidRewardedVideoSlotId() const { return _prebidAndroidRewardedVideoSlotId; }
  bool IsPrebidTestModeActive() const { return _isPrebidTestModeActive; }
  // The fallback adapter applies the test-mode rule itself where it needs the switch.
  bool IsFallbackTestModeActive() const { return _isFallbackTestModeActive; }

  std::string _mediationSdkKey;
  std::string _mediationNetworkName;
  std::string _mediationAndroidBannerAdUnitId;
  std::string _mediationAndroidInterstitialAdUnitId;
  std::string _mediationAndroidRewardedAdUnitId;
  bool _isFallbackTestModeActive = false;
  std::string _fallbackAndroidBannerAdUnitId;
  std::string _fallbackAndroidInterstitialAdUnitId;
  std::vector<std::string> _fallbackAndroidRewardedAdUnitIds;
  bool _isPrebidTestModeActive = false;
  std::string _prebidAndroidAppId;
  std::string _prebidAndroidBannerSlotId;
  std::string _prebidAndroidVideoInterstitialSlotId;
  std::string _prebidAndroidRewardedVideoSlotId;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
