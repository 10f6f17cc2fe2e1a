#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view ToString(LogLevel level);

// Where log lines go. The app installs a spdlog sink, tests install a capturing one.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The one logging entry point of the whole program. Thread-safe: the sink is swapped under a lock,
// and sinks themselves must accept lines from any thread.
class Log {
 public:
  // Installs a sink; nullptr restores the default sink (standard error). Returns the previous sink.
  static LogSink* SetSink(LogSink* sink);

  static void Write(LogLevel level, std::string_view message);

  template <class... Args>
  static void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  // The reusable libraries' form: "{operation}() --> {message}".
  static void Operation(LogLevel level, std::string_view operation, std::string_view message);
};

}  // namespace Engine
