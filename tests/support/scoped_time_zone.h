#pragma once

#include "tests/support/scoped_environment.h"

#include <ctime>
#include <optional>
#include <string>

namespace TestSupport {

// Puts the process in a time zone for a test (TZ, a zone name or a POSIX zone text such as
// "CET-1CEST,M3.5.0,M10.5.0/3") and puts the previous one back when the object goes away.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& zone) {
    environment_.emplace().Set("TZ", zone);
    ::tzset();
  }
  ~ScopedTimeZone() {
    environment_.reset();
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<ScopedEnvironment> environment_;
};

}  // namespace TestSupport
