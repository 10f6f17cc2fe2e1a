#pragma once

#include "game/util/serialization_extensions.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Saved preferences whose key and value are both held in the enciphered text form, so neither is
// readable in the store. Works on Engine::PrefsStore::Current(), main thread only.
//
// The enciphered key is recomputed on every access (the form is deterministic) and the value is kept
// as a text entry under it. Key texts are given as text or as an enumeration member, whose key text
// is the member's name (the enumeration's ToString, found by argument-dependent lookup).
//
// Failures are values, logged as errors:
//   SetToPrefs gives false when no store is installed or the key or value cannot be enciphered.
//   GetFromPrefs gives none when no store is installed, the key cannot be enciphered, or the stored
//   text cannot be read back (not Base64, does not decipher with this passphrase, not gzip, not JSON
//   of type T). It gives defaultValue when there is no entry or its text is empty, without writing
//   anything. What to do with an unreadable entry is the caller's decision.
namespace FenraStudio::FenraLibs::Utilities::EncryptedPrefsExtensions {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { ToString(e) } -> std::convertible_to<std::string_view>;
};

namespace Detail {
struct StoredText {
  bool readable = false;  // false: no store, or the key could not be enciphered
  std::string text;       // empty: no entry, or an empty one
};
StoredText Load(std::string_view key);
bool Store(std::string_view key, const std::optional<std::string>& encipheredValue);
}  // namespace Detail

// The enciphered form of a key text: the preference key its entry is stored under.
std::optional<std::string> EncipheredKey(std::string_view key);

// Stores the enciphered value under the enciphered key. Does not flush the store.
template <class T>
bool SetToPrefs(const T& value, std::string_view key) {
  return Detail::Store(key, SerializationExtensions::Serialize(value));
}

template <class T, NamedEnum E>
bool SetToPrefs(const T& value, E key) {
  return SetToPrefs(value, std::string_view(ToString(key)));
}

// The deciphered value stored under the enciphered key; defaultValue when there is none or it is
// empty; none when it cannot be read (see above).
template <class T>
std::optional<T> GetFromPrefs(std::string_view key, const T& defaultValue) {
  const Detail::StoredText stored = Detail::Load(key);
  if (!stored.readable) return std::nullopt;
  if (stored.text.empty()) return defaultValue;
  return SerializationExtensions::Deserialize<T>(stored.text);
}

template <class T, NamedEnum E>
std::optional<T> GetFromPrefs(E key, const T& defaultValue) {
  return GetFromPrefs(std::string_view(ToString(key)), defaultValue);
}

}  // namespace FenraStudio::FenraLibs::Utilities::EncryptedPrefsExtensions
