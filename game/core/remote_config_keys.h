/*
 * Gives each remote setting one compile-time name, so that registering defaults with the service
 * and reading values back use the same text. The constants are views of string literals, which
 * live as long as the program, so the settings table can keep the views without copying them. A
 * key does nothing by itself: the table in remote_config_manager.cpp pairs it with a field, a
 * built-in value and a range. Changing a literal changes the name the service is asked for, so a
 * value stored under the old text is no longer found.
 */
#pragma once

#include <string_view>

// The keys of the remote configuration, one per tunable setting of RemoteConfigManager. The field
// of each setting carries the same name as its key.
namespace Fenra::RemoteConfigKeys {

inline constexpr std::string_view TicketInitialMax = "TicketInitialMax";
inline constexpr std::string_view TicketRefillTime = "TicketRefillTime";
inline constexpr std::string_view BannerStartLevel = "BannerStartLevel";
inline constexpr std::string_view ForceToOnline = "ForceToOnline";
inline constexpr std::string_view InterstitialCap = "InterstitialCap";
inline constexpr std::string_view InitialCoin = "InitialCoin";
inline constexpr std::string_view LevelEndFreeCoin = "LevelEndFreeCoin";
inline constexpr std::string_view LevelEndRewardedCoin = "LevelEndRewardedCoin";
inline constexpr std::string_view DailyReward1 = "DailyReward1";
inline constexpr std::string_view DailyReward2 = "DailyReward2";
inline constexpr std::string_view DailyReward3 = "DailyReward3";
inline constexpr std::string_view ShopReturnRewardedCoin = "ShopReturnRewardedCoin";
inline constexpr std::string_view BoosterInitialFreePcs = "BoosterInitialFreePcs";
// Underscores and letter case belong to the key text, so the mixed spellings here must stay
// exactly as they are.
inline constexpr std::string_view Delete_Booster_Appear = "Delete_Booster_Appear";
// Booster prices are texts of three integers, such as "20,100,180", while the matching appear keys
// hold one level index.
inline constexpr std::string_view Delete_Booster_Price = "Delete_Booster_Price";
inline constexpr std::string_view FiftyFifty_Booster_Appear = "FiftyFifty_Booster_Appear";
inline constexpr std::string_view FiftyFifty_Booster_Price = "FiftyFifty_Booster_Price";
inline constexpr std::string_view ExtraMove_Booster_Appear = "ExtraMove_Booster_Appear";
inline constexpr std::string_view ExtraMove_Booster_Price = "ExtraMove_Booster_Price";
inline constexpr std::string_view Double_Booster_Appear = "Double_Booster_Appear";
inline constexpr std::string_view Double_Booster_Price = "Double_Booster_Price";
inline constexpr std::string_view rewardedCapActive = "rewardedCapActive";
inline constexpr std::string_view InterstitialStart_level = "InterstitialStart_level";
inline constexpr std::string_view RateUSAppear1_level = "RateUSAppear1_level";
inline constexpr std::string_view RateUSAppear2_level = "RateUSAppear2_level";
inline constexpr std::string_view RateUSAppear3_level = "RateUSAppear3_level";
inline constexpr std::string_view RemoveAddAppear_level = "RemoveAddAppear_level";
inline constexpr std::string_view RemoveAddAppearFrequency_level = "RemoveAddAppearFrequency_level";
// Like FastFameLevel and ZazirAvEziLevel, this key is left out of the registered defaults, yet its
// value is still requested after activation.
inline constexpr std::string_view VipAvatarOrder = "VipAvatarOrder";
inline constexpr std::string_view SpecialAvatarAppear_level = "SpecialAvatarAppear_level";
inline constexpr std::string_view SpecialAvatarAppearFrequency_level = "SpecialAvatarAppearFrequency_level";
inline constexpr std::string_view FastFameLevel = "FastFameLevel";
inline constexpr std::string_view ZazirAvEziLevel = "ZazirAvEziLevel";
// A text of places split by "|", each holding coins and points split by "/".
inline constexpr std::string_view rfpRewards = "rfpRewards";
inline constexpr std::string_view rfpActive = "rfpActive";
inline constexpr std::string_view rfpLevel = "rfpLevel";
inline constexpr std::string_view rfpDuration = "rfpDuration";
inline constexpr std::string_view rfpMaxScore = "rfpMaxScore";
inline constexpr std::string_view rfpCooldown = "rfpCooldown";
inline constexpr std::string_view rfpLevelPeriod = "rfpLevelPeriod";
// The start and end times are date texts such as "2024/1/1", not numbers of seconds.
inline constexpr std::string_view rfpStartTime = "rfpStartTime";
inline constexpr std::string_view rfpEndTime = "rfpEndTime";
// The resume-ad settings exist in two forms: the "ios_" keys for iOS builds, the plain ones for
// every other platform. Both forms are registered; this game reads the plain ones.
inline constexpr std::string_view resumeAdEnabled = "resumeAdEnabled";
inline constexpr std::string_view ios_resumeAdEnabled = "ios_resumeAdEnabled";
inline constexpr std::string_view resumeAdShowCap = "resumeAdShowCap";
inline constexpr std::string_view ios_resumeAdShowCap = "ios_resumeAdShowCap";

}  // namespace Fenra::RemoteConfigKeys
