/*
 * Appends each event as one line of JSON to a file in the data directory. LogEvent builds the line
 * first, then takes the mutex while Append opens the file if needed and writes. The descriptor
 * stays open between events; a failure closes it, so the next event begins with a fresh open.
 * `failing_` spans an outage, so that its start and its end are logged once each instead of every
 * lost event.
 */
#include "platform/jsonl_analytics.h"

#include "engine/data_directory.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "platform/iso_date_time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace Platform {

JsonlAnalytics::JsonlAnalytics() : JsonlAnalytics(std::filesystem::path()) {}

// `file_` is built from the member, since the parameter may have been moved from; `dataDirectory_`
// must therefore be declared before it.
JsonlAnalytics::JsonlAnalytics(std::filesystem::path dataDirectory)
    : dataDirectory_(dataDirectory.empty() ? Engine::ResolveDataDirectory() : std::move(dataDirectory)),
      file_(dataDirectory_ / "analytics.jsonl") {}

JsonlAnalytics::~JsonlAnalytics() { CloseFile(); }

void JsonlAnalytics::LogEvent(const std::string& name, const Parameters& parameters) {
  nlohmann::ordered_json event = nlohmann::ordered_json::object();
  event["time"] = FormatIsoDateTime(Engine::LocalNow(), /*withMilliseconds=*/true);
  event["name"] = name;
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) fields[key] = value;
  event["parameters"] = std::move(fields);
  // Text that is not valid UTF-8 is written with replacement characters instead of throwing.
  std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // The dump has no line breaks of its own, as those inside strings are escaped, so this newline
  // ends exactly one event.
  line += '\n';

  std::lock_guard lock(mutex_);
  std::string why;
  if (Append(line, why)) {
    if (failing_) Engine::Log::Info("JsonlAnalytics: writing events to {} again", file_.string());
    failing_ = false;
    return;
  }
  // Needed also when the open succeeded but a later check failed: a descriptor left in place would
  // let the next event skip the checks.
  CloseFile();  // the next event opens the file afresh
  if (!failing_) {
    Engine::Log::Error("JsonlAnalytics: cannot write events to {} ({}); events are dropped until it works again",
                       file_.string(), why);
  }
  failing_ = true;
}

bool JsonlAnalytics::Append(const std::string& line, std::string& why) {
  // Must be called straight after the failing system call, before another one overwrites errno.
  const auto fail = [&why](std::string_view what) {
    why = fmt::format("{}: {}", what, std::strerror(errno));
    return false;
  };
  if (fd_ < 0) {
    // Made once; while failing, opening is retried quietly instead (EnsureDirectory logs each try).
    std::error_code ignored;
    if (!failing_ && !std::filesystem::is_directory(dataDirectory_, ignored) && !Engine::EnsureDirectory(dataDirectory_)) {
      why = "the data directory cannot be made";
      return false;
    }
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) return fail("open");
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return fail("fstat");
    // Tested before the mode is changed, so only a regular file has its permissions altered.
    if (!S_ISREG(info.st_mode)) {
      why = "not a regular file";
      return false;
    }
    // A file left by something else with looser permissions is tightened.
    if ((info.st_mode & 077) != 0 && ::fchmod(fd_, 0600) != 0) return fail("fchmod");
  }
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    // A write may take only part of the line: if 200 of 300 bytes go out, the next round sends the
    // remaining 100.
    const ssize_t written = ::write(fd_, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail("write");
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

void JsonlAnalytics::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the file as closed, so a second call does nothing and Append opens it again.
  fd_ = -1;
}

}  // namespace Platform
