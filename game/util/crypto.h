#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text cipher: Triple-DES, ECB, PKCS7 padding, with the two-key Triple-DES key taken from the
// MD5 digest of the "cipherPassphrase" setting (key parts 1 and 3 the digest's first half, part 2
// its second half). Ciphertext travels as standard Base64 text.
//
// No exception leaves these functions: failures (no passphrase, text that is not Base64, bad
// padding, an OpenSSL error) give none and log an error. The passphrase itself is never logged.
// Every call builds and releases its own cipher, so they may run on any thread.
namespace FenraStudio::FenraLibs::Utilities::Crypto {

// One configured cipher: a Triple-DES key, ECB, PKCS7. Each operation uses an OpenSSL context of
// its own, released whether or not it succeeds; the key is wiped when the cipher is destroyed.
class TripleDesCipher {
 public:
  explicit TripleDesCipher(const std::array<std::uint8_t, 24>& key) : key_(key) {}
  ~TripleDesCipher();
  TripleDesCipher(const TripleDesCipher&) = delete;
  TripleDesCipher& operator=(const TripleDesCipher&) = delete;
  TripleDesCipher(TripleDesCipher&& other) noexcept;
  TripleDesCipher& operator=(TripleDesCipher&&) = delete;

  std::optional<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> plain) const;
  // None when the bytes are not whole blocks or their padding is damaged (a wrong key, mostly).
  std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> cipher) const;

 private:
  std::optional<std::vector<std::uint8_t>> Run(bool encrypt, std::span<const std::uint8_t> input) const;

  std::array<std::uint8_t, 24> key_{};
};

// A cipher for the configured passphrase; none (and an error log) when the setting is empty or
// OpenSSL cannot provide the algorithms.
std::optional<TripleDesCipher> GetTripleDESCryptoServiceProvider();

// The UTF-8 bytes of the text, enciphered, as Base64.
std::optional<std::string> Encrypt(std::string_view text);
// The reverse of Encrypt.
std::optional<std::string> Decrypt(std::string_view text);

}  // namespace FenraStudio::FenraLibs::Utilities::Crypto
