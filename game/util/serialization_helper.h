#pragma once

#include "game/util/guard.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A value to JSON text and back, optionally in the enciphered text form:
//   JSON text -> UTF-8 -> gzip (GZip) -> Base64 -> UTF-8 -> Triple-DES (Crypto) -> Base64.
// The form is deterministic: the same value always gives the same text.
//
// Works for every type nlohmann::ordered_json converts (to_json / from_json found by ADL): the game's
// records, numbers, texts, lists. Reading fills objects in place: members absent from the text keep
// their values, nested records that exist are filled rather than replaced (lists are replaced).
//
// No exception leaves these functions. Failures give none (or false) and log an error of the form
// "<operation>() --> <reason>": an empty text to Deserialize ("dataToDeserialize cannot be null or
// empty!"), text that is not Base64, that does not decipher, that is not gzip, or that is not JSON
// of the requested form, and an unusable passphrase.
namespace FenraStudio::FenraLibs::Utilities::SerializationHelper {

using Json = nlohmann::ordered_json;

namespace Detail {
// The JSON text carried by the data: the data itself, or deciphered and gunzipped when decrypt.
std::optional<std::string> Decode(std::string_view data, bool decrypt, std::string_view operation);
}  // namespace Detail

// Steps 2 to 7 of the form: gzip, Base64, encipher, Base64. None for an empty text.
std::optional<std::string> CompressAndEncryptData(std::string_view text);

// The JSON text of the value (compact; invalid UTF-8 in texts is replaced, never thrown).
template <class T>
std::string SerializeAsJson(const T& value) {
  const Json j = value;
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The JSON text, enciphered when encrypt. None only when enciphering fails.
template <class T>
std::optional<std::string> Serialize(const T& value, bool encrypt) {
  std::string json = SerializeAsJson(value);
  if (!encrypt) return json;
  return CompressAndEncryptData(json);
}

// A missing object serializes to none.
template <class T>
std::optional<std::string> Serialize(const std::shared_ptr<T>& value, bool encrypt) {
  if (!value) return std::nullopt;
  return Serialize(*value, encrypt);
}
template <class T>
std::optional<std::string> Serialize(const std::optional<T>& value, bool encrypt) {
  if (!value) return std::nullopt;
  return Serialize(*value, encrypt);
}

// The value in the text (deciphered first when decrypt). None, with the error logged, when the text
// is empty or does not decode.
template <class T>
std::optional<T> Deserialize(std::string_view dataToDeserialize, bool decrypt) {
  if (dataToDeserialize.empty()) {
    return Fenra::Guard::Fail("Deserialize", "dataToDeserialize cannot be null or empty!", std::nullopt);
  }
  const auto json = Detail::Decode(dataToDeserialize, decrypt, "Deserialize");
  if (!json) return std::nullopt;
  try {
    return Json::parse(*json).template get<T>();
  } catch (const nlohmann::json::exception& e) {
    return Fenra::Guard::Fail("Deserialize", e.what(), std::nullopt);
  }
}

// Fills target in place from the text. An empty text changes nothing and counts as success. False
// (logged) when the text does not decode; target may then be partly filled.
template <class T>
bool DeserializeInto(std::string_view data, T& target, bool decrypt) {
  if (data.empty()) return true;
  const auto json = Detail::Decode(data, decrypt, "DeserializeInto");
  if (!json) return false;
  try {
    Json::parse(*json).get_to(target);
    return true;
  } catch (const nlohmann::json::exception& e) {
    return Fenra::Guard::Fail("DeserializeInto", e.what(), false);
  }
}

// Fills objectToFill in place from the JSON of objectToBeClonned; nothing when the source is null.
template <class T, class S>
bool CloneObject(T& objectToFill, const S* objectToBeClonned) {
  if (objectToBeClonned == nullptr) return true;
  return DeserializeInto(SerializeAsJson(*objectToBeClonned), objectToFill, false);
}

}  // namespace FenraStudio::FenraLibs::Utilities::SerializationHelper
