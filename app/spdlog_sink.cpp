/*
 * Passes the engine's log messages to a named spdlog logger that writes to standard error and
 * drops debug messages.
 */
#include "app/spdlog_sink.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace App {

SpdlogSink::SpdlogSink() : logger_(spdlog::stderr_color_mt("tallyquest")) {
  logger_->set_pattern("%H:%M:%S.%e %^%l%$ %v");
  logger_->set_level(spdlog::level::info);
}

// spdlog registers loggers by name and throws on a duplicate, so the name must be freed before
// another sink can be built.
SpdlogSink::~SpdlogSink() { spdlog::drop("tallyquest"); }

// The message is passed as an argument, not as the format, so braces in it are printed as they
// stand.
void SpdlogSink::Write(Engine::LogLevel level, std::string_view message) {
  switch (level) {
    case Engine::LogLevel::Debug: logger_->debug("{}", message); break;
    case Engine::LogLevel::Info: logger_->info("{}", message); break;
    case Engine::LogLevel::Warning: logger_->warn("{}", message); break;
    case Engine::LogLevel::Error: logger_->error("{}", message); break;
  }
}

}  // namespace App
