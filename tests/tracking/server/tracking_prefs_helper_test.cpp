/*
 * Checks where the static preferences helper puts each kind of value: ordinary strings, bools,
 * ints and floats in the preferences store, the authentication token in the credential store. The
 * helper reaches both through their current instances, which the fixture installs and some tests
 * swap or remove. Most checks write through one side and read through the other, so the stored key
 * names are pinned down as well as the values.
 */
#include "tracking/server/tracking_prefs_helper.h"

#include "engine/prefs_store.h"
#include "platform/game_server/credential_store.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"
#include "tests/tracking/server/tracking_stores.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace FenraStudio::FenraTrackingSystem::Server;

// The references are bound to parts of stores_, so stores_ has to be declared before them.
class TrackingPrefsHelperTest : public ::testing::Test {
 protected:
  TestSupport::CaptureLog log_;
  TestSupport::TrackingStores stores_;
  Engine::PrefsStore& prefs_ = stores_.PrefsStore();
  Platform::CredentialStore& credentials_ = stores_.Credentials();
  const TestSupport::TempDirectory& dir_ = stores_.Directory();
};

// Every string key but the token is saved under its member's name.
TEST_F(TrackingPrefsHelperTest, StringKeysAreSavedUnderTheirMembersNames) {
  struct Case {
    PrefsStringKey key;
    const char* name;
  };
  // The names are the literal keys in the store. A change of spelling would make values already
  // saved under the old key unreachable.
  const Case cases[] = {
      {PrefsStringKey::AuthenticationDeviceId, "AuthenticationDeviceId"},
      {PrefsStringKey::AppInstallTrackingControlState, "AppInstallTrackingControlState"},
      {PrefsStringKey::InstalledAppsVersion, "InstalledAppsVersion"},
      {PrefsStringKey::RecommendedApsVersion, "RecommendedApsVersion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyName(c.key), c.name);
    // Read before the write, this shows that the key starts out empty and that the default is
    // handed back.
    EXPECT_EQ(TrackingPrefsHelper::GetString(c.key, "fallback"), "fallback");
    TrackingPrefsHelper::SetString(c.key, std::string("value of ") + c.name);
    EXPECT_EQ(prefs_.GetString(c.name), std::string("value of ") + c.name);
    EXPECT_EQ(TrackingPrefsHelper::GetString(c.key), std::string("value of ") + c.name);
  }
  // Ordinary strings leave the credential store alone: nothing is waiting to be written and no
  // file has been created.
  EXPECT_FALSE(credentials_.HasPendingChanges());
  EXPECT_FALSE(std::filesystem::exists(credentials_.File()));
}

TEST_F(TrackingPrefsHelperTest, TheTokenGoesToTheCommittedCredentialStoreAndNeverToThePrefs) {
  EXPECT_EQ(KeyName(PrefsStringKey::AuthenticationToken), "AuthenticationToken");
  // A value left in the prefs under the same name is not what the token reads.
  prefs_.SetString("AuthenticationToken", "stale-prefs-value");
  EXPECT_EQ(TrackingPrefsHelper::GetString(PrefsStringKey::AuthenticationToken, "none"), "none");

  // No Save() follows: setting the token must commit it at once, as the checks on pending changes
  // and on the file show.
  TrackingPrefsHelper::SetString(PrefsStringKey::AuthenticationToken, "header.payload.signature");
  EXPECT_EQ(TrackingPrefsHelper::GetString(PrefsStringKey::AuthenticationToken), "header.payload.signature");
  EXPECT_EQ(prefs_.GetString("AuthenticationToken"), "stale-prefs-value");
  EXPECT_FALSE(credentials_.HasPendingChanges());
  // The file is read directly, because the store's own getter could answer from memory.
  std::ifstream file(credentials_.File());
  const nlohmann::json onDisk = nlohmann::json::parse(file, nullptr, false);
  ASSERT_TRUE(onDisk.is_object());
  EXPECT_EQ(onDisk.value("AuthenticationToken", ""), "header.payload.signature");
  // The token must not reach the log in any message either.
  for (const auto& line : log_.Messages()) EXPECT_EQ(line.find("header.payload.signature"), std::string::npos) << line;
}

// A bool is true when the stored integer is above 0.
TEST_F(TrackingPrefsHelperTest, BoolsReadTrueOnlyForStoredIntegersAboveZero) {
  struct Case {
    std::optional<int> stored;  // none: nothing under the key
    bool defaultValue;
    bool expected;
  };
  // Each stored value is paired with the opposite default, so a default that wrongly won would
  // show. Without a stored value the default decides.
  const Case cases[] = {
      {2, false, true}, {1, false, true}, {0, true, false}, {-3, true, false}, {std::nullopt, true, true},
      {std::nullopt, false, false},
  };
  // The key type accepts a bare number, so no named bool key is needed.
  const auto key = static_cast<PrefsBoolKey>(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or(-100));
    // Clears the value of the case before, which the cases without a stored value would otherwise
    // read.
    prefs_.DeleteAll();
    if (c.stored.has_value()) prefs_.SetInt(KeyName(key), *c.stored);
    EXPECT_EQ(TrackingPrefsHelper::GetBool(key, c.defaultValue), c.expected);
  }
}

// The stored key is the bare number with no mark of the type, so the bool, int and float keys here
// use different numbers.
TEST_F(TrackingPrefsHelperTest, TheOtherTypesAreSavedUnderTheKeysNumbersAndBoolsAsOneOrZero) {
  TrackingPrefsHelper::SetBool(static_cast<PrefsBoolKey>(3), true);
  // The default of -1 tells a stored 0 or 1 from a missing entry.
  EXPECT_EQ(prefs_.GetInt("3", -1), 1);
  TrackingPrefsHelper::SetBool(static_cast<PrefsBoolKey>(3), false);
  EXPECT_EQ(prefs_.GetInt("3", -1), 0);

  TrackingPrefsHelper::SetInt(static_cast<PrefsIntKey>(4), 42);
  EXPECT_EQ(prefs_.GetInt("4"), 42);
  EXPECT_EQ(TrackingPrefsHelper::GetInt(static_cast<PrefsIntKey>(4)), 42);
  EXPECT_EQ(TrackingPrefsHelper::GetInt(static_cast<PrefsIntKey>(9), 5), 5);

  TrackingPrefsHelper::SetFloat(static_cast<PrefsFloatKey>(5), 2.5f);
  EXPECT_FLOAT_EQ(prefs_.GetFloat("5"), 2.5f);
  EXPECT_FLOAT_EQ(TrackingPrefsHelper::GetFloat(static_cast<PrefsFloatKey>(5)), 2.5f);
}

TEST_F(TrackingPrefsHelperTest, SaveFlushesThePrefsToTheDisk) {
  const auto file = dir_ / "prefs.sqlite";
  {
    const auto onDisk = Engine::PrefsStore::Open(file);
    Engine::PrefsStore::SetCurrent(onDisk.get());
    TrackingPrefsHelper::SetString(PrefsStringKey::InstalledAppsVersion, "{\"Version\":\"v3\"}");
    // Counted after the write, so that only the commit made by Save() is measured.
    const auto commits = onDisk->CommitCount();
    TrackingPrefsHelper::Save();
    EXPECT_EQ(onDisk->CommitCount(), commits + 1);
    // The current pointer must be moved back before the block ends, because onDisk is destroyed
    // there and the pointer would dangle.
    Engine::PrefsStore::SetCurrent(&prefs_);
  }
  // A newly opened store sees only what reached the file.
  EXPECT_EQ(Engine::PrefsStore::Open(file)->GetString("InstalledAppsVersion"), "{\"Version\":\"v3\"}");
}

TEST_F(TrackingPrefsHelperTest, WithoutStoresReadsGiveTheDefaultAndWritesAreLogged) {
  Engine::PrefsStore::SetCurrent(nullptr);
  Platform::CredentialStore::SetCurrent(nullptr);
  // Each read hands back the default it was given, for prefs strings, the token and bools alike.
  EXPECT_EQ(TrackingPrefsHelper::GetString(PrefsStringKey::AuthenticationDeviceId, "d"), "d");
  EXPECT_EQ(TrackingPrefsHelper::GetString(PrefsStringKey::AuthenticationToken, "t"), "t");
  EXPECT_TRUE(TrackingPrefsHelper::GetBool(static_cast<PrefsBoolKey>(1), true));
  // Both writes must return normally and leave an error naming the absent store. The last check
  // makes sure that the error does not quote the token.
  TrackingPrefsHelper::SetString(PrefsStringKey::AuthenticationToken, "secret-token-value");
  TrackingPrefsHelper::Save();
  EXPECT_TRUE(log_.Contains("SetString() --> no credential store is installed", Engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("Save() --> no preferences store is installed", Engine::LogLevel::Error));
  EXPECT_FALSE(log_.Contains("secret-token-value"));
}

}  // namespace
