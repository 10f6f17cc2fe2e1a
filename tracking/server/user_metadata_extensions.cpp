/*
 * Reads an account's metadata text through JsonExtensions::FromJson; value_or replaces a missing
 * result with an empty record, so callers have no failure to handle.
 */
#include "tracking/server/user_metadata_extensions.h"

#include "tracking/json_extensions.h"

namespace FenraStudio::FenraTrackingSystem::Server {

UserMetadata UserMetadataExtensions::GetUserMetadata(const Platform::GameServer::Account& account) {
  return JsonExtensions::FromJson<UserMetadata>(account.metadata).value_or(UserMetadata{});
}

}  // namespace FenraStudio::FenraTrackingSystem::Server
