#pragma once

#include "engine/prefs_store.h"
#include "platform/game_server/credential_store.h"
#include "tests/support/temp_directory.h"

#include <filesystem>
#include <memory>

namespace TestSupport {

// The stores the install-tracking library keeps its values in, installed as the current ones for
// a test's lifetime: saved preferences (in memory, or on the disk as prefs.sqlite) and the
// credential store's file (credentials.json), both in a fresh directory.
class TrackingStores {
 public:
  enum class Prefs { InMemory, OnDisk };

  explicit TrackingStores(Prefs prefs = Prefs::InMemory)
      : prefs_(prefs == Prefs::OnDisk ? Engine::PrefsStore::Open(PrefsFile()) : std::make_unique<Engine::PrefsStore>()),
        credentials_(dir_ / "credentials.json"),
        previousPrefs_(Engine::PrefsStore::SetCurrent(prefs_.get())),
        previousCredentials_(Platform::CredentialStore::SetCurrent(&credentials_)) {}
  ~TrackingStores() {
    Platform::CredentialStore::SetCurrent(previousCredentials_);
    Engine::PrefsStore::SetCurrent(previousPrefs_);
  }
  TrackingStores(const TrackingStores&) = delete;
  TrackingStores& operator=(const TrackingStores&) = delete;

  const TempDirectory& Directory() const { return dir_; }
  std::filesystem::path PrefsFile() const { return dir_ / "prefs.sqlite"; }
  Engine::PrefsStore& PrefsStore() { return *prefs_; }
  Platform::CredentialStore& Credentials() { return credentials_; }

 private:
  TempDirectory dir_{"tracking-stores"};
  std::unique_ptr<Engine::PrefsStore> prefs_;
  Platform::CredentialStore credentials_;
  Engine::PrefsStore* previousPrefs_;
  Platform::CredentialStore* previousCredentials_;
};

}  // namespace TestSupport
