/*
 * Does the part of preference access that does not depend on the value's type: reading the stored
 * text under an enciphered key, and writing a value the caller has already enciphered. Both look
 * for the store first and stop there when none is installed.
 */
#include "game/util/encrypted_prefs_extensions.h"

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace FenraStudio::FenraLibs::Utilities::EncryptedPrefsExtensions {
namespace {

Engine::PrefsStore* StoreOrLog(std::string_view operation) {
  Engine::PrefsStore* store = Engine::PrefsStore::Current();
  if (store == nullptr) Engine::Log::Operation(Engine::LogLevel::Error, operation, "no preference store is installed");
  return store;
}

}  // namespace

std::optional<std::string> EncipheredKey(std::string_view key) {
  // A key text is enciphered as a JSON text value, quotes included.
  return SerializationExtensions::Serialize(std::string(key));
}

namespace Detail {

StoredText Load(std::string_view key) {
  Engine::PrefsStore* store = StoreOrLog("GetFromPrefs");
  if (store == nullptr) return {};
  const auto storeKey = EncipheredKey(key);
  if (!storeKey) {
    Engine::Log::Operation(Engine::LogLevel::Error, "GetFromPrefs", "the key could not be enciphered");
    return {};
  }
  // An empty text still counts as readable, which lets the caller tell an absent entry from a
  // failed lookup.
  return StoredText{true, store->GetString(*storeKey)};
}

bool Store(std::string_view key, const std::optional<std::string>& encipheredValue) {
  Engine::PrefsStore* store = StoreOrLog("SetToPrefs");
  if (store == nullptr) return false;
  // Value and key are both checked before the write, so a failure leaves the store as it was.
  if (!encipheredValue) {
    Engine::Log::Operation(Engine::LogLevel::Error, "SetToPrefs", "the value could not be enciphered");
    return false;
  }
  const auto storeKey = EncipheredKey(key);
  if (!storeKey) {
    Engine::Log::Operation(Engine::LogLevel::Error, "SetToPrefs", "the key could not be enciphered");
    return false;
  }
  store->SetString(*storeKey, *encipheredValue);
  return true;
}

}  // namespace Detail

}  // namespace FenraStudio::FenraLibs::Utilities::EncryptedPrefsExtensions
