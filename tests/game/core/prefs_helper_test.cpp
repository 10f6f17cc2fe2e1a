/*
 * Checks how PrefsHelper reads, writes and announces saved settings, and what it does when a
 * helper object or a readable value is absent. The fixture installs a store, clock, passphrase,
 * device and notification service, since the static functions under test find such things through
 * shared globals. Tests call a getter or setter and then look into store_ directly, so the stored
 * form is checked apart from what the getter makes of it. Many run a table of cases and empty the
 * store before each, because a mere read can write a default that would change the next result.
 */
#include "game/core/prefs_helper.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/localization_manager.h"
#include "game/core/notification_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/remote_config_manager.h"
#include "game/util/encrypted_prefs_extensions.h"
#include "game/util/serialization_extensions.h"
#include "tests/game/util/cipher_fixture.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_notifications.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::DateTime;
using Fenra::PrefsHelper;
namespace Keys = Fenra::PrefKeys;
namespace Encrypted = FenraStudio::FenraLibs::Utilities::EncryptedPrefsExtensions;
using GameMode = Enums::GameMode::GameMode;

// Records the change events of PrefsHelper by name, in the order raised.
class EventLog {
 public:
  EventLog() {
    Watch(PrefsHelper::onSelectedLanguageChanged, "language");
    Watch(PrefsHelper::onMusicChanged, "music");
    Watch(PrefsHelper::onVibrationChanged, "vibration");
    Watch(PrefsHelper::onNotificationChanged, "notification");
    Watch(PrefsHelper::onFastFameLevelChanged, "fastFame");
    Watch(PrefsHelper::onSelectedAvatarChanged, "avatar");
    Watch(PrefsHelper::onUsernameChanged, "username");
  }
  // The callbacks capture this, so a copy's subscriptions would still append to the original log.
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Repeats are kept, so a test can tell one event from two.
  std::vector<std::string> raised;

 private:
  // The name is captured by value because the parameter is gone when the event fires.
  void Watch(Engine::Event<>& event, std::string name) {
    subscriptions_.push_back(event.Subscribe([this, name] { raised.push_back(name); }));
  }
  // Keeps the subscriptions for as long as the log exists. Declared after raised, so they are
  // destroyed before the vector their callbacks write to.
  std::vector<Engine::Subscription> subscriptions_;
};

// Installs a store, the cipher passphrase, a manual clock and a device for each test.
class PrefsHelperTest : public ::testing::Test {
 protected:
  // The globals are set once the members exist, and the destructor puts the former ones back
  // before the members are destroyed. A test that changes the current store must therefore not
  // count on store_ being current during the teardown of host_.
  PrefsHelperTest() {
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    previousClock_ = Engine::DateTimeSource::SetCurrent(&clock_);
  }
  ~PrefsHelperTest() override {
    Engine::DateTimeSource::SetCurrent(previousClock_);
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  // A LocalizationManager whose table's first row translates into the given languages.
  Fenra::LocalizationManager* AddLocalization(const std::vector<int>& languages) {
    auto* manager = host_.Get().CreateNode("Localization")->AddComponent<Fenra::LocalizationManager>();
    Fenra::LocalizedText row{"Play", {}};
    for (int language : languages) row.translatedTexts.push_back({language, "Play"});
    // Replaces the whole table with this one row, which makes it the first row, the one that
    // decides which languages count as supported.
    manager->localizedTexts = {row};
    return manager;
  }

  // The enciphered count lives under a key of its own, apart from the plain PerfectCount key, so
  // tests can fill or inspect either one. The result is dereferenced unchecked, so call this only
  // where a key can be produced.
  std::string EncipheredKey() const { return *Encrypted::EncipheredKey(Keys::PerfectCount); }

  // Declared first and so destroyed last, which keeps it capturing while the other members are
  // torn down.
  TestSupport::CaptureLog log_;
  GameTests::ScopedPassphrase passphrase_;
  Engine::PrefsStore store_;
  // Fixed at 5 April 2030, 06:07:08, because this time becomes part of a key name when an
  // unreadable count is set aside, and is the result for a malformed time.
  Engine::ManualDateTimeSource clock_{*DateTime::Make(2030, 4, 5, 6, 7, 8)};
  TestSupport::FakeDevice device_;
  TestSupport::FakeNotifications notifications_;
  TestSupport::TestHost host_;
  Engine::PrefsStore* previousStore_ = nullptr;
  const Engine::DateTimeSource* previousClock_ = nullptr;
};

TEST_F(PrefsHelperTest, MissingKeysGiveTheirDefaultsAndOnlySomeAreWrittenOnRead) {
  struct Case {
    std::string_view key;
    std::function<int()> read;
    int expected;
    // Whether a read of a missing key also stores the default. Sound does and Vibration does not,
    // so the two kinds leave different stores behind after the same call.
    bool writtenOnRead;
  };
  const Case cases[] = {
      {Keys::Sound, [] { return int{PrefsHelper::Sound()}; }, 1, true},
      {Keys::Music, [] { return int{PrefsHelper::Music()}; }, 1, true},
      {Keys::Vibration, [] { return int{PrefsHelper::Vibration()}; }, 0, false},
      {Keys::Notifications, [] { return int{PrefsHelper::Notifications()}; }, 1, false},
      {Keys::NotificationsInit, [] { return int{PrefsHelper::NotificationsInit()}; }, 0, false},
      {Keys::SelectedAvatar, [] { return PrefsHelper::SelectedAvatar(); }, 0, false},
      {Keys::RFPHasPlay, [] { return int{PrefsHelper::RFPHasPlay()}; }, 0, false},
      {Keys::FastFameLevel, [] { return PrefsHelper::FastFameLevel(); }, 0, true},
      {Keys::PerfectCount, [] { return PrefsHelper::PerfectCount(); }, 0, false},
      {Keys::WheelTour, [] { return PrefsHelper::WheelTour(); }, 0, true},
      {Keys::Vip, [] { return int{PrefsHelper::Vip()}; }, 0, false},
      {Keys::PlayTime, [] { return PrefsHelper::PlayTime(); }, 0, true},
      {Keys::LastInterstitialTime, [] { return PrefsHelper::LastInterstitialTime(); }, 0, true},
      {Keys::UsernameChangeCount, [] { return PrefsHelper::UsernameChangeCount(); }, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    // Starts the case from missing keys, whatever the earlier cases have stored.
    store_.DeleteAll();
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(store_.HasKey(c.key), c.writtenOnRead);
    if (c.writtenOnRead) {
      // The fallback -1 differs from the defaults in the table, so a missing value cannot pass for
      // a stored one.
      EXPECT_EQ(store_.GetInt(c.key, -1), c.expected);
    }
    // Reads again because the second call may take another path: where the default was written, it
    // now comes from the store.
    EXPECT_EQ(c.read(), c.expected);
  }
  EXPECT_FALSE(store_.HasKey(EncipheredKey()));
  EXPECT_EQ(log_.CountErrors(), 0);
}

// A dash stands for "nothing saved" in the text getters, while the wallet reports it as an empty
// optional. None of these reads leaves a key behind, so a later caller can still tell that nothing
// was saved.
TEST_F(PrefsHelperTest, TextsReadADashUntilSavedAndAreNotWrittenOnRead) {
  EXPECT_EQ(PrefsHelper::Username(), "-");
  EXPECT_EQ(PrefsHelper::RankData(), "-");
  EXPECT_EQ(PrefsHelper::AvatarData(), "-");
  EXPECT_EQ(PrefsHelper::GetGameModeLevelDatas(GameMode::Main, "", ""), "-");
  EXPECT_EQ(PrefsHelper::GetGameModeLevelDatas(GameMode::ZazirAvEzi, "History", ""), "-");
  EXPECT_FALSE(PrefsHelper::Wallet().has_value());
  EXPECT_FALSE(store_.HasKey(Keys::Username));
  EXPECT_FALSE(store_.HasKey(Keys::RankData));
  EXPECT_FALSE(store_.HasKey(Keys::AvatarData));
  EXPECT_FALSE(store_.HasKey("_Main_"));
  EXPECT_FALSE(store_.HasKey(Keys::Wallet));

  PrefsHelper::SetUsername("Ayla");
  PrefsHelper::SetRankData("[1]");
  PrefsHelper::SetAvatarData("[2]");
  EXPECT_EQ(PrefsHelper::Username(), "Ayla");
  EXPECT_EQ(store_.GetString(Keys::RankData), "[1]");
  EXPECT_EQ(PrefsHelper::AvatarData(), "[2]");
}

// A read raises an event when it has to write the default, which happens once: the first Music
// read stores 1 and raises, the second finds the value and is silent. Sound also writes on its
// first read but has no event to raise.
TEST_F(PrefsHelperTest, EachEventIsRaisedByItsOwnSetterAndByWritingReads) {
  AddLocalization({37, 10});
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"first read of Sound", [] { (void)PrefsHelper::Sound(); }, {}},
      {"reads of Music", [] {
         (void)PrefsHelper::Music();
         (void)PrefsHelper::Music();
       }, {"music"}},
      {"reads of FastFameLevel", [] {
         (void)PrefsHelper::FastFameLevel();
         (void)PrefsHelper::FastFameLevel();
       },
       {"fastFame"}},
      {"reads of SelectedLanguage",
       [] {
         (void)PrefsHelper::SelectedLanguage();
         (void)PrefsHelper::SelectedLanguage();
       },
       {"language"}},
      {"reads without writing",
       [] {
         (void)PrefsHelper::Vibration();
         (void)PrefsHelper::Notifications();
         (void)PrefsHelper::SelectedAvatar();
         (void)PrefsHelper::Username();
         (void)PrefsHelper::WheelTour();
         (void)PrefsHelper::PlayTime();
       },
       {}},
      {"SetSelectedLanguage, also unchanged",
       [] {
         // Setting 10 twice gives two events, because the setter does not compare with the old
         // value. Subscribers must cope with a change event that changes nothing.
         PrefsHelper::SetSelectedLanguage(10);
         PrefsHelper::SetSelectedLanguage(10);
       },
       {"language", "language"}},
      {"SetMusic", [] { PrefsHelper::SetMusic(false); }, {"music"}},
      {"SetVibration", [] { PrefsHelper::SetVibration(true); }, {"vibration"}},
      {"SetNotifications false", [] { PrefsHelper::SetNotifications(false); }, {"notification"}},
      {"SetFastFameLevel", [] { PrefsHelper::SetFastFameLevel(3); }, {"fastFame"}},
      {"SetSelectedAvatar", [] { PrefsHelper::SetSelectedAvatar(2); }, {"avatar"}},
      {"SetUsername", [] { PrefsHelper::SetUsername("Ayla"); }, {"username"}},
      {"setters without events",
       [] {
         PrefsHelper::SetSound(false);
         PrefsHelper::SetNotificationsInit(true);
         PrefsHelper::SetRankData("x");
         PrefsHelper::SetAvatarData("y");
         PrefsHelper::SetRFPHasPlay(true);
         PrefsHelper::SetPerfectCount(4);
         PrefsHelper::SetWheelTour(2);
         PrefsHelper::SetVip(true);
         PrefsHelper::SetPlayTime(9);
         PrefsHelper::SetLastInterstitialTime(8);
         PrefsHelper::SetUsernameChangeCount(1);
         PrefsHelper::SetRfpLevel(3);
         PrefsHelper::SetWallet({});
         PrefsHelper::SetTime("FreeTicket", DateTime{});
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store_.DeleteAll();
    // Created anew for the case and after the store is emptied, so it holds just what this act
    // raises.
    EventLog events;
    c.act();
    EXPECT_EQ(events.raised, c.expected);
  }
}

// The handlers call the getters from inside the event. Had SetMusic raised before writing, Music
// would still find no key and give its default, so the first entry would be 1 instead of 0. The
// last entry is 1 because the name compares equal to "Zed".
TEST_F(PrefsHelperTest, AnEventSeesTheValueAlreadyStored) {
  std::vector<int> seen;
  auto music = PrefsHelper::onMusicChanged.Subscribe([&] { seen.push_back(PrefsHelper::Music() ? 1 : 0); });
  auto fastFame = PrefsHelper::onFastFameLevelChanged.Subscribe([&] { seen.push_back(PrefsHelper::FastFameLevel()); });
  auto username = PrefsHelper::onUsernameChanged.Subscribe([&] { seen.push_back(PrefsHelper::Username() == "Zed"); });

  PrefsHelper::SetMusic(false);
  PrefsHelper::SetFastFameLevel(6);
  PrefsHelper::SetUsername("Zed");
  EXPECT_EQ(seen, (std::vector<int>{0, 6, 1}));
}

TEST_F(PrefsHelperTest, BoolsAreStoredAsOneOrZeroAndOnlyOneReadsTrue) {
  PrefsHelper::SetVibration(true);
  PrefsHelper::SetSound(false);
  EXPECT_EQ(store_.GetInt(Keys::Vibration, -1), 1);
  EXPECT_EQ(store_.GetInt(Keys::Sound, -1), 0);

  struct Case {
    std::string_view key;
    std::function<bool()> read;
  };
  const Case cases[] = {
      {Keys::Sound, [] { return PrefsHelper::Sound(); }},
      {Keys::Music, [] { return PrefsHelper::Music(); }},
      {Keys::Vibration, [] { return PrefsHelper::Vibration(); }},
      {Keys::Notifications, [] { return PrefsHelper::Notifications(); }},
      {Keys::NotificationsInit, [] { return PrefsHelper::NotificationsInit(); }},
      {Keys::RFPHasPlay, [] { return PrefsHelper::RFPHasPlay(); }},
      {Keys::Vip, [] { return PrefsHelper::Vip(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    // Only an exact 1 counts as true; 2 and -1 read false although they are not zero.
    for (const auto& [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
      store_.SetInt(c.key, stored);
      EXPECT_EQ(c.read(), expected) << stored;
    }
    // The text "1" is not the number 1. It reads false even for Sound, Music and Notifications,
    // whose default for a missing key is true, so a value of the wrong type does not bring the
    // default back.
    store_.SetString(c.key, "1");
    EXPECT_FALSE(c.read());
  }
}

TEST_F(PrefsHelperTest, SelectedLanguageStartsFromTheDeviceLanguageWhenSupported) {
  AddLocalization({37, 10, 34, 14, 28, 21, 15});
  struct Case {
    int deviceLanguage;
    int expected;
  };
  // Languages 34, 37, 15 and 10 are in the table and are taken as they are. 7 and -1 are not, so
  // they fall back to 10.
  const Case cases[] = {{34, 34}, {37, 37}, {15, 15}, {10, 10}, {7, 10}, {-1, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deviceLanguage);
    // Without this the language saved by the previous case would be returned and the device not
    // consulted.
    store_.DeleteAll();
    device_.SetLanguage(c.deviceLanguage);
    EXPECT_EQ(PrefsHelper::SelectedLanguage(), c.expected);
    EXPECT_EQ(store_.GetInt(Keys::SelectedLanguage, -1), c.expected);
  }
}

TEST_F(PrefsHelperTest, SelectedLanguageIsTheFirstTableRowsLanguages) {
  // The table lacks 10 on purpose: the fallback is 10 even when the table does not offer it.
  AddLocalization({37, 21});
  device_.SetLanguage(34);  // Spanish is a game language, but not one of this table
  EXPECT_EQ(PrefsHelper::SelectedLanguage(), 10);
  // Drops the 10 that the read above has just saved, which would otherwise win over the new device
  // language.
  store_.DeleteAll();
  device_.SetLanguage(21);
  EXPECT_EQ(PrefsHelper::SelectedLanguage(), 21);
}

// A saved value ends the search, so nothing is written and no language event is raised, even
// though the device's 34 is in the table.
TEST_F(PrefsHelperTest, SavedSelectedLanguageIsKeptWhateverTheDevice) {
  AddLocalization({37, 10, 34});
  store_.SetInt(Keys::SelectedLanguage, 37);
  device_.SetLanguage(34);
  EventLog events;
  EXPECT_EQ(PrefsHelper::SelectedLanguage(), 37);
  EXPECT_TRUE(events.raised.empty());
}

TEST_F(PrefsHelperTest, SelectedLanguageWithoutLocalizationOrDeviceIsEnglishWithAWarning) {
  device_.SetLanguage(34);
  {
    EventLog events;
    EXPECT_EQ(PrefsHelper::SelectedLanguage(), 10);
    // The fallback is saved like any other first choice, hence the event.
    EXPECT_EQ(events.raised, std::vector<std::string>{"language"});
    EXPECT_TRUE(log_.Contains("no LocalizationManager", Engine::LogLevel::Warning));
  }
  store_.DeleteAll();
  // The table now supports the language set on the device, so the 10 below can come only from the
  // device having been removed.
  AddLocalization({34});
  Platform::Device::SetCurrent(nullptr);
  EXPECT_EQ(PrefsHelper::SelectedLanguage(), 10);
  EXPECT_TRUE(log_.Contains("no device", Engine::LogLevel::Warning));
  EXPECT_EQ(store_.GetInt(Keys::SelectedLanguage, -1), 10);
}

TEST_F(PrefsHelperTest, SwitchingNotificationsOnSchedulesTheReminders) {
  auto* manager =
      host_.Get().CreateNode("Notifications")->AddComponent<Fenra::Notifications::NotificationManager>();
  manager->notifications = {{"small", "large", {{"Come back", "Words are waiting", 10}}}};
  // Language 10 is the one this reminder has an entry for. Saving it beforehand also keeps the
  // language from being chosen on a first read during the run, which would raise an event of its
  // own.
  store_.SetInt(Keys::SelectedLanguage, 10);
  EventLog events;

  // One call does the whole chain: the switch is saved, the manager schedules, the init flag is
  // set, and a single event is raised.
  PrefsHelper::SetNotifications(true);
  EXPECT_TRUE(PrefsHelper::Notifications());
  EXPECT_TRUE(PrefsHelper::NotificationsInit());
  ASSERT_EQ(notifications_.Scheduled().size(), 1u);
  EXPECT_EQ(notifications_.Scheduled()[0].title, "Come back");
  EXPECT_EQ(events.raised, std::vector<std::string>{"notification"});
}

TEST_F(PrefsHelperTest, SwitchingNotificationsOffCancelsEveryReminder) {
  auto* manager =
      host_.Get().CreateNode("Notifications")->AddComponent<Fenra::Notifications::NotificationManager>();
  manager->notifications = {{"small", "large", {{"Come back", "Words are waiting", 10}}}};
  store_.SetInt(Keys::SelectedLanguage, 10);
  PrefsHelper::SetNotifications(true);
  // Taken after switching on, since scheduling may cancel an older set too; the test then counts
  // just the cancel made by switching off.
  const int cancelsBefore = notifications_.CancelAllCount();
  // Created after the first switch, whose event would otherwise be recorded as well.
  EventLog events;

  PrefsHelper::SetNotifications(false);
  EXPECT_FALSE(PrefsHelper::Notifications());
  EXPECT_EQ(store_.GetInt(Keys::Notifications, -1), 0);
  EXPECT_FALSE(PrefsHelper::NotificationsInit());
  EXPECT_EQ(notifications_.CancelAllCount(), cancelsBefore + 1);
  EXPECT_TRUE(notifications_.Scheduled().empty());
  EXPECT_EQ(events.raised, std::vector<std::string>{"notification"});
}

// The init flag tells whether reminders are scheduled, not whether they are wanted. Switching off
// clears the preset 1 without a manager's help; switching on saves the wish but leaves the flag
// false, as there is nobody to schedule.
TEST_F(PrefsHelperTest, NotificationsWithoutAManagerAreStillSavedWithAWarning) {
  store_.SetInt(Keys::NotificationsInit, 1);
  EventLog events;
  PrefsHelper::SetNotifications(false);
  EXPECT_FALSE(PrefsHelper::NotificationsInit());
  PrefsHelper::SetNotifications(true);
  EXPECT_TRUE(PrefsHelper::Notifications());
  EXPECT_FALSE(PrefsHelper::NotificationsInit());
  EXPECT_TRUE(notifications_.Scheduled().empty());
  EXPECT_EQ(events.raised, (std::vector<std::string>{"notification", "notification"}));
  EXPECT_TRUE(log_.Contains("no NotificationManager", Engine::LogLevel::Warning));
}

TEST_F(PrefsHelperTest, WheelTourWrapsFromFiveUpAndKeepsNegativeValues) {
  // Values up to 4 are kept and anything from 5 up becomes 0. It is a reset and not a remainder: 7
  // gives 0, where 7 modulo 5 would give 2. Negative numbers pass through unchanged.
  const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {4, 4}, {5, 0}, {7, 0}, {100, 0}, {-3, -3}};
  for (const auto& [written, stored] : cases) {
    PrefsHelper::SetWheelTour(written);
    EXPECT_EQ(store_.GetInt(Keys::WheelTour, 99), stored) << written;
    EXPECT_EQ(PrefsHelper::WheelTour(), stored) << written;
  }
}

// Reading does not store the remote value, so a change from 12 to 20 is seen at once. After
// SetRfpLevel(31) the saved number wins, and the later remote 40 has no effect.
TEST_F(PrefsHelperTest, RfpLevelFollowsTheRemoteValueUntilTheRaceSavesOne) {
  auto* remote = host_.Get().CreateNode("RemoteConfig")->AddComponent<Fenra::RemoteConfigManager>();
  ASSERT_EQ(Fenra::RemoteConfigManager::Instance(), remote);
  remote->rfpLevel = 12;
  EXPECT_EQ(PrefsHelper::RfpLevel(), 12);
  EXPECT_FALSE(store_.HasKey(Keys::RfpLevel));
  remote->rfpLevel = 20;
  EXPECT_EQ(PrefsHelper::RfpLevel(), 20);

  PrefsHelper::SetRfpLevel(31);
  remote->rfpLevel = 40;
  EXPECT_EQ(PrefsHelper::RfpLevel(), 31);
}

TEST_F(PrefsHelperTest, RfpLevelWithoutRemoteConfigurationIsTheBuiltInValue) {
  ASSERT_EQ(Fenra::RemoteConfigManager::Instance(), nullptr);
  EXPECT_EQ(PrefsHelper::RfpLevel(), 10);
  EXPECT_TRUE(log_.Contains("no RemoteConfigManager", Engine::LogLevel::Warning));
  // Storing the built-in 10 here would make it a saved level, and saved levels take precedence
  // over a remote value that arrives later.
  EXPECT_FALSE(store_.HasKey(Keys::RfpLevel));
}

// The plain key is a fallback used while no enciphered value exists. After the write of 9 the two
// keys disagree, 9 against 7, and the enciphered one is read.
TEST_F(PrefsHelperTest, PlainPerfectCountIsReadUntilTheFirstEncipheredWrite) {
  store_.SetInt(Keys::PerfectCount, 7);
  EXPECT_EQ(PrefsHelper::PerfectCount(), 7);

  PrefsHelper::SetPerfectCount(9);
  EXPECT_EQ(PrefsHelper::PerfectCount(), 9);
  EXPECT_TRUE(store_.HasKey(EncipheredKey()));
  EXPECT_EQ(store_.GetInt(Keys::PerfectCount, -1), 7);  // the plain key is neither written nor deleted

  // Zero is a real value here: with the enciphered key present the getter gives 0 and does not go
  // back to the plain 7.
  PrefsHelper::SetPerfectCount(0);
  EXPECT_EQ(PrefsHelper::PerfectCount(), 0);
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(PrefsHelperTest, EncipheredPerfectCountTakesPrecedenceEvenWhenEmpty) {
  store_.SetInt(Keys::PerfectCount, 7);
  ASSERT_TRUE(Encrypted::SetToPrefs(25, Keys::PerfectCount));
  EXPECT_EQ(PrefsHelper::PerfectCount(), 25);

  // An empty text still counts as present. It reads as 0 without an error, and the plain 7 stays
  // hidden.
  store_.SetString(EncipheredKey(), "");
  EXPECT_EQ(PrefsHelper::PerfectCount(), 0);
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(PrefsHelperTest, UnreadableEncipheredPerfectCountReadsZeroAndIsLeftAsItIs) {
  std::string otherPassphraseText;
  {
    // Kept in its own block so that the other passphrase applies just while this text is made; the
    // reads below run under the fixture's passphrase.
    GameTests::ScopedPassphrase other("AnotherPassphrase-20");
    otherPassphraseText = *FenraStudio::FenraLibs::Utilities::SerializationExtensions::Serialize(25);
  }
  store_.SetInt(Keys::PerfectCount, 7);
  // Two ways to be unreadable: well-formed text made under a different passphrase, and text that
  // is not valid base64.
  for (const std::string& text : {otherPassphraseText, std::string("not base64 at all!")}) {
    SCOPED_TRACE(text);
    // Otherwise the error logged for the first text would satisfy the check for the second.
    log_.Clear();
    store_.SetString(EncipheredKey(), text);
    // The result is 0 and not the plain 7, so damage is not papered over with an older count. The
    // read also leaves the damaged text in place.
    EXPECT_EQ(PrefsHelper::PerfectCount(), 0);
    EXPECT_TRUE(log_.Contains("cannot be deciphered", Engine::LogLevel::Error));
    EXPECT_EQ(store_.GetString(EncipheredKey()), text);
    EXPECT_EQ(store_.GetInt(Keys::PerfectCount, -1), 7);
  }
}

TEST_F(PrefsHelperTest, WritingOverAnUnreadablePerfectCountKeepsTheOldText) {
  store_.SetString(EncipheredKey(), "damaged");
  // Before overwriting, the setter copies the unreadable text to a key built from the name and the
  // current time: 2030-04-05 06:07:08 becomes the suffix 20300405T060708. The old content can thus
  // still be recovered, and the error names the key that holds it.
  PrefsHelper::SetPerfectCount(3);

  EXPECT_EQ(PrefsHelper::PerfectCount(), 3);
  EXPECT_EQ(store_.GetString("PerfectCount.unreadable-20300405T060708"), "damaged");
  EXPECT_TRUE(log_.Contains("PerfectCount.unreadable-20300405T060708", Engine::LogLevel::Error));

  log_.Clear();
  PrefsHelper::SetPerfectCount(4);  // readable now: nothing more is kept
  EXPECT_EQ(log_.CountErrors(), 0);
  EXPECT_EQ(store_.GetString("PerfectCount.unreadable-20300405T060708"), "damaged");
}

TEST_F(PrefsHelperTest, PerfectCountWithoutAPassphraseReadsZeroAndWritesNothing) {
  store_.SetInt(Keys::PerfectCount, 7);
  Engine::Settings empty;
  // Settings without a passphrase stand in for the fixture's until the two calls are done. They
  // are a local object, so the former ones have to be put back before the test ends.
  const Engine::Settings* previous = Engine::Settings::SetCurrent(&empty);
  EXPECT_EQ(PrefsHelper::PerfectCount(), 0);
  PrefsHelper::SetPerfectCount(5);
  Engine::Settings::SetCurrent(previous);

  // The read and the write both have to complain, hence at least two errors.
  EXPECT_GE(log_.CountErrors(), 2);
  EXPECT_FALSE(store_.HasKey(EncipheredKey()));
  EXPECT_EQ(store_.GetInt(Keys::PerfectCount, -1), 7);
}

// The first call stores its default, so the second call's different default is ignored and the
// first time comes back. The text joins year, month, day, hour, minute and second with slashes and
// without padding: 20:05:00 on 31 January 2024 ends in "31/20/5/0".
TEST_F(PrefsHelperTest, GetTimeWritesItsDefaultOnceAndReadsItBack) {
  const DateTime first = *DateTime::Make(2024, 1, 31, 20, 5, 0);
  const DateTime second = *DateTime::Make(2026, 6, 1, 0, 0, 0);

  EXPECT_EQ(PrefsHelper::GetTime("DailyReward", first), first);
  EXPECT_EQ(store_.GetString("DailyReward"), "2024/1/31/20/5/0");
  EXPECT_EQ(PrefsHelper::GetTime("DailyReward", second), first);

  PrefsHelper::SetTime("DailyReward", second);
  EXPECT_EQ(store_.GetString("DailyReward"), "2026/6/1/0/0/0");
  EXPECT_EQ(PrefsHelper::GetTime("DailyReward", first), second);
  EXPECT_EQ(log_.CountErrors(), 0);
}

// The default passed in serves a missing key alone. Text that cannot be parsed gives the clock's
// time instead, and is left in the store unchanged.
TEST_F(PrefsHelperTest, MalformedTimeTextGivesTheCurrentTimeWithAnError) {
  store_.SetString("LastTicketTime", "yesterday");
  EXPECT_EQ(PrefsHelper::GetTime("LastTicketTime", DateTime{}), clock_.Now());
  EXPECT_EQ(log_.CountErrors(), 1);
  EXPECT_EQ(store_.GetString("LastTicketTime"), "yesterday");
}

// The key is tag, underscore, mode, underscore, group. Empty parts keep their underscores, so Main
// alone gives "_Main_", while tag "tr" and group "g" give "tr_Main_g". Changing this form would
// leave saved progress under keys that are no longer read.
TEST_F(PrefsHelperTest, LevelProgressKeysJoinTagModeAndGroup) {
  struct Case {
    GameMode mode;
    const char* group;
    const char* tag;
    const char* key;
  };
  const Case cases[] = {
      {GameMode::Main, "", "", "_Main_"},
      {GameMode::FastFame, "", "", "_FastFame_"},
      {GameMode::DailyChallenge, "", "", "_DailyChallenge_"},
      {GameMode::ZazirAvEzi, "History", "", "_ZazirAvEzi_History"},
      {GameMode::Main, "g", "tr", "tr_Main_g"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The data contains its own key, so a value stored under another case's key would not match.
    const std::string data = std::string("[") + c.key + "]";
    PrefsHelper::SetGameModeLevelDatas(c.mode, c.group, data, c.tag);
    EXPECT_EQ(store_.GetString(c.key), data);
    EXPECT_EQ(PrefsHelper::GetGameModeLevelDatas(c.mode, c.group, c.tag), data);
  }
}

TEST_F(PrefsHelperTest, WalletReadsBackTheSavedList) {
  // The expected text fixes the saved format: types are written as numbers, here 0 for Coin and 8
  // for Ticket, so renumbering ItemType would change the meaning of wallets already saved.
  PrefsHelper::SetWallet({{ItemType::Coin, 40, 2, 0}, {ItemType::Ticket, 3, 0, 5}});
  EXPECT_EQ(store_.GetString(Keys::Wallet),
            R"([{"type":0,"value":40,"cacheValue":2,"max":0},{"type":8,"value":3,"cacheValue":0,"max":5}])");
  const auto items = PrefsHelper::Wallet();
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[1].type, ItemType::Ticket);
  EXPECT_EQ((*items)[1].max, 5);

  // Empty text is treated like a missing wallet, not as damaged data, so no error is logged.
  store_.SetString(Keys::Wallet, "");
  EXPECT_FALSE(PrefsHelper::Wallet().has_value());
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(PrefsHelperTest, WithoutAStoreGettersGiveDefaultsAndSettersDoNothing) {
  Engine::PrefsStore::SetCurrent(nullptr);
  EventLog events;
  EXPECT_TRUE(PrefsHelper::Music());
  EXPECT_EQ(PrefsHelper::Username(), "-");
  EXPECT_EQ(PrefsHelper::PerfectCount(), 0);
  EXPECT_EQ(PrefsHelper::SelectedLanguage(), 10);
  const DateTime when = *DateTime::Make(2024, 2, 3);
  EXPECT_EQ(PrefsHelper::GetTime("FreeTicket", when), when);
  PrefsHelper::SetUsername("Ayla");
  PrefsHelper::SetSelectedAvatar(3);
  // Music and SelectedLanguage raise an event on a first read when they can write the default.
  // With no store there is no write, and so no event from them or from the setters.
  EXPECT_TRUE(events.raised.empty());
  EXPECT_TRUE(log_.Contains("no preference store", Engine::LogLevel::Error));
  Engine::PrefsStore::SetCurrent(&store_);
  EXPECT_FALSE(store_.HasKey(Keys::Username));
}

// Which writes reach the disk at once: each case runs on a fresh file store, which is then closed
// without a flush and opened again.
TEST_F(PrefsHelperTest, FlushingRowsReachTheDiskAtOnceAndOthersWait) {
  struct Case {
    const char* name;
    std::function<void()> act;
    std::string key;
    // True when the key must be found after reopening, false when it must be lost because the
    // write was still waiting.
    bool flushed;
  };
  const Case cases[] = {
      {"SetNotificationsInit", [] { PrefsHelper::SetNotificationsInit(true); }, "NotificationsInit", true},
      {"SetWallet", [] { PrefsHelper::SetWallet({{ItemType::Coin, 1, 0, 0}}); }, "Wallet", true},
      {"SetSelectedAvatar", [] { PrefsHelper::SetSelectedAvatar(4); }, "SelectedAvatar", true},
      {"SetPerfectCount", [] { PrefsHelper::SetPerfectCount(4); }, EncipheredKey(), true},
      {"SetPlayTime", [] { PrefsHelper::SetPlayTime(4); }, "PlayTime", true},
      {"PlayTime read", [] { (void)PrefsHelper::PlayTime(); }, "PlayTime", true},
      {"SetLastInterstitialTime", [] { PrefsHelper::SetLastInterstitialTime(4); }, "LastInterstitialTime", true},
      {"LastInterstitialTime read", [] { (void)PrefsHelper::LastInterstitialTime(); }, "LastInterstitialTime", true},
      {"SetNotifications false", [] { PrefsHelper::SetNotifications(false); }, "NotificationsInit", true},
      {"SetSound", [] { PrefsHelper::SetSound(false); }, "Sound", false},
      {"SetMusic", [] { PrefsHelper::SetMusic(false); }, "Music", false},
      {"SetUsername", [] { PrefsHelper::SetUsername("Ayla"); }, "Username", false},
      {"SetWheelTour", [] { PrefsHelper::SetWheelTour(2); }, "WheelTour", false},
      {"SetFastFameLevel", [] { PrefsHelper::SetFastFameLevel(2); }, "FastFameLevel", false},
      {"UsernameChangeCount read", [] { (void)PrefsHelper::UsernameChangeCount(); }, "UsernameChangeCount", false},
      {"SetRankData", [] { PrefsHelper::SetRankData("[]"); }, "RankData", false},
      {"SetRfpLevel", [] { PrefsHelper::SetRfpLevel(2); }, "RfpLevel", false},
      {"SetGameModeLevelDatas",
       [] { PrefsHelper::SetGameModeLevelDatas(GameMode::Main, "", "[]", ""); }, "_Main_", false},
      {"SetTime", [] { PrefsHelper::SetTime("FreeTicket", DateTime{}); }, "FreeTicket", false},
      {"GetTime default", [] { (void)PrefsHelper::GetTime("FreeTicket", DateTime{}); }, "FreeTicket", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for the case keeps a key flushed by an earlier one from being found in the
    // reopened file.
    TestSupport::TempDirectory dir("prefs-helper");
    const auto file = dir / "prefs.sqlite";
    {
      auto store = Engine::PrefsStore::Open(file);
      // A store that lived in memory alone would lose its keys anyway, and the cases expecting no
      // flush would pass for the wrong reason.
      ASSERT_TRUE(store->Persistent());
      Engine::PrefsStore::SetCurrent(store.get());
      c.act();
      // Proves that the key was written to the open store. Without it, an act that wrote nothing
      // would look the same as a write that was not flushed.
      ASSERT_TRUE(store->HasKey(c.key));
    }
    // The file store was destroyed at the end of the block while still being the current one, so
    // the pointer has to move back to store_ before PrefsHelper is used again.
    Engine::PrefsStore::SetCurrent(&store_);
    auto reopened = Engine::PrefsStore::Open(file);
    EXPECT_EQ(reopened->HasKey(c.key), c.flushed);
  }
}

}  // namespace
