/*
 * Checks how reminders turn into scheduled notifications, and how the saved settings steer that.
 * The fixture installs a store, resources, a clock and a fake notification service as shared
 * current objects, then adds the manager to a test node. A test changes a setting or the clock,
 * calls InitNotifications or a PrefsHelper setter, and reads the outcome from the fake service and
 * the saved flags. Order matters: language, switch and clock have to be in place before the run,
 * because the run works from their values at that time.
 */
#include "game/core/notification_manager.h"

#include "engine/date_time.h"
#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "game/core/localization_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_notifications.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Engine::DateTime;
using Engine::DayOfWeek;
using Fenra::PrefsHelper;
using Fenra::Notifications::Notification;
using Fenra::Notifications::NotificationManager;

// These ids are compared with the language field of a reminder's entries, so they must match the
// ids used in the shipped reminders.
constexpr int kTurkish = 37;
constexpr int kEnglish = 10;
constexpr int kGerman = 15;

// Monday 1 January 2024, 10:00.
DateTime MondayMorning() { return *DateTime::Make(2024, 1, 1, 10, 0, 0); }

// The manager uses the installed globals rather than objects passed to it, so TearDown has to
// uninstall them while the members they point to still exist.
class NotificationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    Engine::ResourceStore::SetCurrent(&assets_);
    previousClock_ = Engine::DateTimeSource::SetCurrent(&clock_);
    // Must follow the installation of prefs_, because the setter writes to whichever store is
    // current.
    PrefsHelper::SetSelectedLanguage(kEnglish);
    manager_ = host_->CreateNode("Notifications")->AddComponent<NotificationManager>();
  }
  void TearDown() override {
    Engine::DateTimeSource::SetCurrent(previousClock_);
    Engine::ResourceStore::SetCurrent(nullptr);
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  Engine::PrefsStore prefs_;
  Engine::ResourceStore assets_{Engine::ResourceStore::DefaultRoot()};
  Engine::ManualDateTimeSource clock_{MondayMorning()};
  const Engine::DateTimeSource* previousClock_ = nullptr;
  // Declared before host_, so it is destroyed after it and the manager's node never outlives the
  // service.
  TestSupport::FakeNotifications service_;
  TestSupport::TestHost host_;
  NotificationManager* manager_ = nullptr;
};

// The clock stands at 10:00 on Monday, so eight in the evening of the same day is still ahead and
// the first reminder falls on day 0 of the run.
TEST_F(NotificationManagerTest, SevenRemindersFromAMondayFireMondayToSundayAtEightWeekly) {
  ASSERT_EQ(manager_->notifications.size(), 7u);
  manager_->InitNotifications();
  const auto scheduled = service_.Scheduled();
  ASSERT_EQ(scheduled.size(), 7u);
  const DayOfWeek week[] = {DayOfWeek::Monday, DayOfWeek::Tuesday,  DayOfWeek::Wednesday, DayOfWeek::Thursday,
                            DayOfWeek::Friday, DayOfWeek::Saturday, DayOfWeek::Sunday};
  // Reminder i fires i days after the first: i = 0 gives 1 January 20:00, a Monday, and i = 6
  // gives 7 January 20:00, a Sunday. Comparing icons by the same index also shows that scheduling
  // keeps the order of the list.
  for (std::size_t i = 0; i < scheduled.size(); ++i) {
    const auto& n = scheduled[i];
    EXPECT_EQ(n.fireTime, *DateTime::Make(2024, 1, 1 + static_cast<int>(i), 20, 0, 0)) << i;
    EXPECT_EQ(n.fireTime.DayOfWeekValue(), week[i]) << i;
    EXPECT_EQ(n.repeatInterval, Engine::TimeSpan::FromDays(7));
    EXPECT_EQ(n.channelId, "Tallyquest 2");
    EXPECT_TRUE(n.showTimestamp);
    EXPECT_EQ(n.smallIcon, manager_->notifications[i].smallIcon);
    EXPECT_EQ(n.largeIcon, manager_->notifications[i].largeIcon);
    EXPECT_FALSE(n.title.empty());
    EXPECT_FALSE(n.text.empty());
  }
  EXPECT_EQ(scheduled[0].title, "Your words are waiting!");
  const auto channels = service_.Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].id, "Tallyquest 2");
  EXPECT_EQ(channels[0].name, "Tallyquest 2");
  EXPECT_EQ(channels[0].description, "Tallyquest 2");
  EXPECT_EQ(channels[0].importance, 4);
  EXPECT_TRUE(PrefsHelper::NotificationsInit());
}

// After two days the clock reads Wednesday 3 January, 10:00, so the new set starts that evening:
// days count from the date of the run, not from a fixed Monday. Seven entries rather than fourteen
// show that the old set was dropped.
TEST_F(NotificationManagerTest, RunningAgainReplacesTheSetInsteadOfDoublingIt) {
  manager_->InitNotifications();
  clock_.Advance(Engine::TimeSpan::FromDays(2));
  manager_->InitNotifications();
  const auto scheduled = service_.Scheduled();
  ASSERT_EQ(scheduled.size(), 7u);
  EXPECT_EQ(scheduled[0].fireTime, *DateTime::Make(2024, 1, 3, 20, 0, 0));
  EXPECT_EQ(service_.Channels().size(), 1u);
}

TEST_F(NotificationManagerTest, SwitchedOffDoesNothing) {
  // Written straight to the store because SetNotifications(false) would itself cancel, and the
  // cancel count below has to stay at 0.
  prefs_.SetInt(Fenra::PrefKeys::Notifications, 0);
  manager_->InitNotifications();
  // Gives the component a frame as well, so that work it does outside the explicit call would show
  // up here.
  host_.Frame();
  EXPECT_TRUE(service_.Scheduled().empty());
  EXPECT_EQ(service_.CancelAllCount(), 0);
  EXPECT_FALSE(PrefsHelper::NotificationsInit());
}

// Goes through the PrefsHelper setter alone after the first run, so both the cancelling and the
// fresh schedule come from the setter reaching the manager.
TEST_F(NotificationManagerTest, SwitchingOffCancelsAndSwitchingOnSchedulesAnew) {
  manager_->InitNotifications();
  PrefsHelper::SetNotifications(false);
  EXPECT_TRUE(service_.Scheduled().empty());
  EXPECT_FALSE(PrefsHelper::NotificationsInit());
  PrefsHelper::SetNotifications(true);
  EXPECT_EQ(service_.Scheduled().size(), 7u);
  EXPECT_TRUE(PrefsHelper::NotificationsInit());
}

TEST_F(NotificationManagerTest, TextsComeInTheSelectedLanguage) {
  PrefsHelper::SetSelectedLanguage(kTurkish);
  manager_->InitNotifications();
  const auto scheduled = service_.Scheduled();
  ASSERT_EQ(scheduled.size(), 7u);
  EXPECT_EQ(scheduled[0].title, "Kelimeler seni bekliyor!");
  EXPECT_EQ(scheduled[0].text, "Tallyquest'e geri dön ve bugünün cevaplarını tahmin et.");
}

// The reminders' texts are the text table's translations of their English texts, in every language.
TEST_F(NotificationManagerTest, ShippedRemindersAgreeWithTheTextTable) {
  auto* localization = host_->CreateNode("Localization")->AddComponent<Fenra::LocalizationManager>();
  for (const Notification& reminder : manager_->notifications) {
    ASSERT_EQ(reminder.languages.size(), 7u);
    const auto english = std::find_if(reminder.languages.begin(), reminder.languages.end(),
                                      [](const auto& l) { return l.language == kEnglish; });
    // Stops the test before english is dereferenced in the loop below.
    ASSERT_NE(english, reminder.languages.end());
    std::vector<int> languages;
    for (const auto& entry : reminder.languages) {
      languages.push_back(entry.language);
      EXPECT_EQ(localization->GetTranslatedText(english->title, entry.language), entry.title);
      EXPECT_EQ(localization->GetTranslatedText(english->text, entry.language), entry.text);
      // An entry that merely repeated the English text, in the reminder and the table alike, would
      // pass the two comparisons above; this catches it.
      if (entry.language != kEnglish) {
        EXPECT_NE(entry.text, english->text) << entry.language;
      }
    }
    // Vectors compare by position, so a reminder must list its languages in the same order as the
    // table, without gaps or repeats.
    EXPECT_EQ(languages, localization->SupportedLanguages());
  }
}

// With German selected, A is scheduled, B has no German entry and logs one error, and C is not
// reached although it has German. What was scheduled before the error stays.
TEST_F(NotificationManagerTest, ReminderWithoutTheLanguageEndsTheRun) {
  TestSupport::CaptureLog log;
  manager_->notifications = {
      {"s", "l", {{"Title A", "Text A", kGerman}}},
      {"s", "l", {{"Title B", "Text B", kEnglish}}},
      {"s", "l", {{"Title C", "Text C", kGerman}}},
  };
  PrefsHelper::SetSelectedLanguage(kGerman);
  manager_->InitNotifications();
  const auto scheduled = service_.Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].title, "Title A");
  EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(NotificationManagerTest, ClearAllCancelsEverything) {
  manager_->InitNotifications();
  manager_->ClearAllNotifications();
  EXPECT_TRUE(service_.Scheduled().empty());
}

// Uses no fixture, since that would install a fake service.
TEST(NotificationManagerNoServiceTest, WithoutAServiceItWarnsAndSchedulesNothing) {
  Engine::PrefsStore prefs;
  Engine::PrefsStore::SetCurrent(&prefs);
  TestSupport::CaptureLog log;
  {
    // The inner scope destroys the host while the store is still installed and the log still
    // captures, so messages from its teardown count in the checks below.
    TestSupport::TestHost host;
    auto* manager = host->CreateNode("Notifications")->AddComponent<NotificationManager>();
    manager->notifications = {{"s", "l", {{"Title", "Text", kEnglish}}}};
    manager->InitNotifications();
    manager->ClearAllNotifications();
    host.Frame();
  }
  EXPECT_TRUE(log.Contains("no local-notification service", Engine::LogLevel::Warning));
  EXPECT_EQ(log.CountErrors(), 0);
  // The store is a local object, so the global pointer has to be cleared before it goes out of
  // scope.
  Engine::PrefsStore::SetCurrent(nullptr);
}

}  // namespace
