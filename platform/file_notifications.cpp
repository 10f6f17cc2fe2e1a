/*
 * Keeps notification channels and scheduled notifications in memory and mirrors them to one JSON
 * file. The constructor loads the file; after that each change rewrites it whole, while the
 * getters return copies. Load and Save take no lock themselves, so their callers hold the mutex,
 * which also keeps a change and its write together. Nothing here shows a notification or removes
 * one whose time has passed.
 */
#include "platform/file_notifications.h"

#include "engine/data_directory.h"
#include "engine/log.h"
#include "platform/iso_date_time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace Platform {
namespace {

using Json = nlohmann::ordered_json;

// A missing key and a value of another type are treated alike, which lets callers use value_or for
// optional fields.
std::optional<std::string> Text(const Json& entry, const char* key) {
  const auto found = entry.find(key);
  if (found == entry.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

Json ToJson(const NotificationChannel& channel) {
  Json out = Json::object();
  out["id"] = channel.id;
  out["name"] = channel.name;
  out["description"] = channel.description;
  out["importance"] = channel.importance;
  return out;
}

// The keys must match those NotificationFromJson reads; a renamed key would load as its default,
// or lose the entry if it is "fireTime".
Json ToJson(const ScheduledNotification& notification) {
  Json out = Json::object();
  out["title"] = notification.title;
  out["text"] = notification.text;
  out["smallIcon"] = notification.smallIcon;
  out["largeIcon"] = notification.largeIcon;
  out["showTimestamp"] = notification.showTimestamp;
  out["fireTime"] = FormatIsoDateTime(notification.fireTime);
  // Written in seconds, the unit NotificationFromJson passes to FromSeconds.
  out["repeatInterval"] = notification.repeatInterval.TotalMillisecondsCount() / 1000;
  out["channelId"] = notification.channelId;
  return out;
}

std::optional<NotificationChannel> ChannelFromJson(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  NotificationChannel channel;
  auto id = Text(entry, "id");
  // The id is the one required field, since Send and RegisterChannel find channels by it. The
  // other texts become empty when absent.
  if (!id.has_value()) return std::nullopt;
  channel.id = std::move(*id);
  channel.name = Text(entry, "name").value_or("");
  channel.description = Text(entry, "description").value_or("");
  // A fractional number such as 3.0 is not an integer to the JSON library, so it leaves the
  // default importance.
  if (const auto importance = entry.find("importance"); importance != entry.end() && importance->is_number_integer()) {
    channel.importance = importance->get<int>();
  }
  return channel;
}

// Only a readable fire time is required. Any other field that is missing or of the wrong type
// takes an empty text or the struct's default, and the entry is kept.
std::optional<ScheduledNotification> NotificationFromJson(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto fireText = Text(entry, "fireTime");
  const auto fireTime = fireText.has_value() ? ParseIsoDateTime(*fireText) : std::nullopt;
  if (!fireTime.has_value()) return std::nullopt;
  ScheduledNotification notification;
  notification.fireTime = *fireTime;
  notification.title = Text(entry, "title").value_or("");
  notification.text = Text(entry, "text").value_or("");
  notification.smallIcon = Text(entry, "smallIcon").value_or("");
  notification.largeIcon = Text(entry, "largeIcon").value_or("");
  notification.channelId = Text(entry, "channelId").value_or("");
  if (const auto shown = entry.find("showTimestamp"); shown != entry.end() && shown->is_boolean()) {
    notification.showTimestamp = shown->get<bool>();
  }
  if (const auto repeat = entry.find("repeatInterval"); repeat != entry.end() && repeat->is_number()) {
    const double seconds = repeat->get<double>();
    // A negative or non-finite interval is ignored and the default stays, without rejecting the
    // notification.
    if (std::isfinite(seconds) && seconds >= 0) notification.repeatInterval = Engine::TimeSpan::FromSeconds(seconds);
  }
  return notification;
}

}  // namespace

// The empty path makes the other constructor resolve the engine's data directory.
FileNotifications::FileNotifications() : FileNotifications(std::filesystem::path()) {}

// file_ is built from dataDirectory_, so the class must declare dataDirectory_ first: members are
// initialised in declaration order.
FileNotifications::FileNotifications(std::filesystem::path dataDirectory)
    : dataDirectory_(dataDirectory.empty() ? Engine::ResolveDataDirectory() : std::move(dataDirectory)),
      file_(dataDirectory_ / "notifications.json") {
  std::lock_guard lock(mutex_);
  Load();
}

void FileNotifications::CancelAll() {
  std::lock_guard lock(mutex_);
  // Channels stay registered, so later notifications can still name them.
  scheduled_.clear();
  Save();
}

void FileNotifications::RegisterChannel(const NotificationChannel& channel) {
  std::lock_guard lock(mutex_);
  // Registering an id again replaces that channel in place, so it keeps its position and the list
  // does not grow.
  const auto same = std::find_if(channels_.begin(), channels_.end(),
                                 [&channel](const NotificationChannel& c) { return c.id == channel.id; });
  if (same != channels_.end()) {
    *same = channel;
  } else {
    channels_.push_back(channel);
  }
  Save();
}

void FileNotifications::Send(const ScheduledNotification& notification) {
  std::lock_guard lock(mutex_);
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&notification](const NotificationChannel& c) { return c.id == notification.channelId; });
  // An unregistered channel only earns a warning; the notification is stored all the same. Sending
  // the same one twice stores two entries.
  if (!known) Engine::Log::Warning("FileNotifications: channel '{}' is not registered", notification.channelId);
  scheduled_.push_back(notification);
  Save();
}

std::vector<ScheduledNotification> FileNotifications::Scheduled() const {
  std::lock_guard lock(mutex_);
  return scheduled_;
}

std::vector<NotificationChannel> FileNotifications::Channels() const {
  std::lock_guard lock(mutex_);
  return channels_;
}

// Appends to the lists, so it counts on both being empty, as they are in the constructor.
void FileNotifications::Load() {
  const auto text = Engine::ReadFile(file_);
  // With no text to read, both lists stay empty and nothing is logged here.
  if (!text.has_value()) return;
  const Json document = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  // The unreadable file is left as it is for now; the next change saves over it.
  if (document.is_discarded() || !document.is_object()) {
    Engine::Log::Error("FileNotifications: {} is not a JSON object; starting with no notifications", file_.string());
    return;
  }
  // One bad entry does not cost the others. Skipped entries are absent from memory, so the next
  // Save also drops them from the file.
  int skipped = 0;
  if (const auto channels = document.find("channels"); channels != document.end() && channels->is_array()) {
    for (const auto& entry : *channels) {
      if (auto channel = ChannelFromJson(entry)) {
        channels_.push_back(std::move(*channel));
      } else {
        ++skipped;
      }
    }
  }
  if (const auto scheduled = document.find("notifications"); scheduled != document.end() && scheduled->is_array()) {
    for (const auto& entry : *scheduled) {
      if (auto notification = NotificationFromJson(entry)) {
        scheduled_.push_back(std::move(*notification));
      } else {
        ++skipped;
      }
    }
  }
  if (skipped > 0) Engine::Log::Warning("FileNotifications: {} malformed entries in {} skipped", skipped, file_.string());
}

// Builds the whole document from both lists every time, so the file does not depend on what it
// held before.
void FileNotifications::Save() const {
  Json document = Json::object();
  document["channels"] = Json::array();
  for (const auto& channel : channels_) document["channels"].push_back(ToJson(channel));
  document["notifications"] = Json::array();
  for (const auto& notification : scheduled_) document["notifications"].push_back(ToJson(notification));
  // Bytes that are not valid UTF-8 are replaced in the output; the library's default handler would
  // throw from dump instead. Other non-ASCII text is written unescaped.
  const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  // Both log their own failures; the state in memory stays either way.
  if (Engine::EnsureDirectory(dataDirectory_)) Engine::WritePrivateFile(file_, text);
}

}  // namespace Platform
