#pragma once

#include "engine/log.h"

#include <memory>

namespace spdlog {
class logger;
}

namespace App {

// The app's log sink: coloured lines on standard error through spdlog.
class SpdlogSink final : public Engine::LogSink {
 public:
  SpdlogSink();
  ~SpdlogSink() override;
  void Write(Engine::LogLevel level, std::string_view message) override;

 private:
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace App
