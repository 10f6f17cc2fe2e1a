#pragma once

#include "platform/local_notifications.h"

#include <filesystem>
#include <mutex>
#include <vector>

namespace Platform {

// Local notifications kept in <data dir>/notifications.json: the registered channels and the
// scheduled reminders (title, text, icons, first fire time as "YYYY-MM-DDTHH:MM:SS", repeat
// interval in whole seconds, channel). Loaded at construction; rewritten after every change,
// atomically and with mode 0600. Nothing here ever fires: the file is what a desktop notifier
// (or a test) reads. Thread-safe.
//
// CancelAll removes every scheduled reminder; registered channels stay, as they do on a phone.
class FileNotifications final : public LocalNotifications {
 public:
  FileNotifications();
  // Empty: Engine::ResolveDataDirectory().
  explicit FileNotifications(std::filesystem::path dataDirectory);

  void CancelAll() override;
  // A channel with the id of a registered one replaces it.
  void RegisterChannel(const NotificationChannel& channel) override;
  void Send(const ScheduledNotification& notification) override;
  std::vector<ScheduledNotification> Scheduled() const override;

  std::vector<NotificationChannel> Channels() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  // Under the lock.
  void Load();
  void Save() const;

  const std::filesystem::path dataDirectory_;
  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
};

}  // namespace Platform
