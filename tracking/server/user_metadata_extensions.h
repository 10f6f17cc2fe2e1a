#pragma once

#include "platform/game_server/types.h"
#include "tracking/server/user_metadata.h"

namespace FenraStudio::FenraTrackingSystem::Server {

class UserMetadataExtensions {
 public:
  UserMetadataExtensions() = delete;

  // The account's metadata text read as UserMetadata; an empty record when the text is empty or
  // not a JSON object (the server's metadata is the player's, not the library's to judge).
  static UserMetadata GetUserMetadata(const Platform::GameServer::Account& account);
};

}  // namespace FenraStudio::FenraTrackingSystem::Server
