/*
 * Compares the passphrase-based cipher with reference values made by openssl, then checks its
 * failures and its handling of raw bytes. Encrypt turns text into Base64 cipher text and Decrypt
 * reverses it; both take the key from the current settings, so each test installs a
 * ScopedPassphrase before calling them. A failure gives an empty optional and one logged error.
 */
#include "game/util/crypto.h"

#include "tests/game/util/cipher_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

namespace {

namespace Crypto = FenraStudio::FenraLibs::Utilities::Crypto;
using GameTests::kTestPassphrase;
using GameTests::ScopedPassphrase;

// Reference values from the command line, with P=TestPassphrase-20chr:
//   H=$(printf '%s' "$P" | openssl md5 -binary | od -An -tx1 | tr -d ' \n')   # ab0574a3f5a23c1e7b064532e6d23868
//   K=${H}${H:0:16}                                                           # K1 K2 K1
//   printf '%s' "$TEXT" | openssl enc -des-ede3 -K $K -nosalt | base64 -w0     # des-ede3 is ECB, PKCS7 padding
struct Vector {
  const char* plain;
  const char* cipher;
};
// The first plain text has 48 characters, exactly six blocks, so its cipher ends in a block of
// pure padding. That block is also the whole cipher of the empty text, which is why both end in
// "emN+r/gdmSE=".
constexpr Vector kVectors[] = {
    {"H4sIAAAAAAAAA1MKSC1KS00ucc4vzStRAgCZMv98DgAAAA==",
     "kWQOd2n+frXawuUenO+DHEXqI7jFWWalz4W+9W2pdkXesFKreUmTKGvPzJOAzwzGemN+r/gdmSE="},
    {"12345678", "1DDITbIjx6B6Y36v+B2ZIQ=="},  // a whole block gets a whole block of padding
    {"", "emN+r/gdmSE="},
    {"Gr\xc3\xbc\xc3\x9f" "e", "LrHqwBt3YAg="},
};

TEST(CryptoTest, MatchesOpenSslTwoKeyTripleDesEcb) {
  ScopedPassphrase passphrase;
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.plain);
    EXPECT_EQ(Crypto::Encrypt(v.plain), v.cipher);
    EXPECT_EQ(Crypto::Decrypt(v.cipher), v.plain);
  }
}

TEST(CryptoTest, AnotherPassphraseGivesAnotherTextAndDoesNotDecipherThisOne) {
  ScopedPassphrase passphrase("AnotherPassphrase-20");
  TestSupport::CaptureLog log;
  EXPECT_NE(Crypto::Encrypt(kVectors[0].plain), kVectors[0].cipher);
  // Compares an optional, so both a refused decryption and a wrong text pass.
  EXPECT_NE(Crypto::Decrypt(kVectors[0].cipher), kVectors[0].plain);
}

TEST(CryptoTest, TextThatDoesNotDecipherIsReportedAsAnError) {
  ScopedPassphrase passphrase;
  // "QUJD" is valid Base64 but decodes to 3 bytes, not a multiple of 8. The damaged row differs
  // from the "12345678" vector in the last bit of its final byte, which garbles the whole padding
  // block. Empty text has no block that could hold padding.
  const std::pair<const char*, const char*> cases[] = {
      {"not Base64", "kWQOd2n+frX!"},
      {"not whole blocks", "QUJD"},
      {"damaged padding", "1DDITbIjx6B6Y36v+B2ZIA=="},
      {"empty", ""},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // Created anew for each row, so that exactly one error can be expected per failure.
    TestSupport::CaptureLog log;
    EXPECT_FALSE(Crypto::Decrypt(text).has_value());
    ASSERT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(log.Errors()[0].rfind("Decrypt() --> ", 0), 0u) << log.Errors()[0];
    EXPECT_FALSE(log.Contains(kTestPassphrase));
  }
}

TEST(CryptoTest, EmptyPassphraseIsAnErrorNotAnEmptyKey) {
  ScopedPassphrase passphrase("");
  TestSupport::CaptureLog log;
  EXPECT_FALSE(Crypto::GetTripleDESCryptoServiceProvider().has_value());
  EXPECT_FALSE(Crypto::Encrypt("text").has_value());
  EXPECT_FALSE(Crypto::Decrypt(kVectors[1].cipher).has_value());
  // One error for each of the three calls above.
  EXPECT_EQ(log.CountErrors(), 3);
  EXPECT_TRUE(log.Contains("cipherPassphrase setting is empty", Engine::LogLevel::Error));
}

TEST(CryptoTest, ProviderCipherRoundTripsBytes) {
  ScopedPassphrase passphrase;
  const auto cipher = Crypto::GetTripleDESCryptoServiceProvider();
  ASSERT_TRUE(cipher.has_value());
  for (std::size_t size : {0u, 1u, 7u, 8u, 9u, 1000u}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> plain(size);
    // 37 is odd, so the pattern runs through all 256 byte values before it repeats, zero included.
    for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 37);
    const auto encrypted = cipher->Encrypt(plain);
    ASSERT_TRUE(encrypted.has_value());
    // Padding always adds 1 to 8 bytes: 7 bytes become 8, 8 become 16 and 1000 become 1008.
    EXPECT_EQ(encrypted->size(), (size / 8 + 1) * 8);
    EXPECT_EQ(cipher->Decrypt(*encrypted), plain);
  }
}

}  // namespace
