/*
 * Tests storing typed values in the preference store with both key and value enciphered.
 * SetToPrefs serializes and enciphers the value and files it under EncipheredKey; GetFromPrefs
 * computes the same key again, so enciphering must be repeatable for an entry to be found. A
 * missing entry yields the caller's default, while an unreadable one yields an empty optional and
 * an error. Both calls depend on the current passphrase and the current store, which the fixture
 * installs.
 */
#include "game/util/encrypted_prefs_extensions.h"

#include "engine/prefs_store.h"
#include "game/data/classes.h"
#include "game/data/enums.h"
#include "tests/game/util/cipher_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

namespace {

namespace Prefs = FenraStudio::FenraLibs::Utilities::EncryptedPrefsExtensions;
using GameTests::ScopedPassphrase;

// See serialization_helper_test.cpp for how these were made with gzip, base64 and openssl.
constexpr const char* kPerfectCountKey =
    "kWQOd2n+frXawuUenO+DHEXqI7jFWWalz4W+9W2pdkXesFKreUmTKGvPzJOAzwzGemN+r/gdmSE=";
// Starts with the same characters as the key above: both gzip texts begin alike, and ECB turns
// equal blocks into equal cipher blocks.
constexpr const char* kFive = "kWQOd2n+frUB4f1vPtrz4WWNNo7oi5eHyPMGR3hi7+k=";

class EncryptedPrefsExtensionsTest : public ::testing::Test {
 protected:
  // The previous store is kept and put back by the destructor, so that no test leaves a pointer to
  // its own store behind.
  EncryptedPrefsExtensionsTest() { previous_ = Engine::PrefsStore::SetCurrent(&store_); }
  ~EncryptedPrefsExtensionsTest() override { Engine::PrefsStore::SetCurrent(previous_); }

  ScopedPassphrase passphrase_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previous_ = nullptr;
};

TEST_F(EncryptedPrefsExtensionsTest, StoresTheEncipheredValueUnderTheEncipheredKey) {
  ASSERT_TRUE(Prefs::SetToPrefs(5, "PerfectCount"));

  EXPECT_EQ(Prefs::EncipheredKey("PerfectCount"), kPerfectCountKey);
  EXPECT_EQ(store_.GetString(kPerfectCountKey), kFive);
  // The readable key must not appear in the store.
  EXPECT_FALSE(store_.HasKey("PerfectCount"));
  EXPECT_EQ(Prefs::GetFromPrefs("PerfectCount", 0), 5);
}

TEST_F(EncryptedPrefsExtensionsTest, ValuesOfEveryKindReadBack) {
  ASSERT_TRUE(Prefs::SetToPrefs(std::string("text value"), "Text"));
  ASSERT_TRUE(Prefs::SetToPrefs(Fenra::Classes::WalletItem{ItemType::Ticket, 5, 1, 5}, "Item"));
  ASSERT_TRUE(Prefs::SetToPrefs(-12, "Number"));
  ASSERT_TRUE(Prefs::SetToPrefs(40, "Number"));  // replaces

  EXPECT_EQ(Prefs::GetFromPrefs("Text", std::string()), "text value");
  EXPECT_EQ(Prefs::GetFromPrefs("Number", 0), 40);
  // An empty WalletItem is the default, so a lost entry would show up in the JSON comparison
  // below.
  const auto item = Prefs::GetFromPrefs("Item", Fenra::Classes::WalletItem{});
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(Fenra::Classes::ToJsonText(*item), R"({"type":8,"value":5,"cacheValue":1,"max":5})");
}

TEST_F(EncryptedPrefsExtensionsTest, EnumerationKeysUseTheMemberName) {
  ASSERT_TRUE(Prefs::SetToPrefs(3, ItemType::PerfectAnswer));
  // Reading by plain text finds the entry written with the enumerator. Stored entries therefore
  // depend on the member's name: renaming it would orphan them.
  EXPECT_EQ(Prefs::GetFromPrefs("PerfectAnswer", 0), 3);
  EXPECT_EQ(Prefs::GetFromPrefs(ItemType::PerfectAnswer, 0), 3);
  EXPECT_EQ(Prefs::GetFromPrefs(ItemType::Coin, 8), 8);
}

TEST_F(EncryptedPrefsExtensionsTest, MissingOrEmptyEntryGivesTheDefaultWithoutWriting) {
  EXPECT_EQ(Prefs::GetFromPrefs("PerfectCount", 17), 17);
  EXPECT_FALSE(store_.HasKey(kPerfectCountKey));
  EXPECT_FALSE(store_.HasKey("PerfectCount"));

  // An entry that exists but holds empty text counts as missing, not as unreadable.
  store_.SetString(kPerfectCountKey, "");
  EXPECT_EQ(Prefs::GetFromPrefs("PerfectCount", 17), 17);
}

TEST_F(EncryptedPrefsExtensionsTest, PlainEntryUnderTheKeyTextIsNotSeen) {
  store_.SetInt("PerfectCount", 7);
  // The key as quoted JSON text, before compression and enciphering, holding a valid value. It
  // must be ignored as well.
  store_.SetString("\"PerfectCount\"", kFive);
  EXPECT_EQ(Prefs::GetFromPrefs("PerfectCount", 0), 0);
}

TEST_F(EncryptedPrefsExtensionsTest, UnreadableEntryIsReportedAsNone) {
  std::string otherPassphraseValue;
  {
    // Limited to this block, so that the fixture's passphrase is current again when the entry is
    // read.
    ScopedPassphrase other("AnotherPassphrase-20");
    otherPassphraseValue = *FenraStudio::FenraLibs::Utilities::SerializationExtensions::Serialize(5);
  }
  // Each row fails at a later stage: decoding the Base64, deciphering with the right key, and
  // reading the deciphered text as an int.
  const std::pair<const char*, std::string> cases[] = {
      {"not Base64", "garbage!"},
      {"another passphrase", otherPassphraseValue},
      {"another type", *FenraStudio::FenraLibs::Utilities::SerializationExtensions::Serialize(std::string("x"))},
  };
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    store_.SetString(kPerfectCountKey, stored);
    TestSupport::CaptureLog log;
    // Not the default 0: the caller can tell a damaged entry from a missing one.
    EXPECT_FALSE(Prefs::GetFromPrefs("PerfectCount", 0).has_value());
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(store_.GetString(kPerfectCountKey), stored);  // left for the caller to decide
  }
}

TEST_F(EncryptedPrefsExtensionsTest, WithoutAPassphraseNothingIsStoredOrRead) {
  // Takes the place of the fixture's passphrase until the test ends, then restores it.
  ScopedPassphrase empty("");
  TestSupport::CaptureLog log;
  EXPECT_FALSE(Prefs::SetToPrefs(5, "PerfectCount"));
  EXPECT_FALSE(Prefs::GetFromPrefs("PerfectCount", 0).has_value());
  // A lower bound, because one call may report more than one error here.
  EXPECT_GE(log.CountErrors(), 2);
}

TEST_F(EncryptedPrefsExtensionsTest, WithoutAStoreNothingIsStoredOrRead) {
  Engine::PrefsStore::SetCurrent(nullptr);  // the fixture restores the previous store
  TestSupport::CaptureLog log;
  EXPECT_FALSE(Prefs::SetToPrefs(5, "PerfectCount"));
  EXPECT_FALSE(Prefs::GetFromPrefs("PerfectCount", 0).has_value());
  EXPECT_EQ(log.CountErrors(), 2);
  EXPECT_TRUE(log.Contains("no preference store is installed", Engine::LogLevel::Error));
}

}  // namespace
