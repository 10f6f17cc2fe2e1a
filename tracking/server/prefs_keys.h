#pragma once

#include <cstdint>
#include <string>

namespace FenraStudio::FenraTrackingSystem::Server {

// The saved-preference keys of the install-tracking library and its sample. A key's text is its
// member's name, so the numbers may change without moving saved values.
enum class PrefsStringKey : std::int32_t {
  // The session's authentication token: kept in the credential store under this name, never in
  // the saved preferences.
  AuthenticationToken = 0,
  // The device id of the guest login.
  AuthenticationDeviceId = 1,
  // The sample's install-reward state, as JSON.
  AppInstallTrackingControlState = 2,
  // The sample's installed-apps version, as JSON.
  InstalledAppsVersion = 3,
  // Nothing reads or writes it.
  RecommendedApsVersion = 4,
};

// No key of these kinds is defined yet; their accessors exist for the sample's later keys.
enum class PrefsIntKey : std::int32_t {};
enum class PrefsFloatKey : std::int32_t {};
enum class PrefsBoolKey : std::int32_t {};

// A key's text: the member's name. A value that names no member is written as its number, as the
// enumeration's own text would read.
std::string KeyName(PrefsStringKey key);
std::string KeyName(PrefsIntKey key);
std::string KeyName(PrefsFloatKey key);
std::string KeyName(PrefsBoolKey key);

}  // namespace FenraStudio::FenraTrackingSystem::Server
