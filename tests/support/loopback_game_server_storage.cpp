// Storage objects of the loopback game server.

#include "tests/support/loopback_game_server.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

namespace TestSupport {

namespace {

using Json = nlohmann::ordered_json;

// Unlike the payloads of the race procedures, empty text is not an object here, so an empty body
// or value is refused.
std::optional<Json> ParseObject(const std::string& text) {
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

// Versions are the MD5 of the value, in hexadecimal, as the real server makes them.
std::string VersionOf(const std::string& value) {
  unsigned char digest[EVP_MAX_MD_SIZE] = {};
  unsigned int length = 0;
  // A failed digest gives an empty version. Otherwise the version depends on the value alone, so
  // writing the same value again leaves it unchanged.
  if (EVP_Digest(value.data(), value.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of each byte comes first: 0x3A becomes "3a". The 16 bytes of an MD5 give 32
    // characters.
    text.push_back(hex[digest[i] >> 4]);
    text.push_back(hex[digest[i] & 0x0F]);
  }
  return text;
}

// A missing field and one of another type both read as empty, so callers treat empty as "not
// given".
std::string Text(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// An integer field with a default; none when present but not an integer in [low, high].
std::optional<int> Permission(const Json& object, const char* name, int low, int high) {
  const auto found = object.find(name);
  // Absent and null both mean 1: for reading, the owner only; for writing, that the object may be
  // overwritten.
  if (found == object.end() || found->is_null()) return 1;
  if (!found->is_number_integer()) return std::nullopt;
  const int value = found->get<int>();
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

// Works in two passes. The first turns each object into a pending write and returns at the first
// problem; the second stores them all and builds the acks in request order. Nothing in the second
// pass can refuse a write.
LoopbackGameServer::Answer LoopbackGameServer::WriteStorage(const Caller& caller, const LoggedRequest& request) {
  const std::optional<Json> body = ParseObject(request.body);
  if (!body) return Error(3, "Invalid request body");
  const auto objects = body->find("objects");
  if (objects == body->end() || !objects->is_array() || objects->empty()) {
    return Error(3, "No objects were received.");
  }

  // Every object is checked before any is written: a write is all or nothing.
  std::vector<StoredObject> writes;
  for (const auto& object : *objects) {
    if (!object.is_object()) return Error(3, "Invalid request body");
    StoredObject write;
    write.collection = Text(object, "collection");
    write.key = Text(object, "key");
    // The owner is the caller; a user id in the request is not read, so clients cannot write for
    // someone else or for the system user.
    write.userId = caller.userId;
    if (write.collection.empty() || write.key.empty()) {
      return Error(3, "Invalid collection or key value supplied. They must be set.");
    }
    write.value = Text(object, "value");
    // The value is text that must itself hold a JSON object: "{}" passes, "[]" does not. The text
    // is stored as received, not as parsed.
    if (!ParseObject(write.value)) return Error(3, "Value must be a JSON object.");
    const std::optional<int> read = Permission(object, "permission_read", 0, 2);
    if (!read) return Error(3, "Invalid read permission supplied. It must be either 0, 1 or 2.");
    const std::optional<int> writePermission = Permission(object, "permission_write", 0, 1);
    if (!writePermission) return Error(3, "Invalid write permission supplied. It must be either 0 or 1.");
    write.permissionRead = *read;
    write.permissionWrite = *writePermission;
    write.version = Text(object, "version");  // the condition until checked, then the new version

    // Nothing has been stored yet, so each object is checked against the state before the request.
    const auto existing = storage_.find({write.collection, write.key, write.userId});
    const bool exists = existing != storage_.end();
    // An object with write permission 0 is closed to its owner too. Only PutStorageObject can
    // still replace it.
    if (exists && existing->second.permissionWrite == 0) return Error(3, "Storage write rejected - permission denied.");
    // An empty version sets no condition, "*" demands that the object does not exist yet, and any
    // other text must equal the stored version. With "ab12" stored, "ab12" passes and "ff00" is
    // refused, as is either of them when there is no object.
    if ((write.version == "*" && exists) ||
        (!write.version.empty() && write.version != "*" && (!exists || existing->second.version != write.version))) {
      return Error(3, "Storage write rejected - version check failed.");
    }
    writes.push_back(std::move(write));
  }

  Json acks = Json::array();
  for (auto& write : writes) {
    const StorageKey key{write.collection, write.key, write.userId};
    const auto existing = storage_.find(key);
    // Overwriting keeps the original creation time, so the old object has to be looked up before
    // it is replaced.
    write.createTime = existing == storage_.end() ? now_ : existing->second.createTime;
    write.updateTime = now_;
    // From here the field holds the version of the new value and no longer the client's condition.
    write.version = VersionOf(write.value);
    Json ack = Json::object();
    ack["collection"] = write.collection;
    ack["key"] = write.key;
    ack["version"] = write.version;
    ack["user_id"] = write.userId;
    ack["create_time"] = FormatTime(write.createTime);
    ack["update_time"] = FormatTime(write.updateTime);
    acks.push_back(std::move(ack));
    // Comes last because it empties the write, which the ack above still reads.
    storage_[key] = std::move(write);
  }
  Json answer = Json::object();
  answer["acks"] = std::move(acks);
  return {200, answer.dump(), false};
}

// Returns the objects that exist and that the caller may read. The others are left out without an
// error, so the answer can be shorter than the list of ids, and clients must match by collection,
// key and user. A malformed id, however, fails the whole request.
LoopbackGameServer::Answer LoopbackGameServer::ReadStorage(const Caller& caller, const LoggedRequest& request) const {
  const std::optional<Json> body = ParseObject(request.body);
  if (!body) return Error(3, "Invalid request body");
  Json objects = Json::array();
  const auto ids = body->find("object_ids");
  if (ids != body->end() && !ids->is_null()) {
    if (!ids->is_array()) return Error(3, "Invalid request body");
    for (const auto& id : *ids) {
      if (!id.is_object()) return Error(3, "Invalid request body");
      const std::string collection = Text(id, "collection");
      const std::string key = Text(id, "key");
      if (collection.empty() || key.empty()) {
        return Error(3, "Invalid collection or key value supplied. They must be set.");
      }
      std::string userId = Text(id, "user_id");
      // Without a user id the system user's object is meant, not the caller's own.
      if (userId.empty()) userId = SystemUserId;
      const auto found = storage_.find({collection, key, userId});
      if (found == storage_.end()) continue;
      const StoredObject& object = found->second;
      // Permission 2 lets everyone read, 1 only the owner, and 0 nobody, not even the owner. An
      // unreadable object is skipped just like a missing one, so the caller cannot tell the two
      // apart.
      const bool readable = object.permissionRead == 2 || (object.userId == caller.userId && object.permissionRead >= 1);
      if (!readable) continue;
      Json json = Json::object();
      json["collection"] = object.collection;
      json["key"] = object.key;
      json["user_id"] = object.userId;
      json["value"] = object.value;
      json["version"] = object.version;
      if (object.permissionRead != 0) json["permission_read"] = object.permissionRead;
      // A write permission of 0 is sent as an absent field, so readers must take absence as 0.
      if (object.permissionWrite != 0) json["permission_write"] = object.permissionWrite;
      json["create_time"] = FormatTime(object.createTime);
      json["update_time"] = FormatTime(object.updateTime);
      objects.push_back(std::move(json));
    }
  }
  Json answer = Json::object();
  // With nothing to return, the answer is a bare "{}" without an "objects" field.
  if (!objects.empty()) answer["objects"] = std::move(objects);
  return {200, answer.dump(), false};
}

// ---- Test helpers ----

std::optional<LoopbackGameServer::StoredObject> LoopbackGameServer::StorageObjectOf(const std::string& collection,
                                                                                   const std::string& key,
                                                                                   const std::string& userId) const {
  std::lock_guard lock(mutex_);
  // Looks past the read permissions, so tests can see objects that no client could read. An empty
  // user id means the system user.
  const auto found = storage_.find({collection, key, userId.empty() ? std::string(SystemUserId) : userId});
  if (found == storage_.end()) return std::nullopt;
  return found->second;
}

// Stores the object without any permission or version check, replacing what was there. Empty or
// zero fields are filled in; a version that is given is kept even when it is not the hash of the
// value.
void LoopbackGameServer::PutStorageObject(StoredObject object) {
  std::lock_guard lock(mutex_);
  if (object.userId.empty()) object.userId = SystemUserId;
  if (object.version.empty()) object.version = VersionOf(object.value);
  if (object.createTime == 0) object.createTime = now_;
  if (object.updateTime == 0) object.updateTime = now_;
  // The key is copied out first, since the object is moved from in the next statement.
  StorageKey key{object.collection, object.key, object.userId};
  storage_[std::move(key)] = std::move(object);
}

}  // namespace TestSupport
