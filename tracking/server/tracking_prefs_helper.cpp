/*
 * Routes typed reads and writes to one of two stores. The authentication token goes to the
 * credential store and other keys go to the preference store, with KeyName supplying the text in
 * both. Each call fetches its store anew through Prefs or Credentials, which log a missing one
 * under the caller's operation name. Apart from the token, setters do not flush, so a caller that
 * needs a value on the disk calls Save afterwards.
 */
#include "tracking/server/tracking_prefs_helper.h"

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "platform/game_server/credential_store.h"

namespace FenraStudio::FenraTrackingSystem::Server {
namespace {

using Engine::LogLevel;

// The preference store, or null (logged under the operation).
Engine::PrefsStore* Prefs(std::string_view operation) {
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) Engine::Log::Operation(LogLevel::Error, operation, "no preferences store is installed");
  return prefs;
}

Platform::CredentialStore* Credentials(std::string_view operation) {
  Platform::CredentialStore* store = Platform::CredentialStore::Current();
  if (store == nullptr) Engine::Log::Operation(LogLevel::Error, operation, "no credential store is installed");
  return store;
}

}  // namespace

std::string TrackingPrefsHelper::GetString(PrefsStringKey key, std::string_view defaultValue) {
  // Decided before Prefs is asked, so the token can be read with no preference store installed.
  if (key == PrefsStringKey::AuthenticationToken) {
    const Platform::CredentialStore* store = Credentials("GetString");
    if (store == nullptr) return std::string(defaultValue);
    return store->Get(KeyName(key)).value_or(std::string(defaultValue));
  }
  const Engine::PrefsStore* prefs = Prefs("GetString");
  if (prefs == nullptr) return std::string(defaultValue);
  return prefs->GetString(KeyName(key), defaultValue);
}

void TrackingPrefsHelper::SetString(PrefsStringKey key, std::string_view value) {
  if (key == PrefsStringKey::AuthenticationToken) {
    Platform::CredentialStore* store = Credentials("SetString");
    if (store == nullptr) return;
    // The store logs its own failures, without the value.
    if (store->Set(KeyName(key), std::string(value))) store->Commit();
    // Returns even when the store refused the token; going on would write it to the preferences.
    return;
  }
  if (Engine::PrefsStore* prefs = Prefs("SetString")) prefs->SetString(KeyName(key), value);
}

int TrackingPrefsHelper::GetInt(PrefsIntKey key, int defaultValue) {
  const Engine::PrefsStore* prefs = Prefs("GetInt");
  return prefs != nullptr ? prefs->GetInt(KeyName(key), defaultValue) : defaultValue;
}

void TrackingPrefsHelper::SetInt(PrefsIntKey key, int value) {
  if (Engine::PrefsStore* prefs = Prefs("SetInt")) prefs->SetInt(KeyName(key), value);
}

float TrackingPrefsHelper::GetFloat(PrefsFloatKey key, float defaultValue) {
  const Engine::PrefsStore* prefs = Prefs("GetFloat");
  return prefs != nullptr ? prefs->GetFloat(KeyName(key), defaultValue) : defaultValue;
}

void TrackingPrefsHelper::SetFloat(PrefsFloatKey key, float value) {
  if (Engine::PrefsStore* prefs = Prefs("SetFloat")) prefs->SetFloat(KeyName(key), value);
}

bool TrackingPrefsHelper::GetBool(PrefsBoolKey key, bool defaultValue) {
  const Engine::PrefsStore* prefs = Prefs("GetBool");
  if (prefs == nullptr) return defaultValue;
  // The default travels as an integer too: true is passed as 1, and 1 > 0 reads back as true. A
  // stored 0 or negative number is false.
  return prefs->GetInt(KeyName(key), defaultValue ? 1 : 0) > 0;
}

void TrackingPrefsHelper::SetBool(PrefsBoolKey key, bool value) {
  if (Engine::PrefsStore* prefs = Prefs("SetBool")) prefs->SetInt(KeyName(key), value ? 1 : 0);
}

void TrackingPrefsHelper::Save() {
  // Covers the preferences only; SetString has already committed the token.
  if (Engine::PrefsStore* prefs = Prefs("Save")) prefs->Flush();
}

}  // namespace FenraStudio::FenraTrackingSystem::Server
