#pragma once

#include "platform/analytics.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace Platform {

// Analytics kept on the disk: each event is appended to <data dir>/analytics.jsonl (mode 0600)
// as one JSON object on its own line:
//   {"time":"2024-05-01T12:30:00.250","name":"level_start","parameters":{"level":"3"}}
// with the local date-time of the event and the parameters in the order given. Never throws. When
// the file cannot be written the failure is logged once and the events are dropped until a write
// works again (which is logged too). Thread-safe.
class JsonlAnalytics final : public Analytics {
 public:
  JsonlAnalytics();
  // Empty: Engine::ResolveDataDirectory().
  explicit JsonlAnalytics(std::filesystem::path dataDirectory);
  ~JsonlAnalytics() override;
  JsonlAnalytics(const JsonlAnalytics&) = delete;
  JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

  void LogEvent(const std::string& name, const Parameters& parameters = {}) override;

  const std::filesystem::path& File() const { return file_; }

 private:
  // Under the lock. Whether the line reached the file; `why` says why not.
  bool Append(const std::string& line, std::string& why);
  void CloseFile();

  const std::filesystem::path dataDirectory_;
  const std::filesystem::path file_;
  std::mutex mutex_;
  int fd_ = -1;
  bool failing_ = false;
};

}  // namespace Platform
