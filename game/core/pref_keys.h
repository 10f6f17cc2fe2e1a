#pragma once

#include <string_view>

// The saved-preference keys of the game's own settings and player data, as stored. Every reader
// and writer names a key through these constants; keys are never assembled ad hoc (the level
// progress keys are built in one place, PrefsHelper::GetGameModeLevelDatas).
namespace Fenra::PrefKeys {

inline constexpr std::string_view SelectedLanguage = "SelectedLanguage";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view Vibration = "Vibration";
inline constexpr std::string_view Notifications = "Notifications";
inline constexpr std::string_view NotificationsInit = "NotificationsInit";
inline constexpr std::string_view Wallet = "Wallet";
inline constexpr std::string_view SelectedAvatar = "SelectedAvatar";
inline constexpr std::string_view Username = "Username";
inline constexpr std::string_view RankData = "RankData";
inline constexpr std::string_view AvatarData = "AvatarData";
inline constexpr std::string_view RFPHasPlay = "RFPHasPlay";
inline constexpr std::string_view FastFameLevel = "FastFameLevel";
// Stored enciphered: the entry's key is the enciphered form of this text. The plain integer under
// this very key is the older form, still read while no enciphered entry exists.
inline constexpr std::string_view PerfectCount = "PerfectCount";
inline constexpr std::string_view WheelTour = "WheelTour";
inline constexpr std::string_view Vip = "Vip";
inline constexpr std::string_view PlayTime = "PlayTime";
inline constexpr std::string_view LastInterstitialTime = "LastInterstitialTime";
inline constexpr std::string_view UsernameChangeCount = "UsernameChangeCount";
inline constexpr std::string_view RfpLevel = "RfpLevel";
// The race score upload sent and not yet confirmed: {"uploadId": text, "score": int}.
inline constexpr std::string_view RaceScoreUpload = "RaceScoreUpload";

// Date-time keys, read with PrefsHelper::GetTime and written with PrefsHelper::SetTime.
inline constexpr std::string_view FreeTicket = "FreeTicket";
inline constexpr std::string_view LastTicketTime = "LastTicketTime";
inline constexpr std::string_view DailyReward = "DailyReward";

// A saved text that could not be read is kept under <key> + UnreadableSuffix + <local time as
// YYYYMMDDTHHMMSS> (with "-N" appended when that name holds another text) before anything
// replaces it, so nothing the player owned is silently lost. Used for "Wallet" and for the
// enciphered "PerfectCount" (whose backup is named after the plain key text).
inline constexpr std::string_view UnreadableSuffix = ".unreadable-";

// 1 once the player has rated the game from the rating prompt.
inline constexpr std::string_view HasRate = "HasRate";
// The popularity total the ranks popup showed at the end of its last opening.
inline constexpr std::string_view RankLastPopularityPoint = "RankLastPopularityPoint";
// The popularity total the main menu's rank bar counted to last.
inline constexpr std::string_view LastPopularityPointRanksModule = "lastPopularityPointRanksModule";
// The next Main level index at which the hidden-avatar offer showed last.
inline constexpr std::string_view SpecialAvatarCanvasShowLevel = "SpecialAvatarCanvasShowLevel";
// The identifier of the game-server device login, made on the first login and kept from then on.
inline constexpr std::string_view DeviceId = "deviceid";
// The player's do-not-sell choice of the consent flow: 1 when set; absent means not set.
inline constexpr std::string_view DoNotSell = "com.fenragdpr.doNotSell";

}  // namespace Fenra::PrefKeys
