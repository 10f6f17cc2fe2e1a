/*
 * Sends each log line to one process-wide sink, standard error by default, under a mutex that
 * SetSink also takes.
 */
#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace Engine {
namespace {

class StderrSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override {
    // A string_view need not end in a null character, so the lengths are passed as precisions.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()), ToString(level).data(),
                 static_cast<int>(message.size()), message.data());
  }
};

StderrSink g_stderrSink;
std::mutex g_sinkMutex;
LogSink* g_sink = &g_stderrSink;

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

LogSink* Log::SetSink(LogSink* sink) {
  std::lock_guard lock(g_sinkMutex);
  // The default sink is reported as null, which SetSink takes as the request to restore it.
  LogSink* previous = g_sink == &g_stderrSink ? nullptr : g_sink;
  g_sink = sink != nullptr ? sink : &g_stderrSink;
  return previous;
}

void Log::Write(LogLevel level, std::string_view message) {
  // Held while the sink writes, so a sink must not log from its own Write: the mutex is not
  // recursive.
  std::lock_guard lock(g_sinkMutex);
  g_sink->Write(level, message);
}

void Log::Operation(LogLevel level, std::string_view operation, std::string_view message) {
  Write(level, fmt::format("{0}() --> {1}", operation, message));
}

}  // namespace Engine
