/*
 * Chains GZip and Crypto to turn JSON text into its enciphered form and back, each step feeding
 * the next; the first step that gives none ends the chain.
 */
#include "game/util/serialization_helper.h"

#include "game/util/crypto.h"
#include "game/util/gzip.h"

namespace FenraStudio::FenraLibs::Utilities::SerializationHelper {

namespace Detail {

std::optional<std::string> Decode(std::string_view data, bool decrypt, std::string_view operation) {
  if (!decrypt) return std::string(data);
  const auto deciphered = Crypto::Decrypt(data);
  if (!deciphered) return std::nullopt;
  // Stops here so that the error is logged under the caller's operation name and gunzip never gets
  // empty input.
  if (deciphered->empty()) return Fenra::Guard::Fail(operation, "the deciphered text is empty", std::nullopt);
  return GZip::DecompressData(*deciphered);
}

}  // namespace Detail

std::optional<std::string> CompressAndEncryptData(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto compressed = GZip::CompressData(text);
  if (!compressed) return std::nullopt;
  return Crypto::Encrypt(*compressed);
}

}  // namespace FenraStudio::FenraLibs::Utilities::SerializationHelper
