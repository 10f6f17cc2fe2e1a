#pragma once

#include "platform/report_log.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace Platform {

// The reports kept on the disk: each report is appended to <data dir>/reports.jsonl (mode 0600)
// as one JSON object on its own line:
//   {"time":"2024-05-01T12:30:00.250","level":3,"language":10,
//    "answers":[{"answer":"Cat","reasons":["wrong","unclear"]}],"text":"Cats are not birds"}
// with the local date-time of the report. Each report opens the file, appends its whole line in
// one write and closes it again, so an interrupted run leaves whole lines behind. Never throws; a
// report that cannot be written is logged and dropped. Thread-safe.
class JsonlReportLog final : public ReportLog {
 public:
  // Empty: Engine::ResolveDataDirectory().
  explicit JsonlReportLog(std::filesystem::path dataDirectory = {});

  bool Append(const QuestionReport& report) override;

  const std::filesystem::path& File() const { return file_; }

  // The line written for a report, without its end of line.
  static std::string Line(const QuestionReport& report, const std::string& time);

 private:
  // Under the lock; `why` says why the line did not reach the file.
  bool Write(const std::string& line, std::string& why) const;

  const std::filesystem::path dataDirectory_;
  const std::filesystem::path file_;
  std::mutex mutex_;
};

}  // namespace Platform
