/*
 * Builds the address and key of a server from given parts or from the engine settings.
 * FromSettings passes a fallback for the scheme and the port, but none for the host and the key.
 */
#include "tracking/server/tracking_server_settings.h"

#include "engine/settings.h"

#include <utility>

namespace FenraStudio::FenraTrackingSystem::Server {

TrackingServerSettings::TrackingServerSettings(std::string scheme, std::string host, std::int32_t port,
                                               std::string serverKey)
    : _scheme(std::move(scheme)), _host(std::move(host)), _port(port), _serverKey(std::move(serverKey)) {}

TrackingServerSettings TrackingServerSettings::FromSettings() {
  const Engine::Settings& settings = Engine::Settings::Current();
  // Taking the fallbacks from a default object keeps them in one place, the member initialisers.
  const TrackingServerSettings defaults;
  return TrackingServerSettings(settings.GetString("trackingServerScheme", defaults._scheme),
                                settings.GetString("trackingServerHost"),
                                settings.GetInt("trackingServerPort", defaults._port),
                                settings.GetString("trackingServerKey"));
}

}  // namespace FenraStudio::FenraTrackingSystem::Server
