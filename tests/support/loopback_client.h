#pragma once

#include "platform/game_server/curl_client.h"
#include "tests/support/loopback_game_server.h"

namespace TestSupport {

// The real client's options for the loopback server: plain http to 127.0.0.1 and its port with
// its key, no retries, and a time-out that only a hung test reaches.
inline Platform::GameServer::CurlClient::Options LoopbackClientOptions(const LoopbackGameServer& server) {
  Platform::GameServer::CurlClient::Options options;
  options.scheme = "http";
  options.host = "127.0.0.1";
  options.port = server.Port();
  options.serverKey = server.ServerKey();
  options.maxRetries = 0;
  options.timeoutMs = 5000;
  return options;
}

}  // namespace TestSupport
