#pragma once

#include <cstdint>
#include <string>

namespace FenraStudio::FenraTrackingSystem::Server {

// The address and key of one game server the install-tracking library logs in to. The values
// come from the settings (FromSettings), never from the code.
class TrackingServerSettings {
 public:
  // Plain http to port 7350, without a host or a key.
  TrackingServerSettings() = default;
  TrackingServerSettings(std::string scheme, std::string host, std::int32_t port, std::string serverKey);

  // From the settings trackingServerScheme, trackingServerHost, trackingServerPort and
  // trackingServerKey of Engine::Settings::Current().
  static TrackingServerSettings FromSettings();

  const std::string& Scheme() const { return _scheme; }
  const std::string& Host() const { return _host; }
  std::int32_t Port() const { return _port; }
  // A secret: never logged.
  const std::string& ServerKey() const { return _serverKey; }

  bool operator==(const TrackingServerSettings&) const = default;

 private:
  std::string _scheme = "http";
  std::string _host;
  std::int32_t _port = 7350;
  std::string _serverKey;
};

}  // namespace FenraStudio::FenraTrackingSystem::Server
