#include "platform/game_server/types.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::GameServer::Session;

// Tokens made outside the code under test (base64url payloads, unpadded, signature not checked).
// Payload: {"tid":"d9b1","uid":"7f3e2a10-5b8c-4d21-9e6f-0a1b2c3d4e5f","usn":"Player~One?>",
//           "exp":1700000060,"vrs":{}}; its base64url form holds a '-', which plain base64 lacks.
constexpr const char* kAuthToken =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
    "eyJ0aWQiOiJkOWIxIiwidWlkIjoiN2YzZTJhMTAtNWI4Yy00ZDIxLTllNmYtMGExYjJjM2Q0ZTVmIiwidXNuIjoiUGxheWVyfk9uZT8-"
    "IiwiZXhwIjoxNzAwMDAwMDYwLCJ2cnMiOnt9fQ.c2lnbmF0dXJl";
// The same user, "exp":1700003600.
constexpr const char* kRefreshToken =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
    "eyJ0aWQiOiJkOWIxIiwidWlkIjoiN2YzZTJhMTAtNWI4Yy00ZDIxLTllNmYtMGExYjJjM2Q0ZTVmIiwidXNuIjoiUGxheWVyfk9uZT8-"
    "IiwiZXhwIjoxNzAwMDAzNjAwfQ.c2lnbmF0dXJl";

TEST(SessionTest, ReadsUserAndExpiriesFromBothTokens) {
  const auto session = Session::FromTokens(kAuthToken, kRefreshToken, true);
  ASSERT_TRUE(session.has_value());
  EXPECT_EQ(session->userId, "7f3e2a10-5b8c-4d21-9e6f-0a1b2c3d4e5f");
  EXPECT_EQ(session->username, "Player~One?>");
  EXPECT_EQ(session->expiresAt, 1700000060);
  EXPECT_EQ(session->refreshExpiresAt, 1700003600);
  EXPECT_TRUE(session->created);
  EXPECT_EQ(session->authToken, kAuthToken);
  EXPECT_EQ(session->refreshToken, kRefreshToken);
}

TEST(SessionTest, ExpiresOnlyOnceNowIsPastTheExpiry) {
  const auto session = Session::FromTokens(kAuthToken, kRefreshToken, false);
  ASSERT_TRUE(session.has_value());
  EXPECT_FALSE(session->created);
  EXPECT_FALSE(session->HasExpired(1700000000));
  EXPECT_FALSE(session->HasExpired(1700000060));
  EXPECT_TRUE(session->HasExpired(1700000061));
}

TEST(SessionTest, UnreadableRefreshTokenStillGivesASessionWithoutRefreshExpiry) {
  for (const char* refresh : {"", "not-a-token", "a.b.c"}) {
    SCOPED_TRACE(refresh);
    const auto session = Session::FromTokens(kAuthToken, refresh, false);
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->expiresAt, 1700000060);
    EXPECT_EQ(session->refreshExpiresAt, 0);
    EXPECT_EQ(session->refreshToken, refresh);
  }
}

TEST(SessionTest, PayloadClaimsOfEveryAcceptedForm) {
  struct Case {
    const char* name;
    const char* token;
    const char* userId;
    const char* username;
    std::int64_t expiresAt;
  };
  const Case cases[] = {
      // {"uid":"u-float","usn":"F","exp":1700000060.0}
      {"whole-number expiry written with a fraction",
       "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJ1aWQiOiJ1LWZsb2F0IiwidXNuIjoiRiIsImV4cCI6MTcwMDAwMDA2MC4wfQ.c2lnbmF0dXJl",
       "u-float", "F", 1700000060},
      // {"uid":"u-nousn","exp":42}
      {"no user name", "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJ1aWQiOiJ1LW5vdXNuIiwiZXhwIjo0Mn0.c2lnbmF0dXJl",
       "u-nousn", "", 42},
      // {"uid":"u-nousn","exp":42} with padding
      {"padded payload", "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJ1aWQiOiJ1LW5vdXNuIiwiZXhwIjo0Mn0=.c2lnbmF0dXJl",
       "u-nousn", "", 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto session = Session::FromTokens(c.token, "", false);
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->userId, c.userId);
    EXPECT_EQ(session->username, c.username);
    EXPECT_EQ(session->expiresAt, c.expiresAt);
  }
}

TEST(SessionTest, UnreadableAuthTokenGivesNoSession) {
  const std::pair<const char*, const char*> cases[] = {
      {"empty", ""},
      {"one part", "eyJ1aWQiOiJ1IiwiZXhwIjo0Mn0"},
      {"two parts", "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOiJ1LW5vdXNuIiwiZXhwIjo0Mn0"},
      {"four parts", "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOiJ1LW5vdXNuIiwiZXhwIjo0Mn0.c2ln.c2ln"},
      {"payload not base64", "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOi*1LW5vdXNuIiwiZXhwIjo0Mn0.c2ln"},
      {"payload of an impossible length", "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOiJ1LW5vdXNuIiwiZXhwIjo0M.c2ln"},
      {"payload not JSON", "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.bm90IGpzb24gYXQgYWxs.c2lnbmF0dXJl"},
      {"payload an array", "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.WzEsMiwzXQ.c2lnbmF0dXJl"},
      // {"usn":"nouid","exp":42}
      {"no user id", "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJ1c24iOiJub3VpZCIsImV4cCI6NDJ9.c2lnbmF0dXJl"},
      // {"uid":"u","usn":"x"}
      {"no expiry", "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJ1aWQiOiJ1IiwidXNuIjoieCJ9.c2lnbmF0dXJl"},
      // {"uid":"u","usn":"x","exp":"1700000060"}
      {"expiry as text",
       "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJ1aWQiOiJ1IiwidXNuIjoieCIsImV4cCI6IjE3MDAwMDAwNjAifQ.c2lnbmF0dXJl"},
      // {"uid":"u","usn":"x","exp":1.5}
      {"fractional expiry", "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJ1aWQiOiJ1IiwidXNuIjoieCIsImV4cCI6MS41fQ.c2lnbmF0dXJl"},
      // {"uid":"u","usn":7,"exp":1}
      {"user name not text", "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJ1aWQiOiJ1IiwidXNuIjo3LCJleHAiOjF9.c2lnbmF0dXJl"},
  };
  for (const auto& [name, token] : cases) {
    EXPECT_FALSE(Session::FromTokens(token, kRefreshToken, true).has_value()) << name;
  }
}

}  // namespace
