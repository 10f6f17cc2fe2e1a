/*
 * Records log lines under a mutex, so that Write and the readers may run on different threads.
 * Readers return copies, which later writes or Clear leave untouched. Nested captures must end in
 * reverse order of creation, since each destructor puts back the sink its constructor replaced.
 */
#include "tests/support/capture_log.h"

namespace TestSupport {

CaptureLog::CaptureLog() { previous_ = Engine::Log::SetSink(this); }

CaptureLog::~CaptureLog() { Engine::Log::SetSink(previous_); }

void CaptureLog::Write(Engine::LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(message)});
}

std::vector<CaptureLog::Line> CaptureLog::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> CaptureLog::Messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& line : lines_) out.push_back(line.message);
  return out;
}

std::vector<std::string> CaptureLog::Errors() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& line : lines_) {
    if (line.level == Engine::LogLevel::Error) out.push_back(line.message);
  }
  return out;
}

bool CaptureLog::Contains(std::string_view text, Engine::LogLevel atLeast) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_) {
    if (line.level >= atLeast && line.message.find(text) != std::string::npos) return true;
  }
  return false;
}

// Takes no lock here: Errors locks mutex_ itself, and one thread must not lock a std::mutex twice.
int CaptureLog::CountErrors() const { return static_cast<int>(Errors().size()); }

void CaptureLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace TestSupport
