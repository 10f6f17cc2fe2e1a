#pragma once

#include "engine/date_time.h"

#include <string>
#include <vector>

namespace Platform {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 0;
};

struct ScheduledNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  bool showTimestamp = true;
  Engine::DateTime fireTime;
  Engine::TimeSpan repeatInterval;
  std::string channelId;
};

// The device's local-notification service.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  // Cancels every notification of the app, scheduled or shown.
  virtual void CancelAll() = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void Send(const ScheduledNotification& notification) = 0;
  // What is scheduled now, in the order it was sent.
  virtual std::vector<ScheduledNotification> Scheduled() const = 0;

  static LocalNotifications* Current();
  // Installs a service (not owned); nullptr uninstalls. Returns the previous one.
  static LocalNotifications* SetCurrent(LocalNotifications* service);
};

}  // namespace Platform
