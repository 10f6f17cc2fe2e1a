/*
 * Turns text into Base64 ciphertext and back. The free functions build a cipher from the
 * passphrase setting on each call, and both directions of that cipher share one routine, Run,
 * steered by a flag. Encrypting goes from text bytes through the cipher to Base64; decrypting
 * decodes the Base64 first, so malformed text is turned away before a key is derived. A failure is
 * logged where it is found and passed up as none.
 */
#include "game/util/crypto.h"

#include "engine/settings.h"
#include "game/util/base64.h"
#include "game/util/guard.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace FenraStudio::FenraLibs::Utilities::Crypto {
namespace {

constexpr std::string_view kPassphraseSetting = "cipherPassphrase";

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// Reports the oldest queued error and empties the rest of the thread's queue, so a later failure
// is not explained by a stale entry.
std::string OpenSslError() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "unknown OpenSSL error";
  char buffer[256];
  ERR_error_string_n(code, buffer, sizeof buffer);
  return buffer;
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

TripleDesCipher::~TripleDesCipher() { OPENSSL_cleanse(key_.data(), key_.size()); }

// The key is an array, so moving it copies the bytes; wiping the source leaves the new object as
// the one holder.
TripleDesCipher::TripleDesCipher(TripleDesCipher&& other) noexcept : key_(other.key_) {
  OPENSSL_cleanse(other.key_.data(), other.key_.size());
}

std::optional<std::vector<std::uint8_t>> TripleDesCipher::Encrypt(std::span<const std::uint8_t> plain) const {
  return Run(true, plain);
}

std::optional<std::vector<std::uint8_t>> TripleDesCipher::Decrypt(std::span<const std::uint8_t> cipher) const {
  return Run(false, cipher);
}

std::optional<std::vector<std::uint8_t>> TripleDesCipher::Run(bool encrypt, std::span<const std::uint8_t> input) const {
  const ContextPtr ctx(EVP_CIPHER_CTX_new());
  // ECB uses no initialisation vector, hence the null argument.
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr, key_.data(), nullptr, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 1) != 1) {
    return Fenra::Guard::Fail(encrypt ? "Encrypt" : "Decrypt", OpenSslError(), std::nullopt);
  }
  // OpenSSL takes lengths as int; holding back 16 keeps the output size within that range as well.
  if (input.size() > static_cast<std::size_t>(INT32_MAX) - 16) {
    return Fenra::Guard::Fail(encrypt ? "Encrypt" : "Decrypt", "input too large", std::nullopt);
  }
  // Padding adds 1 to 8 bytes, so 5 bytes become 8 and 8 become 16; 16 spare bytes cover both
  // directions.
  std::vector<std::uint8_t> out(input.size() + 16);
  int written = 0;
  int finalWritten = 0;
  // Update may hold back the last block, so Final has to write directly after what Update
  // produced. When decrypting, Final is also where a partial block or bad padding shows up.
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1) {
    Fenra::Guard::Fail(encrypt ? "Encrypt" : "Decrypt",
               encrypt ? OpenSslError() : "the data does not decipher with this key (bad length or padding)");
    ERR_clear_error();
    // A failed decryption may already have written plain blocks here, so they are wiped before the
    // memory is released.
    OPENSSL_cleanse(out.data(), out.size());
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written + finalWritten));
  return out;
}

std::optional<TripleDesCipher> GetTripleDESCryptoServiceProvider() {
  const std::string passphrase = Engine::Settings::Current().GetString(kPassphraseSetting);
  if (passphrase.empty()) {
    return Fenra::Guard::Fail("GetTripleDESCryptoServiceProvider", "the cipherPassphrase setting is empty",
                              std::nullopt);
  }
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestSize = 0;
  const bool hashed = EVP_Digest(passphrase.data(), passphrase.size(), digest.data(), &digestSize, EVP_md5(), nullptr) == 1;
  // The key layout below reads exactly 16 digest bytes.
  if (!hashed || digestSize != 16) {
    return Fenra::Guard::Fail("GetTripleDESCryptoServiceProvider",
                              hashed ? "unexpected MD5 digest size" : OpenSslError(), std::nullopt);
  }
  // Two-key Triple-DES: K1 = digest[0..8), K2 = digest[8..16), K3 = K1.
  std::array<std::uint8_t, 24> key{};
  std::copy_n(digest.begin(), 16, key.begin());
  std::copy_n(digest.begin(), 8, key.begin() + 16);
  // OPENSSL_cleanse is used because a plain fill of a dying buffer may be optimised away.
  OPENSSL_cleanse(digest.data(), digest.size());
  TripleDesCipher cipher(key);
  OPENSSL_cleanse(key.data(), key.size());
  // The cipher is moved into the optional, which wipes this local's key.
  return cipher;
}

std::optional<std::string> Encrypt(std::string_view text) {
  const auto cipher = GetTripleDESCryptoServiceProvider();
  if (!cipher) return std::nullopt;
  const auto encrypted = cipher->Encrypt(BytesOf(text));
  if (!encrypted) return std::nullopt;
  return Base64::Encode(*encrypted);
}

std::optional<std::string> Decrypt(std::string_view text) {
  const auto bytes = Base64::Decode(text);
  if (!bytes) return Fenra::Guard::Fail("Decrypt", "the text is not valid Base64", std::nullopt);
  const auto cipher = GetTripleDESCryptoServiceProvider();
  if (!cipher) return std::nullopt;
  auto plain = cipher->Decrypt(*bytes);
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

}  // namespace FenraStudio::FenraLibs::Utilities::Crypto
