#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Platform {

// The analytics service: fire-and-forget events with optional text parameters.
class Analytics {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  virtual ~Analytics() = default;
  virtual void LogEvent(const std::string& name, const Parameters& parameters = {}) = 0;

  static Analytics* Current();
  // Installs a service (not owned); nullptr uninstalls. Returns the previous one.
  static Analytics* SetCurrent(Analytics* analytics);
};

}  // namespace Platform
