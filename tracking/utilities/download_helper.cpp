/*
 * Turns a URL into the bytes behind it, as an awaitable task. The request goes to a shared worker,
 * the coroutine waits for its outcome, and the body is then copied into a byte vector or the
 * failure is logged.
 */
#include "tracking/utilities/download_helper.h"

#include "engine/log.h"
#include "platform/http_fetch_task.h"
#include "platform/worker_thread.h"

#include <chrono>
#include <utility>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One worker for every download of the process: downloads run one after the other, as the tracker
// awaits them.
Platform::WorkerThread& DownloadWorker() {
  // Built by the first download and kept until the process ends.
  static Platform::WorkerThread worker("tracking-downloads");
  return worker;
}

}  // namespace

// The URL is taken by value, so the coroutine does not depend on the caller's string.
Engine::Task<std::optional<Bytes>> DownloadHelper::DownloadDataAsync(std::string url, std::size_t maxBytes) {
  Platform::HttpGetRequest request;
  request.owner = "DownloadDataAsync()";
  request.urlText = "a data-server file";
  request.timeout = std::chrono::seconds(30);
  request.maxBytes = maxBytes;
  Engine::Task<Platform::HttpGetOutcome> fetch = Platform::FetchOnWorker(&DownloadWorker(), std::move(url), request);
  Platform::HttpGetOutcome outcome = co_await std::move(fetch);
  if (!outcome.body.has_value()) {
    Engine::Log::Error("DownloadDataAsync() --> {}", outcome.failure);
    co_return std::nullopt;
  }
  const std::string& body = *outcome.body;
  // An empty body gives an empty vector, which callers can tell from the none of a failure.
  co_return Bytes(body.begin(), body.end());
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities
