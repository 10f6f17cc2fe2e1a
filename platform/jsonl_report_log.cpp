/*
 * Turns a question report into one JSON line and appends it to the reports file. Append builds the
 * line, newline included, before it takes the mutex, so only the file work is serialised. Write
 * does that work and, on failure, returns false with the reason, which Append logs.
 */
#include "platform/jsonl_report_log.h"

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
#include <string_view>
#include <utility>

namespace Platform {

// Members are built in declaration order, dataDirectory_ first, so file_ follows the resolved
// directory and not the argument, which may be empty or moved from.
JsonlReportLog::JsonlReportLog(std::filesystem::path dataDirectory)
    : dataDirectory_(dataDirectory.empty() ? Engine::ResolveDataDirectory() : std::move(dataDirectory)),
      file_(dataDirectory_ / "reports.jsonl") {}

std::string JsonlReportLog::Line(const QuestionReport& report, const std::string& time) {
  // ordered_json keeps the keys in the order they are added; plain json would sort them.
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = time;
  line["level"] = report.levelIndex;
  line["language"] = report.language;
  nlohmann::ordered_json answers = nlohmann::ordered_json::array();
  for (const AnswerReport& answer : report.answers) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["answer"] = answer.answer;
    entry["reasons"] = answer.reasons;
    answers.push_back(std::move(entry));
  }
  line["answers"] = std::move(answers);
  line["text"] = report.text;
  // Text that is not valid UTF-8 is written with replacement characters instead of throwing.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool JsonlReportLog::Append(const QuestionReport& report) {
  std::string line = Line(report, FormatIsoDateTime(Engine::LocalNow(), /*withMilliseconds=*/true));
  line += '\n';
  std::lock_guard lock(mutex_);
  std::string why;
  if (Write(line, why)) return true;
  Engine::Log::Error("JsonlReportLog: cannot write the report to {} ({}); it is dropped", file_.string(), why);
  return false;
}

bool JsonlReportLog::Write(const std::string& line, std::string& why) const {
  const auto fail = [&why](std::string_view what) {
    why = fmt::format("{}: {}", what, std::strerror(errno));
    return false;
  };
  std::error_code ignored;
  if (!std::filesystem::is_directory(dataDirectory_, ignored) && !Engine::EnsureDirectory(dataDirectory_)) {
    why = "the data directory cannot be made";
    return false;
  }
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return fail("open");
  // Closes the descriptor on every return below, after `fail` has read errno.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail("fstat");
  if (!S_ISREG(info.st_mode)) {
    why = "not a regular file";
    return false;
  }
  // The mode given to open counts only for a file it creates, so an existing one open to group or
  // others (0644 & 077 = 044) is narrowed here.
  if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) return fail("fchmod");
  // One write of the whole line: with O_APPEND it lands at the end in one piece. A short write
  // (a full disk) is cut back, so the file never keeps half a line.
  const off_t before = info.st_size;
  const ssize_t written = ::write(fd, line.data(), line.size());
  if (written == static_cast<ssize_t>(line.size())) return true;
  const int error = errno;
  if (written > 0 && ::fstat(fd, &info) == 0 && info.st_size >= before) {
    // With 500 bytes before and 40 of 120 written, the size is 540 and is cut to 540 - 40 = 500.
    [[maybe_unused]] const int cut = ::ftruncate(fd, info.st_size - written);
  }
  // A short write sets no errno, so ENOSPC gives `fail` a cause to name.
  errno = written < 0 ? error : ENOSPC;
  return fail("write");
}

}  // namespace Platform
