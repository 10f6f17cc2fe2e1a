#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::GameServer {

// What went wrong with a call: an HTTP status with the server's error code and message, or a
// transport failure (status 0: no connection, time-out, dropped connection, unreadable answer).
struct ApiError {
  int httpStatus = 0;
  int code = 0;
  std::string message;
  // The HTTP status of the answer whenever one came, also for an answer that could not be read
  // (a transport failure, httpStatus 0); 0 when no answer came.
  int answerStatus = 0;
  // A transport failure before the request reached the server: its name did not resolve, nothing
  // accepted the connection, or the connection was not made in time. The message then names the
  // server's address.
  bool unreachable = false;

  bool IsTransport() const { return httpStatus == 0; }
};

// A value or the error that prevented it.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
  Result(ApiError error) : value_(std::move(error)) {}  // NOLINT: implicit on purpose

  bool Ok() const { return std::holds_alternative<T>(value_); }
  explicit operator bool() const { return Ok(); }
  const T& Value() const { return std::get<T>(value_); }
  T& Value() { return std::get<T>(value_); }
  const ApiError& Error() const { return std::get<ApiError>(value_); }

 private:
  std::variant<T, ApiError> value_;
};

struct Empty {};

// A login session. The tokens are JSON Web Tokens; the user id, user name and expiry come from
// the auth token's payload (read without verifying the signature).
struct Session {
  std::string authToken;
  std::string refreshToken;
  bool created = false;
  std::string userId;
  std::string username;
  std::int64_t expiresAt = 0;         // Unix seconds of the auth token
  std::int64_t refreshExpiresAt = 0;  // Unix seconds of the refresh token

  // Expired when the given time (Unix seconds) is past the auth token's expiry.
  bool HasExpired(std::int64_t nowUnixSeconds) const { return nowUnixSeconds > expiresAt; }

  // A session from the two tokens; none when the auth token's payload cannot be read.
  static std::optional<Session> FromTokens(std::string authToken, std::string refreshToken, bool created);
};

struct Account {
  std::string userId;
  std::string username;
  std::string displayName;
  std::string metadata;    // the account's metadata, JSON object text; empty when the answer has none
  std::string createTime;  // RFC 3339 text as the server gives it; empty when the answer has none
};

struct LeaderboardRecord {
  std::string leaderboardId;
  std::string ownerId;
  std::string username;
  std::int64_t score = 0;
  std::int64_t subscore = 0;
  std::string metadata;  // JSON object text, possibly empty
  std::string createTime;
  std::string updateTime;
  std::int64_t rank = 0;
};

struct LeaderboardRecordList {
  std::vector<LeaderboardRecord> records;
  std::vector<LeaderboardRecord> ownerRecords;
  std::string nextCursor;
};

struct StorageObject {
  std::string collection;
  std::string key;
  std::string userId;
  std::string value;  // JSON object text
  std::string version;
  int permissionRead = 1;
  int permissionWrite = 1;
  std::string createTime;
  std::string updateTime;
};

struct StorageObjectId {
  std::string collection;
  std::string key;
  std::string userId;
};

struct StorageObjectAck {
  std::string collection;
  std::string key;
  std::string userId;
  std::string version;
};

}  // namespace Platform::GameServer
