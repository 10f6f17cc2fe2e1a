#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// Sets and unsets environment variables for a test and puts every one back as it was when the
// object goes away.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second.has_value()) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  void Set(const std::string& name, const std::string& value) {
    Save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Save(name);
    ::unsetenv(name.c_str());
  }
  // Sets the variable to the value, or unsets it when there is none.
  void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value.has_value()) {
      Set(name, *value);
    } else {
      Unset(name);
    }
  }

 private:
  void Save(const std::string& name) {
    const char* current = std::getenv(name.c_str());
    saved_.emplace_back(name, current != nullptr ? std::optional<std::string>(current) : std::nullopt);
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace TestSupport
