#pragma once

#include "engine/task.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities {

// Fetches data-server files with plain GET requests, on a worker thread of its own; the awaiting
// task resumes on the main thread. https to any host, plain http only to a loopback host (the
// platform's URL policy); redirects are not followed.
class DownloadHelper {
 public:
  DownloadHelper() = delete;

  // The largest file taken; a larger answer is cut off and counts as failed.
  static constexpr std::size_t MaxDownloadBytes = 64u * 1024u * 1024u;

  // The body's bytes (possibly none) of a 2xx answer; none, logged "DownloadDataAsync() --> {why}",
  // when the URL is refused, the request fails or times out, the status is not 2xx or the file is
  // larger than maxBytes. Made on the main thread while a host runs.
  static Engine::Task<std::optional<std::vector<std::uint8_t>>> DownloadDataAsync(std::string url,
                                                                                  std::size_t maxBytes = MaxDownloadBytes);
};

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities
