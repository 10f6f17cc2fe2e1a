/*
 * Turns preference keys into the texts that values are stored under.
 */
#include "tracking/server/prefs_keys.h"

namespace FenraStudio::FenraTrackingSystem::Server {
namespace {

template <class Key>
std::string Number(Key key) {
  return std::to_string(static_cast<std::int32_t>(key));
}

}  // namespace

std::string KeyName(PrefsStringKey key) {
  // These texts locate values already saved, so changing one would leave its old value behind.
  switch (key) {
    case PrefsStringKey::AuthenticationToken:
      return "AuthenticationToken";
    case PrefsStringKey::AuthenticationDeviceId:
      return "AuthenticationDeviceId";
    case PrefsStringKey::AppInstallTrackingControlState:
      return "AppInstallTrackingControlState";
    case PrefsStringKey::InstalledAppsVersion:
      return "InstalledAppsVersion";
    case PrefsStringKey::RecommendedApsVersion:
      return "RecommendedApsVersion";
  }
  // Reached only by a value cast from outside the enumeration: 9 gives "9".
  return Number(key);
}

std::string KeyName(PrefsIntKey key) { return Number(key); }
std::string KeyName(PrefsFloatKey key) { return Number(key); }
std::string KeyName(PrefsBoolKey key) { return Number(key); }

}  // namespace FenraStudio::FenraTrackingSystem::Server
