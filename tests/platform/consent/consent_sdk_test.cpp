/*
 * Builds the consent debug settings from a settings object for each case and compares the
 * geography, the test device list and whether a warning was logged. A key is set only where the
 * case has a value for it, which is how the defaults are reached.
 */
#include "platform/consent/consent_sdk.h"

#include "engine/settings.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::ConsentDebugGeography;
using Platform::ConsentDebugSettings;

TEST(ConsentDebugSettingsTest, GeographyAndTestDeviceComeFromTheSettings) {
  const struct {
    const char* name;
    std::optional<std::string> geography;
    // Where this is nullopt the key stays unset, and the expected list holds the default device
    // id.
    std::optional<std::string> device;
    ConsentDebugGeography expectedGeography;
    std::vector<std::string> expectedDevices;
    // Geography names are matched by exact case: "eea" is not recognised, so it gives the default
    // EEA together with a warning.
    bool warns;
  } cases[] = {
      {"defaults", std::nullopt, std::nullopt, ConsentDebugGeography::EEA, {"2B7C41D09E3A58F6C1B0D7E29A4F3C85"}, false},
      {"notEEA", "notEEA", "ABC123", ConsentDebugGeography::NotEEA, {"ABC123"}, false},
      {"disabled", "disabled", "", ConsentDebugGeography::Disabled, {}, false},
      {"unknown", "eea", std::nullopt, ConsentDebugGeography::EEA, {"2B7C41D09E3A58F6C1B0D7E29A4F3C85"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::CaptureLog log;
    Engine::Settings settings;
    if (c.geography) settings.Set("consentDebugGeography", *c.geography);
    if (c.device) settings.Set("consentTestDeviceHashedId", *c.device);
    const ConsentDebugSettings debug = ConsentDebugSettings::FromSettings(settings);
    EXPECT_EQ(debug.debugGeography, c.expectedGeography);
    EXPECT_EQ(debug.testDeviceHashedIds, c.expectedDevices);
    EXPECT_EQ(log.Contains("consentDebugGeography", Engine::LogLevel::Warning), c.warns);
  }
}

}  // namespace
