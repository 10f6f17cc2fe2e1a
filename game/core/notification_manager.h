#pragma once

#include "engine/task.h"
#include "engine/singleton_behaviour.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Fenra::Notifications {

// A reminder's title and text in one language (the platform's system-language number).
struct NotificationLanguage {
  std::string title;
  std::string text;
  int language = 10;
};

// One reminder: its icons and its texts, one entry per language.
struct Notification {
  std::string smallIcon;
  std::string largeIcon;
  std::vector<NotificationLanguage> languages;
};

void from_json(const nlohmann::ordered_json& j, NotificationLanguage& value);
void from_json(const nlohmann::ordered_json& j, Notification& value);

// Keeps a weekly set of reminders scheduled with Platform::LocalNotifications::Current(): reminder
// i (list order) fires on the i-th day from today at 20:00 local time and repeats every 7 days, in
// the selected language, on the channel "Tallyquest 2".
//
// The reminders are an asset, by default "texts/notifications.json", read when the manager wakes:
// a JSON list of {"smallIcon", "largeIcon", "languages": [{"language", "title", "text"}, ...]}.
//
// The instance is the manager created last; it is cleared when that one is destroyed.
class NotificationManager final : public SingletonBehaviour<NotificationManager, SingleInstanceRule::LastWins> {
 public:
  static NotificationManager* Instance() { return instance; }

  static constexpr std::string_view ChannelId = "Tallyquest 2";
  static constexpr int ChannelImportance = 4;
  static constexpr int FireHour = 20;

  // Scene data; list position is the day offset.
  std::string notificationsPath = "texts/notifications.json";
  std::vector<Notification> notifications;

  // Replaces notifications with the list of the asset at path. False, with an error log and the
  // list unchanged, when the asset is missing or not such a list.
  bool LoadNotifications(std::string_view path);

  // With the saved "Notifications" switch on: stores "NotificationsInit" true (flushed) and
  // replaces the whole scheduled set, so running it again never doubles a reminder. With the
  // switch off: nothing. A reminder without an entry for the selected language is a data error:
  // it is logged and scheduling stops there.
  void InitNotifications();
  // Cancels every notification of the app, scheduled or shown.
  void ClearAllNotifications();

 protected:
  void OnSingletonAwake() override;

 private:
  Engine::Task<void> ScheduleRoutine();
};

}  // namespace Fenra::Notifications
