#pragma once

#include "engine/log.h"

#include <mutex>
#include <string>
#include <vector>

namespace TestSupport {

// Installs itself as the log sink for its lifetime and keeps every line, so a test can assert on
// what was logged.
class CaptureLog final : public Engine::LogSink {
 public:
  struct Line {
    Engine::LogLevel level;
    std::string message;
  };

  CaptureLog();
  ~CaptureLog() override;
  CaptureLog(const CaptureLog&) = delete;
  CaptureLog& operator=(const CaptureLog&) = delete;

  void Write(Engine::LogLevel level, std::string_view message) override;

  std::vector<Line> Lines() const;
  // Every line's message, in order.
  std::vector<std::string> Messages() const;
  std::vector<std::string> Errors() const;
  // Whether some line of at least the given level contains the text.
  bool Contains(std::string_view text, Engine::LogLevel atLeast = Engine::LogLevel::Debug) const;
  int CountErrors() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  Engine::LogSink* previous_ = nullptr;
};

}  // namespace TestSupport
