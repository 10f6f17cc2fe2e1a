/*
 * Holds named text values in a map in memory and mirrors them to one JSON file. The constructor
 * fills the map from the file, Set changes the map and raises a pending flag, and Commit writes
 * the whole map out and lowers the flag once the write succeeds. Nothing commits on destruction,
 * so a change left pending is lost with the object.
 */
#include "platform/game_server/credential_store.h"

#include "engine/data_directory.h"
#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <utility>

namespace Platform {
namespace {

constexpr const char* kFileName = "credentials.json";

std::atomic<CredentialStore*> current{nullptr};

// Whether the text can be written as a JSON string (valid UTF-8), without throwing.
bool IsJsonText(const std::string& text) {
  // It is dump that throws on invalid UTF-8; building the json value from the string does not
  // check it.
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

CredentialStore::CredentialStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

std::filesystem::path CredentialStore::DefaultFile(const std::filesystem::path& dataDirectory) {
  return dataDirectory / kFileName;
}

void CredentialStore::Load() {
  // No lock is taken: the constructor runs this before another thread can hold the store.
  const auto text = Engine::ReadFile(file_);
  if (!text.has_value()) return;  // no file yet (or unreadable, logged by ReadFile)
  const auto document = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_object()) {
    Engine::Log::Warning("CredentialStore: {} is not a JSON object; starting empty", file_.string());
    return;
  }
  for (const auto& [name, value] : document.items()) {
    // A skipped entry never enters the map, so the next commit that writes drops it from the file.
    if (value.is_string()) {
      values_.emplace(name, value.get<std::string>());
    } else {
      Engine::Log::Warning("CredentialStore: entry {} in {} is not text; ignored", name, file_.string());
    }
  }
}

bool CredentialStore::Set(const std::string& name, const std::string& value) {
  if (name.empty()) {
    Engine::Log::Error("CredentialStore: an entry needs a name");
    return false;
  }
  if (!IsJsonText(name) || !IsJsonText(value)) {
    Engine::Log::Error("CredentialStore: entry {} is not valid UTF-8; not stored", IsJsonText(name) ? name : "?");
    return false;
  }
  std::lock_guard lock(mutex_);
  auto [it, inserted] = values_.try_emplace(name, value);
  if (!inserted) {
    // An equal value leaves the flag as it was: setting "a" to "1", committing, then setting "1"
    // again causes no second write.
    if (it->second == value) return true;
    it->second = value;
  }
  pending_ = true;
  return true;
}

std::optional<std::string> CredentialStore::Get(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

bool CredentialStore::HasPendingChanges() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

bool CredentialStore::Commit() {
  // Held through the file write, so a Set from another thread waits and cannot have its flag
  // cleared unwritten.
  std::lock_guard lock(mutex_);
  if (!pending_) return true;
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [name, value] : values_) document[name] = value;
  // Every entry passed the UTF-8 check in Set (or came from a parsed file), so this does not throw.
  const std::string text = document.dump(2);
  const std::filesystem::path parent = file_.parent_path();
  // A bare file name has an empty parent, so there is no directory to make.
  if (!parent.empty() && !Engine::EnsureDirectory(parent)) {
    Engine::Log::Error("CredentialStore: cannot commit to {}", file_.string());
    return false;
  }
  if (!Engine::WritePrivateFile(file_, text)) {
    Engine::Log::Error("CredentialStore: cannot commit to {}", file_.string());
    return false;
  }
  pending_ = false;
  return true;
}

CredentialStore* CredentialStore::Current() { return current.load(); }

CredentialStore* CredentialStore::SetCurrent(CredentialStore* store) { return current.exchange(store); }

}  // namespace Platform
