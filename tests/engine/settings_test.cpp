/*
 * Checks how settings are layered from a defaults file, an optional override file and environment
 * variables, and how one stored value reads back as text, a number or a bool. The fixture writes a
 * defaults file into a temporary directory; most tests then prepare an override or some variables,
 * call Settings::Load and read the result through the getters. Log capture runs beside the loading
 * tests, because loading has to report names and paths without giving away values. The last tests
 * load the settings file the program ships with instead of the fixture's.
 */
#include "engine/settings.h"

#include "engine/resource_store.h"

#include "tests/support/capture_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

using Engine::Settings;
using TestSupport::CaptureLog;
using TestSupport::ScopedEnvironment;
using TestSupport::TempDirectory;

constexpr const char* kSecret = "pX9-secret-Passphrase";
constexpr const char* kEnvSecret = "env-only-secret-42";

void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Matches part of a message and ignores the log level, so a value buried in a longer sentence is
// found too.
bool AnyLineContains(const CaptureLog& log, std::string_view text) {
  for (const auto& line : log.Lines()) {
    if (line.message.find(text) != std::string::npos) return true;
  }
  return false;
}

class SettingsTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the directory and paths exist by the time
  // the file is written. The port is a JSON number and useSsl a JSON false, which lets tests tell
  // file values from environment strings.
  SettingsTest() {
    WriteText(defaults_, std::string(R"({"serverHost": "default.example", "serverPort": 7350, "useSsl": false,)") +
                             R"("cipherPassphrase": ")" + kSecret + R"(", "storeUrl": "https://store.example"})");
  }

  // Has to stand before the two paths: members are initialised in declaration order and both paths
  // are built from it.
  TempDirectory dir_{"settings"};
  std::filesystem::path defaults_ = dir_ / "defaults.json";
  std::filesystem::path override_ = dir_ / "override.json";
  ScopedEnvironment environment_;
};

TEST_F(SettingsTest, EnvironmentNamesSplitCamelCaseIntoWords) {
  // A new word starts at a capital after a small letter or digit, and at the last capital of a run
  // when a small letter follows, so serverHTTPPort splits into SERVER, HTTP and PORT. A digit
  // stays with the word before it, as in UNIT2, and dots and dashes become underscores.
  const std::pair<const char*, const char*> cases[] = {
      {"cipherPassphrase", "TALLYQUEST_CIPHER_PASSPHRASE"},
      {"serverPort", "TALLYQUEST_SERVER_PORT"},
      {"port", "TALLYQUEST_PORT"},
      {"serverHTTPPort", "TALLYQUEST_SERVER_HTTP_PORT"},
      {"adUnit2Id", "TALLYQUEST_AD_UNIT2_ID"},
      {"URL", "TALLYQUEST_URL"},
      {"store.link-url", "TALLYQUEST_STORE_LINK_URL"},
  };
  for (const auto& [name, variable] : cases) EXPECT_EQ(Settings::EnvironmentName(name), variable) << name;
}

TEST_F(SettingsTest, LaterLayersWinAndTheEnvironmentWinsOverFiles) {
  WriteText(override_, R"({"serverHost": "override.example", "serverPort": 443, "extra": "only here"})");
  // The port now has a value in all three layers: 7350 in the defaults, 443 in the override and
  // 8443 here. Reading back 8443 therefore checks the whole order at once.
  environment_.Set("TALLYQUEST_SERVER_PORT", "8443");
  environment_.Set("TALLYQUEST_CIPHER_PASSPHRASE", kEnvSecret);
  // A variable already set in the shell that runs the tests would win over the files, so those
  // expected to come from a file are cleared first.
  environment_.Unset("TALLYQUEST_SERVER_HOST");
  environment_.Unset("TALLYQUEST_USE_SSL");
  environment_.Unset("TALLYQUEST_STORE_URL");
  environment_.Unset("TALLYQUEST_EXTRA");
  // Made before Load, so that lines logged while loading are captured.
  CaptureLog log;
  const Settings settings = Settings::Load(defaults_, override_);
  EXPECT_EQ(settings.GetString("serverHost"), "override.example");
  EXPECT_EQ(settings.GetInt("serverPort"), 8443);
  EXPECT_EQ(settings.GetString("cipherPassphrase"), kEnvSecret);
  EXPECT_EQ(settings.GetString("storeUrl"), "https://store.example");
  EXPECT_EQ(settings.GetString("extra"), "only here");
  // The default passed in is the opposite of the stored false; a getter that fell back to its
  // default would fail here.
  EXPECT_FALSE(settings.GetBool("useSsl", true));
  EXPECT_FALSE(settings.Has("missing"));
  EXPECT_EQ(settings.GetString("missing", "fallback"), "fallback");
  // The variable's name may be logged, never any value.
  EXPECT_TRUE(log.Contains("TALLYQUEST_CIPHER_PASSPHRASE"));
  EXPECT_FALSE(AnyLineContains(log, kSecret));
  EXPECT_FALSE(AnyLineContains(log, kEnvSecret));
  EXPECT_FALSE(AnyLineContains(log, "8443"));
}

TEST_F(SettingsTest, EnvironmentStringsParseAsTheAskedType) {
  // None: the string does not parse as that type, so the getter gives its default.
  struct Case {
    const char* value;
    std::optional<int> asInt;
    std::optional<double> asDouble;
    std::optional<bool> asBool;
  };
  // A number must use up the whole string, so 12abc and a leading blank both fail. 1 and 0 count
  // as bools as well, but -17 does not. 99999999999 is beyond a 32-bit int, so only the double
  // getter reads it.
  const Case cases[] = {
      {"1", 1, 1.0, true},
      {"0", 0, 0.0, false},
      {"true", std::nullopt, std::nullopt, true},
      {"false", std::nullopt, std::nullopt, false},
      {"2.25", std::nullopt, 2.25, std::nullopt},
      {"-17", -17, -17.0, std::nullopt},
      {"12abc", std::nullopt, std::nullopt, std::nullopt},
      {" 12", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"99999999999", std::nullopt, 99999999999.0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    environment_.Set("TALLYQUEST_SERVER_PORT", c.value);
    const Settings settings = Settings::Load(defaults_, std::nullopt);
    // The text getter returns the string unchanged even when no other getter can parse it.
    EXPECT_EQ(settings.GetString("serverPort"), c.value);
    // No row holds -1 or -1.5, so a default cannot be mistaken for a parsed value.
    EXPECT_EQ(settings.GetInt("serverPort", -1), c.asInt.value_or(-1));
    EXPECT_EQ(settings.GetDouble("serverPort", -1.5), c.asDouble.value_or(-1.5));
    // Both defaults, so a string that does not parse cannot pass by matching one of them.
    EXPECT_EQ(settings.GetBool("serverPort", false), c.asBool.value_or(false));
    EXPECT_EQ(settings.GetBool("serverPort", true), c.asBool.value_or(true));
  }
}

// JSON numbers convert only where nothing is lost: 7350 reads as an int, a double and text, while
// 0.25 read as an int gives the default rather than 0. A list has no scalar form, so both getters
// tried on it fall back.
TEST_F(SettingsTest, JsonValuesReadAsTheirTypes) {
  Settings settings;
  settings.Set("port", 7350);
  settings.Set("ratio", 0.25);
  settings.Set("flag", true);
  settings.Set("list", nlohmann::json::array({1, 2}));
  EXPECT_EQ(settings.GetInt("port"), 7350);
  EXPECT_EQ(settings.GetDouble("port"), 7350.0);
  EXPECT_EQ(settings.GetString("port"), "7350");
  EXPECT_EQ(settings.GetInt("ratio", -1), -1);
  EXPECT_EQ(settings.GetDouble("ratio"), 0.25);
  EXPECT_TRUE(settings.GetBool("flag"));
  EXPECT_EQ(settings.GetString("list", "none"), "none");
  EXPECT_EQ(settings.GetInt("list", -1), -1);
}

TEST_F(SettingsTest, MissingOverrideFileIsSkippedQuietly) {
  CaptureLog log;
  const Settings settings = Settings::Load(defaults_, dir_ / "no-such-file.json");
  EXPECT_EQ(settings.GetString("serverHost"), "default.example");
  EXPECT_EQ(log.CountErrors(), 0);
  // A missing defaults file is tolerated as well and leaves an empty set of values.
  const Settings noDefaults = Settings::Load(dir_ / "no-defaults.json", std::nullopt);
  EXPECT_TRUE(noDefaults.Values().empty());
}

TEST_F(SettingsTest, MalformedFileIsLoggedByPathAndSkipped) {
  const std::string overrideSecret = "override-secret-77";
  // The first two texts are broken JSON, one cut off after the secret and one lacking a comma
  // right behind it, where a parser's error message may quote the nearby text. The last two are
  // valid JSON but not objects, so they must be refused by type.
  const std::string contents[] = {
      R"({"cipherPassphrase": ")" + overrideSecret + R"(", "serverHost": )",
      R"({"cipherPassphrase": ")" + overrideSecret + R"(" "serverHost": "x"})",
      R"([")" + overrideSecret + R"("])",
      "\"" + overrideSecret + "\"",
  };
  for (const std::string& content : contents) {
    SCOPED_TRACE(content);
    WriteText(override_, content);
    // A fresh capture for each text, so an error logged in an earlier round cannot satisfy this
    // one.
    CaptureLog log;
    const Settings settings = Settings::Load(defaults_, override_);
    EXPECT_TRUE(log.Contains(override_.string(), Engine::LogLevel::Error));
    EXPECT_FALSE(AnyLineContains(log, overrideSecret));
    EXPECT_FALSE(AnyLineContains(log, kSecret));
    // A bad file is dropped as a whole: its passphrase stood before the syntax error, yet the one
    // from the defaults remains.
    EXPECT_EQ(settings.GetString("cipherPassphrase"), kSecret);
    EXPECT_EQ(settings.GetString("serverHost"), "default.example");
  }
}

TEST_F(SettingsTest, CurrentIsEmptyUntilInstalled) {
  // SetCurrent returns the pointer installed before, or null for none. The assertion stops the
  // test if something is already installed, since the checks below assume an empty start.
  ASSERT_EQ(Settings::SetCurrent(nullptr), nullptr);
  EXPECT_TRUE(Settings::Current().Values().empty());
  Settings settings;
  settings.Set("serverHost", "h");
  EXPECT_EQ(Settings::SetCurrent(&settings), nullptr);
  EXPECT_EQ(Settings::Current().GetString("serverHost"), "h");
  // The installed object is a local, so it has to be taken out before the test ends; otherwise
  // Current would refer to a destroyed object.
  EXPECT_EQ(Settings::SetCurrent(nullptr), &settings);
  EXPECT_FALSE(Settings::Current().Has("serverHost"));
}

TEST_F(SettingsTest, ShippedDefaultsLetTheEnvironmentSetTheSimulatedServicesSettings) {
  struct Case {
    const char* name;
    const char* variable;
    const char* value;
  };
  const Case cases[] = {
      {"consentOutcome", "TALLYQUEST_CONSENT_OUTCOME", "never"},
      {"offline", "TALLYQUEST_OFFLINE", "true"},
      {"remoteConfigFile", "TALLYQUEST_REMOTE_CONFIG_FILE", "/tmp/remote.json"},
      {"simulatedAdMediationShowMs", "TALLYQUEST_SIMULATED_AD_MEDIATION_SHOW_MS", "250"},
  };
  for (const Case& c : cases) environment_.Set(c.variable, c.value);
  // No override is given, so the environment is the only layer above the shipped file.
  const Settings settings = Settings::Load(Engine::ResourceStore::DefaultRoot() / "settings.json", std::nullopt);
  EXPECT_EQ(settings.GetString("consentOutcome"), "never");
  EXPECT_TRUE(settings.GetBool("offline", false));
  EXPECT_EQ(settings.GetString("remoteConfigFile"), "/tmp/remote.json");
  EXPECT_EQ(settings.GetInt("simulatedAdMediationShowMs", 0), 250);
  // Ties the variable names written out above to the naming rule, so a change to the rule shows up
  // here.
  for (const Case& c : cases) EXPECT_EQ(Settings::EnvironmentName(c.name), c.variable);
}

TEST_F(SettingsTest, ShippedDefaultsAreAJsonObject) {
  CaptureLog log;
  const auto defaults = Engine::ResourceStore::DefaultRoot() / "settings.json";
  const Settings settings = Settings::Load(defaults, std::nullopt);
  EXPECT_EQ(log.CountErrors(), 0);
  // A missing file logs no error and gives no keys, so the error count alone would pass without
  // it. Finding this key shows that the file was really read.
  EXPECT_TRUE(settings.Has("cipherPassphrase"));
}

}  // namespace
