#pragma once

#include "tracking/server/prefs_keys.h"

#include <string>
#include <string_view>

namespace FenraStudio::FenraTrackingSystem::Server {

// Typed access to the saved preferences of the install-tracking library and its sample, under
// the keys' names (KeyName), in Engine::PrefsStore::Current().
//
// The authentication token is a credential: GetString and SetString of
// PrefsStringKey::AuthenticationToken read and write Platform::CredentialStore::Current()
// (committed at once) instead, and the token never reaches the preferences or the log.
//
// Without a store installed, reads give the default and writes are dropped, each logged.
// A bool is kept as the integer 1 or 0, and read as true when the stored integer is above 0.
class TrackingPrefsHelper {
 public:
  TrackingPrefsHelper() = delete;

  static std::string GetString(PrefsStringKey key, std::string_view defaultValue = "");
  static void SetString(PrefsStringKey key, std::string_view value);

  static int GetInt(PrefsIntKey key, int defaultValue = 0);
  static void SetInt(PrefsIntKey key, int value);
  static float GetFloat(PrefsFloatKey key, float defaultValue = 0.0f);
  static void SetFloat(PrefsFloatKey key, float value);
  static bool GetBool(PrefsBoolKey key, bool defaultValue = false);
  static void SetBool(PrefsBoolKey key, bool value);

  // Writes the saved preferences to the disk.
  static void Save();
};

}  // namespace FenraStudio::FenraTrackingSystem::Server
