#include "platform/file_notifications.h"

#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using Platform::FileNotifications;
using Platform::NotificationChannel;
using Platform::ScheduledNotification;
using TestSupport::CaptureLog;
using TestSupport::TempDirectory;

ScheduledNotification Reminder(const std::string& title, Engine::DateTime fireTime, int repeatHours) {
  ScheduledNotification n;
  n.title = title;
  n.text = "Your tickets are full! \xF0\x9F\x8E\x9F";
  n.smallIcon = "icon_small";
  n.largeIcon = "icon_large";
  n.showTimestamp = false;
  n.fireTime = fireTime;
  n.repeatInterval = Engine::TimeSpan::FromHours(repeatHours);
  n.channelId = "reminders";
  return n;
}

void ExpectSame(const ScheduledNotification& a, const ScheduledNotification& b) {
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.smallIcon, b.smallIcon);
  EXPECT_EQ(a.largeIcon, b.largeIcon);
  EXPECT_EQ(a.showTimestamp, b.showTimestamp);
  EXPECT_EQ(a.fireTime, b.fireTime);
  EXPECT_EQ(a.repeatInterval, b.repeatInterval);
  EXPECT_EQ(a.channelId, b.channelId);
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, false);
}

class FileNotificationsTest : public ::testing::Test {
 protected:
  TempDirectory dir_{"notifications"};
  const NotificationChannel channel_{"reminders", "Reminders", "Ticket and wheel reminders", 3};
  const ScheduledNotification daily_ = Reminder("Daily", *Engine::DateTime::Make(2024, 5, 1, 20, 0, 0), 24);
  const ScheduledNotification weekly_ = Reminder("Weekly", *Engine::DateTime::Make(2024, 5, 7, 9, 30, 15), 24 * 7);
};

TEST_F(FileNotificationsTest, ChannelsAndRemindersPersistAndReloadInOrder) {
  {
    FileNotifications notifications(dir_.Path());
    notifications.RegisterChannel(channel_);
    notifications.Send(daily_);
    notifications.Send(weekly_);
  }
  struct stat info {};
  ASSERT_EQ(::stat((dir_ / "notifications.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  const auto document = ReadJson(dir_ / "notifications.json");
  EXPECT_EQ(document["notifications"][1]["fireTime"], "2024-05-07T09:30:15");
  EXPECT_EQ(document["notifications"][1]["repeatInterval"], 604800);

  FileNotifications reloaded(dir_.Path());
  const auto scheduled = reloaded.Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  ExpectSame(scheduled[0], daily_);
  ExpectSame(scheduled[1], weekly_);
  ASSERT_EQ(reloaded.Channels().size(), 1u);
  EXPECT_EQ(reloaded.Channels()[0].id, "reminders");
  EXPECT_EQ(reloaded.Channels()[0].name, "Reminders");
  EXPECT_EQ(reloaded.Channels()[0].description, "Ticket and wheel reminders");
  EXPECT_EQ(reloaded.Channels()[0].importance, 3);
}

TEST_F(FileNotificationsTest, CancelAllEmptiesTheRemindersOnDiskAndKeepsTheChannel) {
  {
    FileNotifications notifications(dir_.Path());
    notifications.RegisterChannel(channel_);
    notifications.Send(daily_);
    notifications.CancelAll();
    EXPECT_TRUE(notifications.Scheduled().empty());
    notifications.Send(weekly_);
    notifications.CancelAll();
  }
  FileNotifications reloaded(dir_.Path());
  EXPECT_TRUE(reloaded.Scheduled().empty());
  EXPECT_EQ(reloaded.Channels().size(), 1u);
}

TEST_F(FileNotificationsTest, RegisteringAKnownChannelReplacesIt) {
  FileNotifications notifications(dir_.Path());
  notifications.RegisterChannel(channel_);
  NotificationChannel renamed = channel_;
  renamed.name = "Reminders (new)";
  notifications.RegisterChannel(renamed);
  notifications.RegisterChannel({"news", "News", "", 2});
  const auto channels = FileNotifications(dir_.Path()).Channels();
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0].name, "Reminders (new)");
  EXPECT_EQ(channels[1].id, "news");
}

TEST_F(FileNotificationsTest, UnreadableFileOrEntriesAreLoggedAndSkipped) {
  CaptureLog log;
  std::ofstream(dir_ / "notifications.json") << "{ not json";
  EXPECT_TRUE(FileNotifications(dir_.Path()).Scheduled().empty());
  EXPECT_TRUE(log.Contains("notifications.json", Engine::LogLevel::Error));

  std::ofstream(dir_ / "notifications.json", std::ios::trunc)
      << R"({"channels": [{"name": "no id"}], "notifications": [)"
      << R"({"title": "bad time", "fireTime": "2024-13-01T00:00:00"}, 7,)"
      << R"({"title": "good", "fireTime": "2024-05-01T20:00:00", "repeatInterval": 60}]})";
  FileNotifications notifications(dir_.Path());
  ASSERT_EQ(notifications.Scheduled().size(), 1u);
  EXPECT_EQ(notifications.Scheduled()[0].title, "good");
  EXPECT_EQ(notifications.Scheduled()[0].repeatInterval, Engine::TimeSpan::FromSeconds(60));
  EXPECT_TRUE(notifications.Channels().empty());
  EXPECT_TRUE(log.Contains("3 malformed entries", Engine::LogLevel::Warning));
}

}  // namespace
