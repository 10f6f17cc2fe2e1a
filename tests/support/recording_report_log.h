#pragma once

#include "platform/report_log.h"

#include <vector>

namespace TestSupport {

// A report log that keeps every report in memory, in order, and can be told to fail. Installs
// itself as Platform::ReportLog::Current() when constructed and puts back the previous one when
// destroyed (RAII).
class RecordingReportLog final : public Platform::ReportLog {
 public:
  RecordingReportLog() : previous_(Platform::ReportLog::SetCurrent(this)) {}
  ~RecordingReportLog() override { Platform::ReportLog::SetCurrent(previous_); }
  RecordingReportLog(const RecordingReportLog&) = delete;
  RecordingReportLog& operator=(const RecordingReportLog&) = delete;

  bool Append(const Platform::QuestionReport& report) override {
    if (failing) return false;
    reports.push_back(report);
    return true;
  }

  std::vector<Platform::QuestionReport> reports;
  bool failing = false;

 private:
  Platform::ReportLog* previous_;
};

}  // namespace TestSupport
