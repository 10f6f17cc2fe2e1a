// Device login, session refresh, tokens and the account calls of the loopback game server.

#include "tests/support/loopback_game_server.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <nlohmann/json.hpp>

namespace TestSupport {

namespace {

using Json = nlohmann::ordered_json;

// With exceptions turned off the parser hands back a discarded value for malformed text, so bad
// input becomes nullopt instead of a throw. Valid JSON that is not an object, such as [1] or "a",
// is refused too, and callers can use find on the result without checking its type.
std::optional<Json> ParseObject(const std::string& text) {
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

// Device ids and user names: printable bytes only, no spaces or control characters.
bool Printable(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The cast comes first because char may be signed: byte 0xC3 would otherwise be negative and
    // count as a control character. Bytes from 0x80 up pass, so this check alone does not prove
    // valid UTF-8.
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// Serialising is the check: dump throws type_error when a string is not valid UTF-8. A name that
// passes here can later go into answers and tokens without dump throwing there.
bool Utf8(const std::string& text) {
  try {
    static_cast<void>(Json(text).dump());
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// The limit of 128 counts bytes, not characters. The UTF-8 check matters for names from the query
// string, which have not been through the JSON parser.
bool ValidUsername(const std::string& name) {
  return !name.empty() && name.size() <= 128 && Printable(name) && Utf8(name);
}

std::string HmacSha256(const std::string& key, const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE] = {};
  unsigned int length = 0;
  const unsigned char* result =
      HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), static_cast<const unsigned char*>(static_cast<const void*>(data.data())),
           data.size(), digest, &length);
  // An empty string marks a failed HMAC. VerifyToken tests for it, since an empty digest must not
  // count as a signature to compare with.
  if (result == nullptr) return {};
  return std::string(static_cast<const char*>(static_cast<const void*>(digest)), length);
}

// A claim that is missing or of another type gives the same nullopt, so callers need only one
// test. A fractional number such as 1.5 is not an integer here.
std::optional<std::int64_t> IntegerClaim(const Json& payload, const char* name) {
  const auto found = payload.find(name);
  if (found == payload.end() || !found->is_number_integer()) return std::nullopt;
  return found->get<std::int64_t>();
}

std::optional<std::string> TextClaim(const Json& payload, const char* name) {
  const auto found = payload.find(name);
  if (found == payload.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

// ---- Authorisation ----

bool LoopbackGameServer::BasicOk(const LoggedRequest& request) const {
  const std::string header = request.Header("Authorization");
  static const std::string scheme = "Basic ";
  // The scheme is matched exactly, including its case and the one space after it. A missing or
  // shorter header simply compares unequal.
  if (header.compare(0, scheme.size(), scheme) != 0) return false;
  const std::optional<std::string> decoded = Base64Decode(std::string_view(header).substr(scheme.size()), false);
  if (!decoded) return false;
  // The server key is the user name; the password is not looked at.
  const std::size_t colon = decoded->find(':');
  // Without a colon the whole decoded text is taken as the name, so both "key" and "key:" match a
  // server key of "key".
  const std::string name = colon == std::string::npos ? *decoded : decoded->substr(0, colon);
  // The sizes must be equal before CRYPTO_memcmp runs, because it reads the same number of bytes
  // from both sides. Its running time does not depend on where the bytes differ.
  return name.size() == serverKey_.size() && CRYPTO_memcmp(name.data(), serverKey_.data(), name.size()) == 0;
}

// A token counts only while its account is in users_, even if signature and expiry are good. The
// user name comes from the account and not from the token's claim, so after a rename older tokens
// act under the new name.
std::optional<LoopbackGameServer::Caller> LoopbackGameServer::Bearer(const LoggedRequest& request) const {
  const std::string header = request.Header("Authorization");
  static const std::string scheme = "Bearer ";
  if (header.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
  const std::optional<Claims> claims = VerifyToken(header.substr(scheme.size()), authSecret_);
  if (!claims) return std::nullopt;
  const auto user = users_.find(claims->userId);
  if (user == users_.end()) return std::nullopt;
  return Caller{user->second.id, user->second.username};
}

// Builds header.payload.signature, each part base64url encoded, with the HMAC taken over the
// encoded text of the first two parts. The caller's choice of secret decides which check accepts
// the token: Bearer verifies with authSecret_, RefreshSession with refreshSecret_.
std::string LoopbackGameServer::MakeToken(const User& user, std::int64_t lifetime, const std::string& secret) const {
  Json header = Json::object();
  header["alg"] = "HS256";
  header["typ"] = "JWT";
  Json payload = Json::object();
  // A new id in each token makes two tokens differ even when they are issued to the same user at
  // the same now_.
  payload["tid"] = NewId();
  payload["uid"] = user.id;
  payload["usn"] = user.username;
  payload["exp"] = now_ + lifetime;
  payload["iat"] = now_;
  const std::string signingInput = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(payload.dump());
  return signingInput + "." + Base64UrlEncode(HmacSha256(secret, signingInput));
}

std::optional<LoopbackGameServer::Claims> LoopbackGameServer::VerifyToken(const std::string& token,
                                                                          const std::string& secret) const {
  const std::size_t first = token.find('.');
  const std::size_t second = first == std::string::npos ? std::string::npos : token.find('.', first + 1);
  // Exactly two dots are required. For "a.b.c", first is 1 and second is 3, so the signed text is
  // "a.b", the payload is the one character at index 2, and the signature starts at index 4.
  if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) return std::nullopt;
  const std::string signingInput = token.substr(0, second);
  // The signature's text is compared with the canonical encoding, so that a text differing
  // only in the unused low bits of its last character does not pass.
  const std::string_view signature = std::string_view(token).substr(second + 1);
  // The signature is checked before any part is decoded or parsed, so the JSON below is read only
  // from text signed with this secret.
  const std::string digest = HmacSha256(secret, signingInput);
  const std::string expected = Base64UrlEncode(digest);
  if (digest.empty() || signature.size() != expected.size() ||
      CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  const std::optional<std::string> headerText = Base64Decode(std::string_view(token).substr(0, first), true);
  const std::optional<std::string> payloadText =
      Base64Decode(std::string_view(token).substr(first + 1, second - first - 1), true);
  if (!headerText || !payloadText) return std::nullopt;
  const std::optional<Json> header = ParseObject(*headerText);
  const std::optional<Json> payload = ParseObject(*payloadText);
  // Comparing the optional directly also refuses a header without "alg", as an empty optional is
  // unequal to any string.
  if (!header || !payload || TextClaim(*header, "alg") != "HS256") return std::nullopt;
  const std::optional<std::string> userId = TextClaim(*payload, "uid");
  const std::optional<std::string> username = TextClaim(*payload, "usn");
  const std::optional<std::int64_t> expiresAt = IntegerClaim(*payload, "exp");
  // The expiry second itself is still valid. A token made at 1000 with a lifetime of 60 has exp
  // 1060; it passes at now_ 1060 and fails at 1061.
  if (!userId || !username || !expiresAt || now_ > *expiresAt) return std::nullopt;
  return Claims{*userId, *username, *expiresAt};
}

// ---- Login and refresh ----

std::string LoopbackGameServer::SessionAnswer(const User& user, bool created) const {
  Json answer = Json::object();
  // The "created" field is left out for existing accounts rather than sent as false.
  if (created) answer["created"] = true;
  answer["token"] = MakeToken(user, options_.authTokenLifetime.count(), authSecret_);
  answer["refresh_token"] = MakeToken(user, options_.refreshTokenLifetime.count(), refreshSecret_);
  return answer.dump();
}

// The comparison is exact, so names differing only in case count as different. The excepted id
// lets UpdateAccount accept a name the caller already holds.
bool LoopbackGameServer::UsernameTaken(const std::string& username, const std::string& exceptUserId) const {
  for (const auto& [id, user] : users_) {
    if (id != exceptUserId && user.username == username) return true;
  }
  return false;
}

LoopbackGameServer::User& LoopbackGameServer::NewUser(const std::string& username) {
  std::string name = username;
  // An empty or taken name is replaced by ten random letters, drawn again until one is free. No
  // error is reported, so AuthenticateDevice checks for a taken name before calling, while
  // CreateAccount accepts the replacement.
  while (name.empty() || UsernameTaken(name, {})) {
    name = RandomText(10, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  }
  User user;
  user.id = NewId();
  user.username = name;
  user.createTime = now_;
  user.updateTime = now_;
  // std::move is only a cast, so user.id is still intact when it is used as the key; the contents
  // move in the assignment after that. The returned reference is to the stored account, which lets
  // callers add devices to it.
  return users_[user.id] = std::move(user);
}

LoopbackGameServer::Answer LoopbackGameServer::AuthenticateDevice(const LoggedRequest& request) {
  if (!BasicOk(request)) return Error(16, "Server key invalid");
  const std::optional<Json> body = ParseObject(request.body);
  if (!body) return Error(3, "Invalid request body");
  // The vars are only checked for shape, an object with string values, and are not kept or put
  // into the tokens.
  const auto vars = body->find("vars");
  if (vars != body->end() && !vars->is_null()) {
    if (!vars->is_object()) return Error(3, "Invalid request body");
    for (const auto& [name, value] : vars->items()) {
      if (!value.is_string()) return Error(3, "Invalid request body");
    }
  }
  const std::optional<std::string> deviceId = TextClaim(*body, "id");
  if (!deviceId || deviceId->size() < 10 || deviceId->size() > 128) {
    return Error(3, "Device ID invalid, must be 10-128 bytes.");
  }
  if (!Printable(*deviceId)) return Error(3, "Device ID invalid, no spaces or control characters allowed.");

  // An account is created unless the query says create=false. Only the exact texts "true" and
  // "false" are accepted.
  bool create = true;
  if (const auto found = request.params.find("create"); found != request.params.end()) {
    if (found->second == "false") {
      create = false;
    } else if (found->second != "true") {
      return Error(3, "Invalid create value");
    }
  }
  std::string username;
  if (const auto found = request.params.find("username"); found != request.params.end()) {
    username = found->second;
    if (!ValidUsername(username)) return Error(3, "Username invalid, no spaces or control characters allowed.");
  }

  // The known device is looked up before the create flag and the name's availability matter, so a
  // returning device logs in even with create=false or with a taken name in the query. The name
  // must still be well formed, as that was checked above.
  if (const auto known = devices_.find(*deviceId); known != devices_.end()) {
    // An existing account logs in as it is; a user name in the query is not applied.
    return {200, SessionAnswer(users_.at(known->second), false), false};
  }
  if (!create) return Error(5, "User account not found.");
  if (!username.empty() && UsernameTaken(username, {})) return Error(6, "Username is already in use.");
  User& user = NewUser(username);
  // The link is kept in both directions: the user's list feeds GetAccount and AccountOf, and
  // devices_ finds the account at login. Both must change together, or at() in the login path
  // could meet an id without an account.
  user.devices.push_back(*deviceId);
  devices_[*deviceId] = user.id;
  return {200, SessionAnswer(user, true), false};
}

LoopbackGameServer::Answer LoopbackGameServer::RefreshSession(const LoggedRequest& request) {
  if (!BasicOk(request)) return Error(16, "Server key invalid");
  const std::optional<Json> body = ParseObject(request.body);
  if (!body) return Error(3, "Invalid request body");
  const std::optional<std::string> token = TextClaim(*body, "token");
  if (!token || token->empty()) return Error(3, "Refresh token is required.");
  const std::optional<Claims> claims = VerifyToken(*token, refreshSecret_);
  // A refused token and a token of an unknown user both end as users_.end(), so they share one
  // answer.
  const auto user = claims ? users_.find(claims->userId) : users_.end();
  if (user == users_.end()) return Error(16, "Refresh token invalid or expired.");
  // Each refresh issues a new pair of tokens, and both lifetimes start again from now_.
  return {200, SessionAnswer(user->second, false), false};
}

// ---- Account ----

LoopbackGameServer::Answer LoopbackGameServer::GetAccount(const Caller& caller) const {
  // at() throws for an unknown id, so the caller must name an existing account, as one returned by
  // Bearer does.
  const User& user = users_.at(caller.userId);
  Json userJson = Json::object();
  userJson["id"] = user.id;
  userJson["username"] = user.username;
  if (!user.displayName.empty()) userJson["display_name"] = user.displayName;
  userJson["lang_tag"] = "en";
  // Metadata and wallet are JSON text inside a string, not nested objects.
  userJson["metadata"] = "{}";
  userJson["create_time"] = FormatTime(user.createTime);
  userJson["update_time"] = FormatTime(user.updateTime);
  Json answer = Json::object();
  answer["user"] = std::move(userJson);
  answer["wallet"] = "{}";
  if (!user.devices.empty()) {
    Json devices = Json::array();
    for (const auto& device : user.devices) devices.push_back(Json{{"id", device}});
    answer["devices"] = std::move(devices);
  }
  return {200, answer.dump(), false};
}

LoopbackGameServer::Answer LoopbackGameServer::UpdateAccount(const Caller& caller, const LoggedRequest& request) {
  const std::optional<Json> body = ParseObject(request.body);
  if (!body) return Error(3, "Invalid request body");
  // Both fields are read and checked before anything is changed, so a refused display_name does
  // not leave a new user name behind. Absent and null both mean the field stays as it is.
  std::optional<std::string> username;
  std::optional<std::string> displayName;
  if (const auto found = body->find("username"); found != body->end() && !found->is_null()) {
    if (!found->is_string()) return Error(3, "Invalid request body");
    username = found->get<std::string>();
    if (!ValidUsername(*username)) return Error(3, "Username invalid, must be 1-128 bytes without spaces or control characters.");
    if (UsernameTaken(*username, caller.userId)) return Error(6, "Username is already in use.");
  }
  if (const auto found = body->find("display_name"); found != body->end() && !found->is_null()) {
    if (!found->is_string()) return Error(3, "Invalid request body");
    displayName = found->get<std::string>();
  }
  User& user = users_.at(caller.userId);
  if (username && *username != user.username) {
    user.username = *username;
    // Records carry the owner's user name, and follow a change of it.
    for (auto& [id, board] : boards_) {
      if (const auto record = board.records.find(user.id); record != board.records.end()) {
        record->second.record.username = user.username;
      }
    }
  }
  // An empty string is a real value here: it clears the display name, which GetAccount then leaves
  // out.
  if (displayName) user.displayName = *displayName;
  // The update time moves on every accepted call, even for a body of {}.
  user.updateTime = now_;
  return {200, "{}", false};
}

// ---- Test helpers ----

std::string LoopbackGameServer::CreateAccount(const std::string& deviceId, const std::string& username) {
  // The test helpers lock mutex_ themselves, while the request calls above take no lock of their
  // own.
  std::lock_guard lock(mutex_);
  // A known device returns its existing account, and the username argument is then ignored. The
  // length and character checks of AuthenticateDevice are not applied here.
  if (const auto known = devices_.find(deviceId); known != devices_.end()) return known->second;
  User& user = NewUser(username);
  // Without a device id the account has no device login; a test can still act for it through
  // IssueAuthToken.
  if (!deviceId.empty()) {
    user.devices.push_back(deviceId);
    devices_[deviceId] = user.id;
  }
  return user.id;
}

std::optional<LoopbackGameServer::AccountInfo> LoopbackGameServer::AccountOf(const std::string& userId) const {
  std::lock_guard lock(mutex_);
  const auto found = users_.find(userId);
  if (found == users_.end()) return std::nullopt;
  return AccountInfo{found->second.id, found->second.username, found->second.displayName, found->second.devices};
}

std::optional<std::string> LoopbackGameServer::UserIdOfDevice(const std::string& deviceId) const {
  std::lock_guard lock(mutex_);
  const auto found = devices_.find(deviceId);
  if (found == devices_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> LoopbackGameServer::IssueAuthToken(const std::string& userId) {
  std::lock_guard lock(mutex_);
  const auto found = users_.find(userId);
  if (found == users_.end()) return std::nullopt;
  // Uses the same secret and lifetime as a login, so Bearer accepts the result. No refresh token
  // comes with it.
  return MakeToken(found->second, options_.authTokenLifetime.count(), authSecret_);
}

}  // namespace TestSupport
