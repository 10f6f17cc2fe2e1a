#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Platform {

// Protected storage for login tokens: a 0600 JSON file in the data directory, written
// atomically. Values are never logged.
//
// The file is one JSON object of text members, read when the store is made; a file that is not
// such an object is logged (by path) and treated as empty, and the next commit replaces it. Set
// changes the store in memory (Get sees it at once); Commit writes every entry. Thread-safe.
class CredentialStore {
 public:
  explicit CredentialStore(std::filesystem::path file);
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  // The store's file in the data directory.
  static std::filesystem::path DefaultFile(const std::filesystem::path& dataDirectory);

  // False (logged, without the value) for an empty name or a value that is not valid UTF-8.
  bool Set(const std::string& name, const std::string& value);
  std::optional<std::string> Get(const std::string& name) const;
  // Writes pending changes to the file; false (logged, without values) on failure, and the
  // changes stay pending for the next commit.
  bool Commit();
  // Whether a change awaits a commit.
  bool HasPendingChanges() const;

  const std::filesystem::path& File() const { return file_; }

  static CredentialStore* Current();
  static CredentialStore* SetCurrent(CredentialStore* store);

 private:
  void Load();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
  bool pending_ = false;
};

}  // namespace Platform
