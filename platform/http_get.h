#pragma once

#include "engine/log.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// One blocking HTTP(S) GET of a small document, for the services that fetch one on their worker.
// The URL is checked by the UrlPolicy before any connection is made; https verifies the peer and
// the host; redirects are not followed; a plain http request to a loopback host never goes through
// a proxy. The URL may hold a key, so it is never logged: the log lines name it by `urlText`.
struct HttpGetRequest {
  // Who fetches and what the URL is called in the log lines ("JsonRemoteConfig", "the remote
  // configuration URL").
  std::string_view owner;
  std::string_view urlText;
  // The whole transfer, connection included.
  std::chrono::milliseconds timeout{15000};
  // A larger answer aborts the transfer and fails.
  std::size_t maxBytes = 4 * 1024 * 1024;
  // The level of the failure lines.
  Engine::LogLevel failureLevel = Engine::LogLevel::Error;
  // Polled while the transfer runs; true aborts it (the owner is going away). May be empty.
  std::function<bool()> abort;
};

// libcurl's process-wide start-up, done once, before any worker needs it; whether it succeeded.
bool HttpClientReady();

// What a GET gave: the body of a 2xx answer, or why there is none (the URL named by `urlText`).
struct HttpGetOutcome {
  std::optional<std::string> body;
  std::string failure;
};

// The body of a 2xx answer; none when the client did not start, the URL is refused, the transfer
// fails or times out, the answer is too large, or the status is not 2xx. Logs nothing: the caller
// words the failure.
HttpGetOutcome HttpFetch(const std::string& url, const HttpGetRequest& request);

// HttpFetch with its failure logged at the request's level as "{owner}: {failure}".
std::optional<std::string> HttpGet(const std::string& url, const HttpGetRequest& request);

}  // namespace Platform
