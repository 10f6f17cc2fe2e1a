/*
 * Holds the installed consent SDK in an atomic pointer and turns settings text into the debug
 * settings that go with a consent request, falling back to EEA when the geography is not
 * recognised.
 */
#include "platform/consent/consent_sdk.h"

#include "engine/log.h"
#include "engine/settings.h"

#include <atomic>

namespace Platform {
namespace {

// Read from any thread (completions may look the SDK up), installed by the main thread.
std::atomic<ConsentSdk*> g_current{nullptr};

}  // namespace

std::string_view ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

// Matching is exact and case-sensitive: "eea" gives none.
std::optional<ConsentDebugGeography> ParseConsentDebugGeography(std::string_view text) {
  if (text == "disabled") return ConsentDebugGeography::Disabled;
  if (text == "EEA") return ConsentDebugGeography::EEA;
  if (text == "notEEA") return ConsentDebugGeography::NotEEA;
  return std::nullopt;
}

ConsentDebugSettings ConsentDebugSettings::FromSettings(const Engine::Settings& settings) {
  ConsentDebugSettings debug;
  const std::string geography = settings.GetString("consentDebugGeography", "EEA");
  if (const auto parsed = ParseConsentDebugGeography(geography)) {
    debug.debugGeography = *parsed;
  } else {
    Engine::Log::Warning("ConsentSdk: consentDebugGeography '{}' is not one of disabled, EEA, notEEA; EEA is used",
                         geography);
    // Needed because a default-constructed value holds Disabled, not EEA.
    debug.debugGeography = ConsentDebugGeography::EEA;
  }
  std::string device = settings.GetString("consentTestDeviceHashedId", kDefaultTestDeviceHashedId);
  if (!device.empty()) debug.testDeviceHashedIds.push_back(std::move(device));
  return debug;
}

ConsentSdk* ConsentSdk::Current() { return g_current.load(); }

// The swap is one atomic step, so the caller gets exactly the SDK it replaced and can put it back
// later.
ConsentSdk* ConsentSdk::SetCurrent(ConsentSdk* sdk) { return g_current.exchange(sdk); }

}  // namespace Platform
