#pragma once

#include "engine/date_time.h"
#include "platform/game_server/types.h"
#include "tracking/server/user_metadata.h"

#include <optional>
#include <string>
#include <string_view>

namespace FenraStudio::FenraTrackingSystem::Server {

// The library's view of the player's server account. The game-server client gives the account
// only (it has no separate user or friend records), so that is what a view is made from.
class UserInfo {
 public:
  // All fields absent.
  UserInfo() = default;
  explicit UserInfo(const Platform::GameServer::Account& account);

  // Takes the account's user id, user name, metadata (read as UserMetadata) and creation time.
  void Update(const Platform::GameServer::Account& account);
  // Takes the other's user name, metadata and creation time; the id stays.
  void Update(const UserInfo& other);

  // The creation time in the device's local time; none when the server gave none, or a text
  // that is not an RFC 3339 date-time.
  std::optional<Engine::DateTime> CreateTime() const;

  // "id: <id>, username: <username>"
  std::string ToString() const;

  // The creation time of an RFC 3339 text ("2024-05-01T12:00:00Z", a fraction of any length,
  // "Z" or an offset "+HH:MM" / "-HH:MM") in the device's local time.
  static std::optional<Engine::DateTime> LocalTimeOf(std::string_view rfc3339);

  std::string id;
  std::string username;
  std::optional<UserMetadata> metadata;
  // As the server gives it.
  std::string createTime;
};

}  // namespace FenraStudio::FenraTrackingSystem::Server
