/*
 * Gives typed access to the saved preferences on top of whichever store is installed. Plain values
 * pass through the small read and write helpers, and a writer's result decides whether the setter
 * goes on to raise its change event. Some getters save their default on the first read, either
 * silently or through their own setter, so a read can raise an event. The first language read
 * depends on LocalizationManager, and the notification switch drives NotificationManager. The
 * wallet and the enciphered total have paths of their own, which copy unreadable text aside
 * through KeepUnreadable.
 */
#include "game/core/prefs_helper.h"

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "game/core/constants.h"
#include "game/core/localization_manager.h"
#include "game/core/notification_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/remote_config_manager.h"
#include "game/data/time_extensions.h"
#include "game/util/encrypted_prefs_extensions.h"
#include "platform/device.h"

#include <algorithm>
#include <string_view>

namespace Fenra {
namespace {

namespace Encrypted = FenraStudio::FenraLibs::Utilities::EncryptedPrefsExtensions;
namespace Time = Fenra::Extensions::Database::ExtensionMethods;
using Classes::WalletItem;

// The installed store, or null with an error naming the preference.
Engine::PrefsStore* StoreFor(std::string_view key) {
  // The store is looked up on each call and not cached, so installing or removing one takes effect
  // at the next access.
  Engine::PrefsStore* store = Engine::PrefsStore::Current();
  if (store == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "PrefsHelper",
                           fmt::format("no preference store is installed; \"{}\" is not read or written", key));
  }
  return store;
}

int ReadInt(std::string_view key, int defaultValue) {
  const Engine::PrefsStore* store = StoreFor(key);
  return store != nullptr ? store->GetInt(key, defaultValue) : defaultValue;
}

bool ReadBool(std::string_view key, bool defaultValue) {
  const Engine::PrefsStore* store = StoreFor(key);
  // Presence is checked first so that the default applies only to an absent key. With a default of
  // true, an absent key reads true, while a stored 0 or 2 reads false.
  if (store == nullptr || !store->HasKey(key)) return defaultValue;
  return store->GetInt(key) == 1;
}

std::string ReadText(std::string_view key, std::string_view defaultValue) {
  const Engine::PrefsStore* store = StoreFor(key);
  return store != nullptr ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

// Each writer gives false when there is no store (and nothing was written).
bool WriteInt(std::string_view key, int value, bool flush = false) {
  Engine::PrefsStore* store = StoreFor(key);
  if (store == nullptr) return false;
  store->SetInt(key, value);
  // Flushing after the set puts the new value into the same write to disk.
  if (flush) store->Flush();
  return true;
}

bool WriteBool(std::string_view key, bool value, bool flush = false) { return WriteInt(key, value ? 1 : 0, flush); }

bool WriteText(std::string_view key, std::string_view value, bool flush = false) {
  Engine::PrefsStore* store = StoreFor(key);
  if (store == nullptr) return false;
  store->SetString(key, value);
  if (flush) store->Flush();
  return true;
}

// Whether the key is present; a missing store counts as present, so that getters do not try to
// write their defaults into it.
bool HasKey(std::string_view key) {
  const Engine::PrefsStore* store = StoreFor(key);
  return store == nullptr || store->HasKey(key);
}

// An integer that is written with its default when absent, without going through a setter.
int ReadIntWrittenOnRead(std::string_view key, int defaultValue, bool flush) {
  // Uses WriteInt directly, so saving the default raises no event. With no store, HasKey reports
  // true, the write is skipped and the read below gives the default.
  if (!HasKey(key)) WriteInt(key, defaultValue, flush);
  return ReadInt(key, defaultValue);
}

// Picks the language for a player who has none saved. A system language of 14 is kept when the
// table's first row has a translation numbered 14; a number not found there becomes 10, as does
// any number while the table is empty. SelectedLanguage saves the result, so LocalizationManager
// has to have read its table before the first language read for the device's language to be
// considered.
int InitialLanguage() {
  const Platform::Device* device = Platform::Device::Current();
  if (device == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "SelectedLanguage",
                           "no device is installed; the language is set to English");
    return PrefsHelper::DefaultLanguage;
  }
  const LocalizationManager* localization = LocalizationManager::Instance();
  if (localization == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "SelectedLanguage",
                           "no LocalizationManager exists; the language is set to English");
    return PrefsHelper::DefaultLanguage;
  }
  const int systemLanguage = device->SystemLanguage();
  const std::vector<int> supported = localization->SupportedLanguages();
  return std::find(supported.begin(), supported.end(), systemLanguage) != supported.end()
             ? systemLanguage
             : PrefsHelper::DefaultLanguage;
}

// The result is not saved, so a later change of the remote value shows at the next read, as long
// as no level of the player's own is stored.
int RemoteRfpLevel() {
  if (const RemoteConfigManager* remote = RemoteConfigManager::Instance()) return remote->rfpLevel;
  Engine::Log::Operation(Engine::LogLevel::Warning, "RfpLevel",
                         "no RemoteConfigManager exists; the built-in rfpLevel is used");
  return Constants::RemoteDefaults::rfpLevel;
}

}  // namespace

int PrefsHelper::SelectedLanguage() {
  // The setter stores the value before it raises the event, so a listener that calls
  // SelectedLanguage finds the key present and does not start this step again.
  if (!HasKey(PrefKeys::SelectedLanguage)) SetSelectedLanguage(InitialLanguage());
  return ReadInt(PrefKeys::SelectedLanguage, DefaultLanguage);
}

void PrefsHelper::SetSelectedLanguage(int value) {
  if (WriteInt(PrefKeys::SelectedLanguage, value)) onSelectedLanguageChanged.Raise();
}

bool PrefsHelper::Sound() {
  if (!HasKey(PrefKeys::Sound)) WriteBool(PrefKeys::Sound, true);
  return ReadBool(PrefKeys::Sound, true);
}

void PrefsHelper::SetSound(bool value) { WriteBool(PrefKeys::Sound, value); }

bool PrefsHelper::Music() {
  // Goes through the setter, so the first read also notifies listeners. By then the key exists,
  // and a listener that reads Music does not repeat the write.
  if (!HasKey(PrefKeys::Music)) SetMusic(true);
  return ReadBool(PrefKeys::Music, true);
}

void PrefsHelper::SetMusic(bool value) {
  if (WriteBool(PrefKeys::Music, value)) onMusicChanged.Raise();
}

bool PrefsHelper::Vibration() { return ReadBool(PrefKeys::Vibration, false); }

void PrefsHelper::SetVibration(bool value) {
  if (WriteBool(PrefKeys::Vibration, value)) onVibrationChanged.Raise();
}

bool PrefsHelper::Notifications() { return ReadBool(PrefKeys::Notifications, true); }

void PrefsHelper::SetNotifications(bool value) {
  // The switch must be stored before the manager is called, because InitNotifications reads it
  // back and returns at once while it is false.
  if (!WriteBool(PrefKeys::Notifications, value)) return;
  auto* manager = ::Fenra::Notifications::NotificationManager::Instance();
  if (manager == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "Notifications",
                           "no NotificationManager exists; reminders are neither scheduled nor cancelled");
  }
  if (value) {
    if (manager != nullptr) manager->InitNotifications();
  } else {
    if (manager != nullptr) manager->ClearAllNotifications();
    // Runs even without a manager. Its flush also brings the switch stored above to disk.
    SetNotificationsInit(false);
  }
  onNotificationChanged.Raise();
}

bool PrefsHelper::NotificationsInit() { return ReadBool(PrefKeys::NotificationsInit, false); }

void PrefsHelper::SetNotificationsInit(bool value) { WriteBool(PrefKeys::NotificationsInit, value, true); }

std::optional<std::vector<WalletItem>> PrefsHelper::Wallet() {
  Engine::PrefsStore* store = StoreFor(PrefKeys::Wallet);
  if (store == nullptr) return std::nullopt;
  const std::string text = store->GetString(PrefKeys::Wallet);
  // An absent key and an empty text both end here, so neither produces a backup or an error.
  if (text.empty()) return std::nullopt;
  auto items = Classes::ParseJsonText<std::vector<WalletItem>>(text);
  if (!items) {
    const std::string backup = KeepUnreadable(PrefKeys::Wallet, text);
    Engine::Log::Operation(Engine::LogLevel::Error, "Wallet",
                           fmt::format("the saved wallet is not a list of wallet items; it is kept under \"{}\" "
                                       "and a fresh wallet is started",
                                       backup));
  }
  // Empty when parsing failed. The text under the wallet key itself is not touched here; it is
  // replaced only when SetWallet writes a new list.
  return items;
}

void PrefsHelper::SetWallet(const std::vector<WalletItem>& items) {
  WriteText(PrefKeys::Wallet, Classes::ToJsonText(items), true);
}

std::string PrefsHelper::GameModeLevelDatasKey(Enums::GameMode::GameMode gameMode, const std::string& groupID,
                                               const std::string& languageTag) {
  // Both separators are added even when a part is empty, so an empty language tag gives a key that
  // starts with an underscore. Saved progress is found only under this exact form, so changing it
  // would make existing entries read as "-".
  std::string key = languageTag;
  key += '_';
  key += Enums::GameMode::ToString(gameMode);
  key += '_';
  key += groupID;
  return key;
}

std::string PrefsHelper::GetGameModeLevelDatas(Enums::GameMode::GameMode gameMode, const std::string& groupID,
                                               const std::string& languageTag) {
  return ReadText(GameModeLevelDatasKey(gameMode, groupID, languageTag), "-");
}

void PrefsHelper::SetGameModeLevelDatas(Enums::GameMode::GameMode gameMode, const std::string& groupID,
                                        const std::string& data, const std::string& languageTag) {
  WriteText(GameModeLevelDatasKey(gameMode, groupID, languageTag), data);
}

int PrefsHelper::SelectedAvatar() { return ReadInt(PrefKeys::SelectedAvatar, 0); }

void PrefsHelper::SetSelectedAvatar(int value) {
  if (!WriteInt(PrefKeys::SelectedAvatar, value)) return;
  // Raised before the flush, so preferences that listeners change during the event reach the disk
  // with it.
  onSelectedAvatarChanged.Raise();
  if (Engine::PrefsStore* store = Engine::PrefsStore::Current()) store->Flush();
}

std::string PrefsHelper::Username() { return ReadText(PrefKeys::Username, "-"); }

void PrefsHelper::SetUsername(const std::string& value) {
  if (WriteText(PrefKeys::Username, value)) onUsernameChanged.Raise();
}

std::string PrefsHelper::RankData() { return ReadText(PrefKeys::RankData, "-"); }
void PrefsHelper::SetRankData(const std::string& value) { WriteText(PrefKeys::RankData, value); }

std::string PrefsHelper::AvatarData() { return ReadText(PrefKeys::AvatarData, "-"); }
void PrefsHelper::SetAvatarData(const std::string& value) { WriteText(PrefKeys::AvatarData, value); }

bool PrefsHelper::RFPHasPlay() { return ReadBool(PrefKeys::RFPHasPlay, false); }
void PrefsHelper::SetRFPHasPlay(bool value) { WriteBool(PrefKeys::RFPHasPlay, value); }

int PrefsHelper::FastFameLevel() {
  // The default is saved through the setter, so the first read raises onFastFameLevelChanged.
  if (!HasKey(PrefKeys::FastFameLevel)) SetFastFameLevel(0);
  return ReadInt(PrefKeys::FastFameLevel, 0);
}

void PrefsHelper::SetFastFameLevel(int value) {
  if (WriteInt(PrefKeys::FastFameLevel, value)) onFastFameLevelChanged.Raise();
}

int PrefsHelper::PerfectCount() {
  const Engine::PrefsStore* store = StoreFor(PrefKeys::PerfectCount);
  if (store == nullptr) return 0;
  const auto encipheredKey = Encrypted::EncipheredKey(PrefKeys::PerfectCount);
  if (!encipheredKey) {
    Engine::Log::Operation(Engine::LogLevel::Error, "PerfectCount",
                           "the key cannot be enciphered; the total reads as 0");
    return 0;
  }
  // The enciphered entry takes precedence whenever it exists, even if it cannot be read. With a
  // plain 40 from an older save, the total reads 40 until SetPerfectCount(41) succeeds; from then
  // on it reads 41, although the plain entry still holds 40.
  if (store->HasKey(*encipheredKey)) {
    // Failure comes back as an empty optional, which keeps an unreadable entry distinct from a
    // genuine total of 0.
    const std::optional<int> value = Encrypted::GetFromPrefs(PrefKeys::PerfectCount, 0);
    if (!value) {
      Engine::Log::Operation(Engine::LogLevel::Error, "PerfectCount",
                             "the saved total cannot be deciphered; it reads as 0 and is left as it is");
      return 0;
    }
    return *value;
  }
  return store->GetInt(PrefKeys::PerfectCount, 0);
}

void PrefsHelper::SetPerfectCount(int value) {
  Engine::PrefsStore* store = StoreFor(PrefKeys::PerfectCount);
  if (store == nullptr) return;
  const auto encipheredKey = Encrypted::EncipheredKey(PrefKeys::PerfectCount);
  // The order of the tests matters: the key is dereferenced only once it is known to exist, and
  // deciphering is tried only on a stored entry. A first save or a readable total therefore makes
  // no backup.
  if (encipheredKey && store->HasKey(*encipheredKey) && !Encrypted::GetFromPrefs(PrefKeys::PerfectCount, 0)) {
    const std::string backup = KeepUnreadable(PrefKeys::PerfectCount, store->GetString(*encipheredKey));
    Engine::Log::Operation(Engine::LogLevel::Error, "PerfectCount",
                           fmt::format("the saved total cannot be deciphered; it is kept under \"{}\" before "
                                       "the new total replaces it",
                                       backup));
  }
  // Overwrites the enciphered entry, so the backup above has to be finished by now. When the write
  // fails, the flush is skipped.
  if (!Encrypted::SetToPrefs(value, PrefKeys::PerfectCount)) return;
  store->Flush();
}

int PrefsHelper::WheelTour() { return ReadIntWrittenOnRead(PrefKeys::WheelTour, 0, false); }

// The counter restarts instead of wrapping by remainder: 4 is stored as 4, while 5 and 6 both
// become 0.
void PrefsHelper::SetWheelTour(int value) { WriteInt(PrefKeys::WheelTour, value < 5 ? value : 0); }

bool PrefsHelper::Vip() { return ReadBool(PrefKeys::Vip, false); }
void PrefsHelper::SetVip(bool value) { WriteBool(PrefKeys::Vip, value); }

int PrefsHelper::PlayTime() { return ReadIntWrittenOnRead(PrefKeys::PlayTime, 0, true); }
void PrefsHelper::SetPlayTime(int value) { WriteInt(PrefKeys::PlayTime, value, true); }

int PrefsHelper::LastInterstitialTime() { return ReadIntWrittenOnRead(PrefKeys::LastInterstitialTime, 0, true); }
void PrefsHelper::SetLastInterstitialTime(int value) { WriteInt(PrefKeys::LastInterstitialTime, value, true); }

int PrefsHelper::UsernameChangeCount() { return ReadIntWrittenOnRead(PrefKeys::UsernameChangeCount, 0, false); }
void PrefsHelper::SetUsernameChangeCount(int value) { WriteInt(PrefKeys::UsernameChangeCount, value); }

int PrefsHelper::RfpLevel() {
  const Engine::PrefsStore* store = StoreFor(PrefKeys::RfpLevel);
  // Tests the store directly because the HasKey helper counts a missing store as present. Without
  // a store, the remote or built-in level is used.
  if (store != nullptr && store->HasKey(PrefKeys::RfpLevel)) return store->GetInt(PrefKeys::RfpLevel);
  return RemoteRfpLevel();
}

void PrefsHelper::SetRfpLevel(int value) { WriteInt(PrefKeys::RfpLevel, value); }

Engine::DateTime PrefsHelper::GetTime(const std::string& key, Engine::DateTime defaultTime) {
  Engine::PrefsStore* store = StoreFor(key);
  if (store == nullptr) return defaultTime;
  if (store->HasKey(key)) return Time::ToDateTime(Time::ToTimeData(store->GetString(key)));
  // Saving the default fixes it as the starting time: a later call with another defaultTime gets
  // the one stored here, not its own.
  store->SetString(key, Time::ToStringData(defaultTime));
  return defaultTime;
}

void PrefsHelper::SetTime(const std::string& key, Engine::DateTime time) {
  WriteText(key, Time::ToStringData(time));
}

std::string PrefsHelper::KeepUnreadable(std::string_view baseKey, const std::string& text) {
  Engine::PrefsStore* store = Engine::PrefsStore::Current();
  if (store == nullptr) return {};
  const Engine::DateTime now = Engine::LocalNow();
  // Zero padding keeps the fields at a fixed width, so names for the same key sort by time;
  // 9:05:07 becomes T090507.
  const std::string stem = fmt::format("{}{}{:04}{:02}{:02}T{:02}{:02}{:02}", baseKey, PrefKeys::UnreadableSuffix,
                                       now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
  std::string key = stem;
  // Stops at the first name that is free or already holds this same text. If the stem holds text
  // A, text B goes to "-1"; keeping B again within the same second finds it under "-1" and reuses
  // that name.
  for (int n = 1; store->HasKey(key) && store->GetString(key) != text; ++n) key = fmt::format("{}-{}", stem, n);
  store->SetString(key, text);
  // Puts the copy on disk before the caller gets the key and can replace the original.
  store->Flush();
  return key;
}

}  // namespace Fenra
