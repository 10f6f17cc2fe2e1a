/*
 * Loads a list of reminders from a JSON asset and schedules them as repeating local notifications.
 * The list is read on waking only while it is still empty, and the from_json overloads convert its
 * rows. InitNotifications checks the saved switch, records the start and passes the work to
 * ScheduleRoutine, which clears the service, registers the channel and sends the reminders in list
 * order. The switch and the language come from PrefsHelper, whose SetNotifications in turn calls
 * this manager.
 */
#include "game/core/notification_manager.h"

#include "engine/awaiters.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "game/core/prefs_helper.h"
#include "platform/local_notifications.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Fenra::Notifications {
namespace {

using Json = nlohmann::ordered_json;

// An absent key and a JSON null both give an empty string. A value of another type makes get
// throw, which LoadNotifications catches.
std::string TextOf(const Json& j, const char* key) {
  const auto it = j.find(key);
  return it == j.end() || it->is_null() ? std::string() : it->get<std::string>();
}

}  // namespace

void from_json(const Json& j, NotificationLanguage& value) {
  value.title = TextOf(j, "title");
  value.text = TextOf(j, "text");
  // Unlike the texts, the language is required: at throws when it is absent, and that one entry
  // makes LoadNotifications reject the whole list.
  value.language = j.at("language").get<int>();
}

void from_json(const Json& j, Notification& value) {
  value.smallIcon = TextOf(j, "smallIcon");
  value.largeIcon = TextOf(j, "largeIcon");
  value.languages.clear();
  if (const auto it = j.find("languages"); it != j.end() && !it->is_null()) {
    value.languages = it->get<std::vector<NotificationLanguage>>();
  }
}

void NotificationManager::OnSingletonAwake() {
  // Reminders already set as scene data win over the asset. Without a store the load is skipped
  // quietly instead of logging an error.
  if (notifications.empty() && Engine::ResourceStore::Current() != nullptr) LoadNotifications(notificationsPath);
}

bool NotificationManager::LoadNotifications(std::string_view path) {
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) {
    Engine::Log::Error("NotificationManager::LoadNotifications() --> no resource store is installed");
    return false;
  }
  const auto json = store->LoadJson(path);
  if (!json.has_value()) return false;  // the store logged why
  if (!json->is_array()) {
    Engine::Log::Error("NotificationManager::LoadNotifications() --> '{}' is not a JSON list", path);
    return false;
  }
  try {
    // The conversion builds a complete new vector before the assignment, so a throw halfway
    // through leaves the old list in place.
    notifications = json->get<std::vector<Notification>>();
  } catch (const std::exception& e) {
    Engine::Log::Error("NotificationManager::LoadNotifications() --> '{}' cannot be read: {}", path, e.what());
    return false;
  }
  return true;
}

void NotificationManager::InitNotifications() {
  if (!PrefsHelper::Notifications()) return;
  PrefsHelper::SetNotificationsInit(true);
  if (Engine::PrefsStore* store = Engine::PrefsStore::Current()) store->Flush();
  StartTask(ScheduleRoutine());
}

void NotificationManager::ClearAllNotifications() {
  Platform::LocalNotifications* service = Platform::LocalNotifications::Current();
  if (service == nullptr) {
    Engine::Log::Warning("NotificationManager::ClearAllNotifications() --> no local-notification service is installed");
    return;
  }
  service->CancelAll();
}

// Owned by the manager's task scope.
Engine::Task<void> NotificationManager::ScheduleRoutine() {
  Platform::LocalNotifications* service = Platform::LocalNotifications::Current();
  if (service == nullptr) {
    Engine::Log::Warning("NotificationManager::InitNotifications() --> no local-notification service is installed");
    co_return;
  }
  // Must come before the sends below, because it would cancel those as well.
  service->CancelAll();
  const std::string channel(ChannelId);
  service->RegisterChannel(Platform::NotificationChannel{channel, channel, channel, ChannelImportance});

  const int language = PrefsHelper::SelectedLanguage();
  const Engine::DateTime today = Engine::LocalNow().Date();
  for (std::size_t i = 0; i < notifications.size(); ++i) {
    const Notification& reminder = notifications[i];
    const auto entry = std::find_if(reminder.languages.begin(), reminder.languages.end(),
                                    [language](const NotificationLanguage& l) { return l.language == language; });
    if (entry == reminder.languages.end()) {
      Engine::Log::Error("NotificationManager::InitNotifications() --> reminder {} has no text for language {}", i,
                         language);
      // Reminders already sent stay scheduled: if reminder 2 has no entry, 0 and 1 remain and
      // nothing from 2 on is sent.
      break;
    }
    Platform::ScheduledNotification notification;
    notification.title = entry->title;
    notification.text = entry->text;
    notification.smallIcon = reminder.smallIcon;
    notification.largeIcon = reminder.largeIcon;
    notification.showTimestamp = true;
    // The list index is the day offset, counted from midnight today. Set up on a Monday, reminder
    // 3 first fires on Thursday at 20:00 and then every Thursday. An eighth reminder (index 7)
    // would share its weekday with reminder 0.
    notification.fireTime = today.AddDays(static_cast<double>(i)).AddHours(FireHour);
    notification.repeatInterval = Engine::TimeSpan::FromDays(7);
    notification.channelId = channel;
    service->Send(notification);
  }
  co_await Engine::NextFrame();
}

}  // namespace Fenra::Notifications
