#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// Protected storage for login tokens: a 0600 JSON file in the data directory, written
// atomically. Values are never logged.
class CredentialStore {
 public:
  explicit CredentialStore(std::filesystem::path file);

  bool Set(const std::string& name, const std::string& value);
  std::optional<std::string> Get(const std::string& name) const;
  // Writes pending changes to the file; false (logged, without values) on failure.
  bool Commit();

  static CredentialStore* Current();
  static CredentialStore* SetCurrent(CredentialStore* store);

 private:
  std::filesystem::path file_;
};

}  // namespace Platform
