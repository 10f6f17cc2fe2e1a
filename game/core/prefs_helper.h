#pragma once

#include "engine/date_time.h"
#include "engine/event.h"
#include "game/data/classes.h"
#include "game/data/enums.h"

#include <optional>
#include <string>
#include <vector>

namespace Fenra {

// The one typed door to the game's own saved preferences (Engine::PrefsStore::Current(), keys in
// game/core/pref_keys.h). Main thread only.
//
// Stored forms: a bool is an integer, 1 for true and 0 for false, and reads true only for exactly 1;
// a date-time is a date text (game/data/time_extensions.h); the wallet is the JSON of its list.
// Getters never fail: a missing key gives its default, and some getters write that default
// ("written on read" below). Change events are raised by their setters after the store is written.
// "Flushes" means the setter writes the store to disk at once (inside an Engine::PrefsStore::FlushBatch:
// when the batch ends); other writes reach the disk at the next flush (at the latest when the
// application pauses or quits).
//
// With no store installed, getters give their defaults and setters do nothing, both with an error log.
class PrefsHelper {
 public:
  PrefsHelper() = delete;

  // The platform's system-language number (Turkish 37, English 10, Spanish 34, French 14,
  // Portuguese 28, Italian 21, German 15). When absent: the device's system language if the
  // LocalizationManager supports it, else English; written on read through the setter, so
  // onSelectedLanguageChanged is raised. With no device or no LocalizationManager: English, with a
  // warning. The setter raises onSelectedLanguageChanged, also for an unchanged value.
  static int SelectedLanguage();
  static void SetSelectedLanguage(int value);

  // Default true, written on read; no event.
  static bool Sound();
  static void SetSound(bool value);

  // Default true, written on read through the setter (so onMusicChanged is raised).
  static bool Music();
  static void SetMusic(bool value);

  // Default false, not written on read. The setter raises onVibrationChanged.
  static bool Vibration();
  static void SetVibration(bool value);

  // Default true, not written on read. Setting true starts the reminder notifications
  // (NotificationManager::InitNotifications); setting false cancels every scheduled reminder and
  // sets NotificationsInit false. Both then raise onNotificationChanged. With no
  // NotificationManager the notification step is skipped with a warning.
  static bool Notifications();
  static void SetNotifications(bool value);

  // Default false. The setter flushes.
  static bool NotificationsInit();
  static void SetNotificationsInit(bool value);

  // The saved wallet list; none when the key is absent or its text empty. A text that does not
  // read as a JSON list of WalletItem is copied under a backup key ("Wallet" + UnreadableSuffix +
  // time, see pref_keys.h) and flushed, logged as an error, and gives none, so the wallet starts
  // afresh without losing what was saved. The setter writes the JSON of the list and flushes.
  static std::optional<std::vector<Classes::WalletItem>> Wallet();
  static void SetWallet(const std::vector<Classes::WalletItem>& items);

  // A mode's level-progress list under languageTag + "_" + mode name + "_" + groupID
  // (e.g. "_ZazirAvEzi_History"); "-" when absent. The setter does not flush.
  static std::string GetGameModeLevelDatas(::Enums::GameMode::GameMode gameMode, const std::string& groupID,
                                           const std::string& languageTag);
  static void SetGameModeLevelDatas(::Enums::GameMode::GameMode gameMode, const std::string& groupID,
                                    const std::string& data, const std::string& languageTag);
  // The key the two operations above use.
  static std::string GameModeLevelDatasKey(::Enums::GameMode::GameMode gameMode, const std::string& groupID,
                                           const std::string& languageTag);

  // Keeps a saved text that could not be read under <baseKey>.unreadable-<local time> and
  // flushes, so that whatever replaces it later loses nothing. The same text already kept under
  // that name is not stored twice; another text there moves this one to "-1", "-2"... Gives the
  // key used (empty when no store is installed).
  static std::string KeepUnreadable(std::string_view baseKey, const std::string& text);

  // Default 0. The setter raises onSelectedAvatarChanged, then flushes.
  static int SelectedAvatar();
  static void SetSelectedAvatar(int value);

  // Default "-" (kNoUsername: no name chosen yet). The setter raises onUsernameChanged.
  static constexpr std::string_view kNoUsername = "-";
  static std::string Username();
  static void SetUsername(const std::string& value);

  // The rank and avatar tables' JSON; default "-".
  static std::string RankData();
  static void SetRankData(const std::string& value);
  static std::string AvatarData();
  static void SetAvatarData(const std::string& value);

  // Default false.
  static bool RFPHasPlay();
  static void SetRFPHasPlay(bool value);

  // Default 0, written on read through the setter (so onFastFameLevelChanged is raised).
  static int FastFameLevel();
  static void SetFastFameLevel(int value);

  // The total of perfect answers, stored enciphered (EncryptedPrefsExtensions). Read: the
  // enciphered entry when present (0 when its text is empty); else the plain integer "PerfectCount"
  // of older saves when present; else 0. An enciphered entry that cannot be read gives 0 with an
  // error log and is left as it is. The setter writes the enciphered entry and flushes; the plain
  // key is never written nor deleted. Before it replaces an enciphered entry that cannot be read,
  // the setter keeps that text under a backup key ("PerfectCount" + UnreadableSuffix + time).
  static int PerfectCount();
  static void SetPerfectCount(int value);

  // The spin counter, 0 to 4. Default 0, written on read (no event). Values of 5 and above are
  // stored as 0; negative values as they are.
  static int WheelTour();
  static void SetWheelTour(int value);

  // Default false.
  static bool Vip();
  static void SetVip(bool value);

  // Seconds of play. Default 0, written on read with a flush; the setter flushes.
  static int PlayTime();
  static void SetPlayTime(int value);

  // The PlayTime of the last interstitial. Default 0, written on read with a flush; the setter flushes.
  static int LastInterstitialTime();
  static void SetLastInterstitialTime(int value);

  // Default 0, written on read (no flush).
  static int UsernameChangeCount();
  static void SetUsernameChangeCount(int value);

  // The saved value when present, else the remote setting rfpLevel as it is now (the built-in
  // default, with a warning, when no RemoteConfigManager exists). Not written on read.
  static int RfpLevel();
  static void SetRfpLevel(int value);

  // The date-time saved under key. When the key is absent, defaultTime is written (no flush) and
  // returned. A malformed text gives the current time, with an error log.
  static Engine::DateTime GetTime(const std::string& key, Engine::DateTime defaultTime);
  // Writes the time as a date text (no flush).
  static void SetTime(const std::string& key, Engine::DateTime time);

  inline static Engine::Event<> onSelectedLanguageChanged;
  inline static Engine::Event<> onMusicChanged;
  inline static Engine::Event<> onVibrationChanged;
  inline static Engine::Event<> onNotificationChanged;
  inline static Engine::Event<> onFastFameLevelChanged;
  inline static Engine::Event<> onSelectedAvatarChanged;
  inline static Engine::Event<> onUsernameChanged;

  // English, the language taken when the device's language is not supported.
  static constexpr int DefaultLanguage = 10;
};

}  // namespace Fenra
