#pragma once

#include "platform/local_notifications.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace TestSupport {

// Local notifications held in memory: the registered channels (a channel with a known id
// replaces it), the scheduled reminders in the order sent, and how often CancelAll ran (it clears
// the reminders, not the channels). Thread-safe.
//
// Installs itself as Platform::LocalNotifications::Current() when constructed and puts back
// whatever was installed before when destroyed (RAII).
class FakeNotifications final : public Platform::LocalNotifications {
 public:
  FakeNotifications() : previous_(Platform::LocalNotifications::SetCurrent(this)) {}
  ~FakeNotifications() override { Platform::LocalNotifications::SetCurrent(previous_); }
  FakeNotifications(const FakeNotifications&) = delete;
  FakeNotifications& operator=(const FakeNotifications&) = delete;

  void CancelAll() override {
    std::lock_guard lock(mutex_);
    scheduled_.clear();
    ++cancelAllCount_;
  }
  void RegisterChannel(const Platform::NotificationChannel& channel) override {
    std::lock_guard lock(mutex_);
    const auto same = std::find_if(channels_.begin(), channels_.end(),
                                   [&channel](const auto& c) { return c.id == channel.id; });
    if (same != channels_.end()) {
      *same = channel;
    } else {
      channels_.push_back(channel);
    }
  }
  void Send(const Platform::ScheduledNotification& notification) override {
    std::lock_guard lock(mutex_);
    scheduled_.push_back(notification);
  }
  std::vector<Platform::ScheduledNotification> Scheduled() const override {
    std::lock_guard lock(mutex_);
    return scheduled_;
  }

  std::vector<Platform::NotificationChannel> Channels() const {
    std::lock_guard lock(mutex_);
    return channels_;
  }
  int CancelAllCount() const {
    std::lock_guard lock(mutex_);
    return cancelAllCount_;
  }

 private:
  Platform::LocalNotifications* previous_;
  mutable std::mutex mutex_;
  std::vector<Platform::NotificationChannel> channels_;
  std::vector<Platform::ScheduledNotification> scheduled_;
  int cancelAllCount_ = 0;
};

}  // namespace TestSupport
