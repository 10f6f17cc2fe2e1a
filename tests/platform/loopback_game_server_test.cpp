/*
 * Runs an in-process HTTP game server on the loopback address and checks its answers with an HTTP
 * client and token decoder kept separate from the server's helpers. A test gets its own started
 * server and client, logs players in by device id, and sends requests with the session token from
 * that login. Answers come back as a plain record whose status is 0 when nothing arrived. The
 * tests then compare the JSON on the wire with the server's state read through direct calls. The
 * clock moves by command, so expiry and race ends need no waiting.
 */
#include "tests/support/loopback_game_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::json;
using Server = TestSupport::LoopbackGameServer;

// ---- A small blocking client, independent of the server's own helpers ----

std::string EncodeBase64(const std::string& bytes, bool url) {
  // The two alphabets differ in the last two digits only. The URL form also goes without '='
  // padding, which is how token parts are written.
  const char* alphabet = url ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                             : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Bits gather at the low end of value. Old high bits are shifted out by unsigned wraparound,
  // which does no harm because only the lowest bits still counted in bits are ever read.
  unsigned value = 0;
  int bits = 0;
  for (const char c : bytes) {
    // The cast to unsigned char matters: a byte of 0x80 or more in a signed char would otherwise
    // widen with ones and corrupt the bits already gathered.
    value = (value << 8) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      text.push_back(alphabet[(value >> bits) & 63]);
    }
  }
  // Two or four bits may be left, and they move to the top of a last digit whose low bits are
  // zero. For "a:" the first 12 bits give "YT", the remaining 1010 becomes 101000 = 40 = 'o', and
  // padding makes it "YTo=".
  if (bits > 0) text.push_back(alphabet[(value << (6 - bits)) & 63]);
  while (!url && text.size() % 4 != 0) text.push_back('=');
  return text;
}

// Reverses the URL form by collecting six bits per character and giving out a byte whenever eight
// are ready. It stops quietly at the first character outside the alphabet and drops leftover bits,
// so two different texts can decode to the same bytes. The token test below relies on that.
std::string DecodeBase64Url(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string bytes;
  unsigned value = 0;
  int bits = 0;
  for (const char c : text) {
    const std::size_t digit = alphabet.find(c);
    if (digit == std::string::npos) break;
    value = (value << 6) | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((value >> bits) & 0xFF));
    }
  }
  return bytes;
}

// Cuts at every dot and keeps empty parts, so "a.b." gives "a", "b" and "". An unsigned token
// therefore still counts as three parts, and an empty text gives one empty part.
std::vector<std::string> SplitToken(const std::string& token) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t dot = token.find('.'); dot != std::string::npos; dot = token.find('.', start)) {
    parts.push_back(token.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(token.substr(start));
  return parts;
}

// Reads the claims without checking the signature. A text without exactly three parts gives a null
// value, while a middle part that is not JSON gives a discarded one, because parsing is told not
// to throw.
Json TokenPayload(const std::string& token) {
  const auto parts = SplitToken(token);
  return parts.size() == 3 ? Json::parse(DecodeBase64Url(parts[1]), nullptr, false) : Json();
}

// What the client saw of one exchange. When no answer came, json stays null rather than discarded,
// since Send returns before it parses anything.
struct Reply {
  int status = 0;  // 0: the connection brought no answer
  std::string body;
  Json json;       // discarded when the body is not JSON
};

// A login as the client remembers it. The tokens are plain copies that nothing renews, so after
// the server clock passes their expiry the same Player gets 401. All fields are empty when the
// login failed.
struct Player {
  std::string token;
  std::string refreshToken;
  std::string userId;
};

// GoogleTest builds a new fixture object for each test, so accounts, boards, rooms and the clock
// never carry over from one test to the next. Tests that loop over cases must call Reset
// themselves to get the same clean start.
class LoopbackGameServerTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running. The client is made second because it
  // needs the port, which is asked for after the server has started.
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    client_ = MakeClient();
  }

  // Reads the port at the time of the call, so a test that restarts the server must make a new
  // client. Threads and tests with their own timeout also take a separate client from here.
  std::unique_ptr<httplib::Client> MakeClient() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", server_.Port());
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    // Five seconds without data ends the call with status 0, so a server that hangs fails a check
    // instead of blocking the whole run.
    client->set_read_timeout(5, 0);
    return client;
  }

  // The one place where requests leave the test. It is static and takes the client as an argument
  // so that threads can use it with their own connection. A method other than GET, POST or PUT is
  // sent as DELETE, and a GET ignores the body.
  static Reply Send(httplib::Client& client, const std::string& method, const std::string& target,
                    const std::string& body = {}, const std::string& authorization = {}) {
    httplib::Headers headers{{"Accept", "application/json"}};
    // An empty authorization sends no header at all, which is how the tests express a missing
    // login as opposed to a wrong one.
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    httplib::Result result = method == "GET"    ? client.Get(target, headers)
                             : method == "POST" ? client.Post(target, headers, body, "application/json")
                             : method == "PUT"  ? client.Put(target, headers, body, "application/json")
                                                : client.Delete(target, headers, body, "application/json");
    Reply reply;
    // No result means a transport failure such as a timeout, a refused connection or a dropped
    // one. The default Reply with status 0 reports it.
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    // Parsing without exceptions turns bad text, including an empty body, into a discarded value,
    // so fault tests can check for it with is_discarded.
    reply.json = Json::parse(reply.body, nullptr, false);
    return reply;
  }

  Reply Send(const std::string& method, const std::string& target, const std::string& body = {},
             const std::string& authorization = {}) {
    return Send(*client_, method, target, body, authorization);
  }

  Reply Call(const Player& player, const std::string& method, const std::string& target,
             const std::string& body = {}) {
    return Send(method, target, body, "Bearer " + player.token);
  }

  // In HTTP basic authorization the text before the colon is the user name and the text after it
  // the password. The server key travels as the user name with an empty password, in the standard
  // alphabet with padding.
  static std::string Basic(const std::string& key) { return "Basic " + EncodeBase64(key + ":", false); }

  // The query carries the create flag and the optional user name, while the device id goes in the
  // body. Callers that pass their own query replace the default entirely and must state create
  // again if they want it.
  Reply Login(const std::string& deviceId, const std::string& query = "?create=true") {
    return Send("POST", "/v2/account/authenticate/device" + query, Json{{"id", deviceId}, {"vars", Json::object()}}.dump(),
                Basic(server_.ServerKey()));
  }

  Player NewPlayer(const std::string& deviceId) {
    const Reply reply = Login(deviceId);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns a Player. The early return below does the stopping instead.
    EXPECT_EQ(reply.status, 200) << reply.body;
    Player player;
    if (reply.status != 200) return player;
    player.token = reply.json.value("token", "");
    player.refreshToken = reply.json.value("refresh_token", "");
    // The user id is taken from the token's uid claim, so later checks against server_ also
    // confirm that the claim names the right account.
    player.userId = TokenPayload(player.token).value("uid", "");
    return player;
  }

  // The payload decides the method: none means GET, while an empty string is still a POST. In a
  // POST the text is wrapped as a JSON string literal, so {"a":1} goes out as "{\"a\":1}" and the
  // server has to unwrap it once before reading the object inside.
  static Reply Rpc(httplib::Client& client, const Player& player, const std::string& id,
                   const std::optional<std::string>& payload) {
    if (!payload) return Send(client, "GET", "/v2/rpc/" + id, {}, "Bearer " + player.token);
    return Send(client, "POST", "/v2/rpc/" + id, Json(*payload).dump(), "Bearer " + player.token);
  }

  Reply Rpc(const Player& player, const std::string& id, const std::optional<std::string>& payload) {
    return Rpc(*client_, player, id, payload);
  }

  // The metadata is itself JSON kept as text, so dumping escapes it here and Rpc escapes the
  // result again. A caller passes it unescaped.
  static std::string JoinPayload(int time, int maxScore, const std::string& metadata = "{\"username\":\"p\"}") {
    return Json{{"time", time}, {"metaData", metadata}, {"maxScore", maxScore}}.dump();
  }

  // Serves both adding a score and marking a result as shown. In the second use the tests pass a
  // score of 0 and the key picks the room.
  static std::string ScorePayload(int score, const std::string& key) { return Json{{"score", score}, {"key", key}}.dump(); }

  // The room object of a procedure's answer, and its value.
  static Json RoomOfReply(const Reply& reply) {
    // contains has to come before the index, because operator[] on a const Json requires the key
    // to exist. An empty payload, the server's way of saying there is no room or the score was
    // refused, parses to a discarded value, which ValueOfRoom then turns into null.
    if (!reply.json.is_object() || !reply.json.contains("payload") || !reply.json["payload"].is_string()) return Json();
    return Json::parse(reply.json["payload"].get<std::string>(), nullptr, false);
  }
  // Unwraps the second layer, since the room's value field is again JSON held as text. Anything of
  // the wrong shape gives null, so a following is_object check fails cleanly.
  static Json ValueOfRoom(const Json& room) {
    if (!room.is_object() || !room.contains("value") || !room["value"].is_string()) return Json();
    return Json::parse(room["value"].get<std::string>(), nullptr, false);
  }
  // The player's entry in a room value; null when it is not listed.
  static Json PlayerIn(const Json& value, const std::string& userId) {
    if (!value.is_object() || !value.contains("players")) return Json();
    for (const auto& player : value["players"]) {
      if (player["userId"] == userId) return player;
    }
    return Json();
  }

  // Declared before the client, so it is destroyed after it: the client closes its connection
  // while the server object still exists.
  Server server_;
  std::unique_ptr<httplib::Client> client_;
};

// ---- Login, tokens and sessions ----

TEST_F(LoopbackGameServerTest, DeviceLoginCreatesAnAccountOnceAndLogsItInAfterwards) {
  // The requested name goes in the query and must come back in the token's usn claim.
  const Reply first = Login("device-0000001", "?create=true&username=Alice");
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.json.value("created", false), true);
  const Json claims = TokenPayload(first.json["token"]);
  ASSERT_TRUE(claims.is_object());
  EXPECT_EQ(claims["usn"], "Alice");
  // Exact equality works because the server clock does not move between the login and this line.
  // The default lifetimes are 60 seconds for the auth token and 3600 for the refresh token.
  EXPECT_EQ(claims["exp"], server_.Now() + 60);
  EXPECT_EQ(TokenPayload(first.json["refresh_token"])["exp"], server_.Now() + 3600);
  const std::string userId = claims["uid"];
  EXPECT_EQ(server_.UserIdOfDevice("device-0000001"), userId);

  // The account exists by now, so create=false succeeds and the other name in the query is
  // ignored. The last check makes sure the account is still called Alice.
  const Reply second = Login("device-0000001", "?create=false&username=Other");
  ASSERT_EQ(second.status, 200) << second.body;
  EXPECT_FALSE(second.json.contains("created"));  // false is left out, as the real server does
  EXPECT_EQ(TokenPayload(second.json["token"])["uid"], userId);
  EXPECT_EQ(server_.AccountOf(userId)->username, "Alice");
}

// Sends one login per row and expects the status together with the code in the error body.
// Refusals for bad input are 400 with code 3, a wrong or missing key 401 with 16, an unknown
// device 404 with 5 and a taken name 409 with 6.
TEST_F(LoopbackGameServerTest, DeviceLoginRefusesBadKeysDevicesAndNames) {
  // Holds the name that the "user name in use" row asks for, so it must exist before the table
  // runs.
  server_.CreateAccount("taken-device-01", "Taken");
  struct Case {
    const char* name;
    std::string authorization;
    std::string query;
    std::string body;
    int status;
    int code;  // 0: a successful login
  };
  const std::string key = Basic(server_.ServerKey());
  const auto device = [](const std::string& id) { return Json{{"id", id}}.dump(); };
  // Device ids may have 10 to 128 bytes, and the rows stand on both sides of each limit. The two
  // accepted rows use new ids without a query, so leaving create out still makes an account. In
  // "device\x01-000001" the dash ends the hex escape; a hex digit there would become part of it.
  // %FF%FE decodes to two bytes that are not valid UTF-8.
  const Case cases[] = {
      {"wrong key", Basic("not-the-key"), "", device("device-0000002"), 401, 16},
      {"no authorization", "", "", device("device-0000002"), 401, 16},
      {"bearer instead of basic", "Bearer x", "", device("device-0000002"), 401, 16},
      {"9 bytes", key, "", device("123456789"), 400, 3},
      {"10 bytes", key, "", device("1234567890"), 200, 0},
      {"128 bytes", key, "", device(std::string(128, 'd')), 200, 0},
      {"129 bytes", key, "", device(std::string(129, 'd')), 400, 3},
      {"space", key, "", device("device with space"), 400, 3},
      {"control character", key, "", device("device\x01-000001"), 400, 3},
      {"no id", key, "", "{}", 400, 3},
      {"body not JSON", key, "", "device-0000002", 400, 3},
      {"unknown device without create", key, "?create=false", device("device-0000003"), 404, 5},
      {"user name in use", key, "?create=true&username=Taken", device("device-0000004"), 409, 6},
      {"user name not UTF-8", key, "?create=true&username=%FF%FE", device("device-0000004"), 400, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply reply = Send("POST", "/v2/account/authenticate/device" + c.query, c.body, c.authorization);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    if (c.code != 0) {
      EXPECT_EQ(reply.json.value("code", 0), c.code);
      EXPECT_TRUE(reply.json.contains("message"));
    } else {
      EXPECT_TRUE(reply.json.contains("token"));
    }
  }
  // Device 3 was refused for want of create, device 4 for its user names. Neither refusal may
  // leave a half-made account behind.
  EXPECT_FALSE(server_.UserIdOfDevice("device-0000003"));
  EXPECT_FALSE(server_.UserIdOfDevice("device-0000004"));
}

// Changes a genuine token in one way at a time and expects the same 401 from three endpoints, so a
// handler that skips the token check would show up as a failing target.
TEST_F(LoopbackGameServerTest, BearerCallsNeedAGenuineUnexpiredAuthToken) {
  const Player player = NewPlayer("device-0000010");
  // Shows first that the untouched token works; otherwise the refusals below could have another
  // cause.
  ASSERT_EQ(Call(player, "GET", "/v2/account").status, 200);

  const auto parts = SplitToken(player.token);
  ASSERT_EQ(parts.size(), 3u);
  Json longer = TokenPayload(player.token);
  // Moves the expiry 100000 seconds ahead but keeps the old signature. The claims stay well
  // formed, so only a check of the signature against the payload can refuse them.
  longer["exp"] = longer["exp"].get<std::int64_t>() + 100000;
  const std::string forgedPayload = parts[0] + "." + EncodeBase64(longer.dump(), true) + "." + parts[2];
  std::string flippedSignature = player.token;
  // Ten characters from the end rather than the last one, because all six bits of a digit in the
  // middle count. Swapping it for 'A', or 'B' if it was 'A', is certain to change the decoded
  // signature.
  const std::size_t middle = player.token.size() - 10;
  flippedSignature[middle] = flippedSignature[middle] == 'A' ? 'B' : 'A';
  // Only the unused low bits of the last character differ: the same bytes, another text.
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string paddingBits = player.token;
  // Setting the lowest bit of the digit's index picks its neighbour, for example 'E' (4) becomes
  // 'F' (5).
  paddingBits.back() = alphabet[alphabet.find(paddingBits.back()) | 1];
  // These two checks prove that the altered token is what the case needs: a different text that
  // decodes to the same signature bytes. They would fail if the signature's length left no spare
  // bits in the last digit or if the spare bit was already set.
  ASSERT_NE(paddingBits, player.token);
  ASSERT_EQ(DecodeBase64Url(SplitToken(paddingBits)[2]), DecodeBase64Url(parts[2]));
  // The trailing dot leaves an empty third part, so the token still has the usual three parts and
  // cannot be refused for its shape alone. The name ends in an underscore because unsigned is a
  // keyword.
  const std::string unsigned_ = EncodeBase64("{\"alg\":\"none\",\"typ\":\"JWT\"}", true) + "." + parts[1] + ".";
  // This second server is never started. Its account and token are made by direct calls, which
  // need no port.
  Server other;
  const std::string otherServersToken = *other.IssueAuthToken(other.CreateAccount("device-0000011"));

  struct Case {
    const char* name;
    std::string authorization;
    const char* message;
  };
  // Only a request without the header is told that a token is required. A header with the wrong
  // content, even a valid refresh token or the server key, gets the "invalid" message.
  const Case cases[] = {
      {"missing", "", "Auth token required"},
      {"not a token", "Bearer garbage", "Auth token invalid"},
      {"payload changed", "Bearer " + forgedPayload, "Auth token invalid"},
      {"signature changed", "Bearer " + flippedSignature, "Auth token invalid"},
      {"signature text not canonical", "Bearer " + paddingBits, "Auth token invalid"},
      {"unsigned", "Bearer " + unsigned_, "Auth token invalid"},
      {"refresh token", "Bearer " + player.refreshToken, "Auth token invalid"},
      {"another server's", "Bearer " + otherServersToken, "Auth token invalid"},
      {"basic", Basic(server_.ServerKey()), "Auth token invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [method, target] : {std::pair{"GET", "/v2/account"}, std::pair{"GET", "/v2/leaderboard/rank_0"},
                                         std::pair{"POST", "/v2/storage"}}) {
      const Reply reply = Send(method, target, "{}", c.authorization);
      EXPECT_EQ(reply.status, 401) << target;
      EXPECT_EQ(reply.json.value("code", 0), 16);
      EXPECT_EQ(reply.json.value("message", ""), c.message);
    }
  }
}

// Walks a session through expiry and renewal. A token is still valid in the second named by its
// exp and refused one second later, so with 60 seconds of life it works at +60 and fails at +61.
TEST_F(LoopbackGameServerTest, TokensExpireByTheServerClockAndRefreshGivesANewSession) {
  const Player player = NewPlayer("device-0000020");
  server_.AdvanceClock(std::chrono::seconds(60));  // now == exp: still valid
  EXPECT_EQ(Call(player, "GET", "/v2/account").status, 200);
  server_.AdvanceClock(std::chrono::seconds(1));
  EXPECT_EQ(Call(player, "GET", "/v2/account").status, 401);

  const std::string refreshBody = Json{{"token", player.refreshToken}}.dump();
  // Refreshing is authorized with the server key, not with the expired auth token. The second call
  // has the right key but an auth token in the body, which must not pass for a refresh token.
  EXPECT_EQ(Send("POST", "/v2/account/session/refresh", refreshBody, Basic("wrong")).status, 401);
  EXPECT_EQ(Send("POST", "/v2/account/session/refresh", Json{{"token", player.token}}.dump(),
                 Basic(server_.ServerKey())).status, 401);
  // The clock stands at +61, well within the refresh token's 3600 seconds, so the renewal succeeds
  // although the auth token has expired.
  const Reply refreshed = Send("POST", "/v2/account/session/refresh", refreshBody, Basic(server_.ServerKey()));
  ASSERT_EQ(refreshed.status, 200) << refreshed.body;
  const Json claims = TokenPayload(refreshed.json["token"]);
  EXPECT_EQ(claims["uid"], player.userId);
  // The new expiry counts from the time of the refresh, not from the first login.
  EXPECT_EQ(claims["exp"], server_.Now() + 60);
  EXPECT_EQ(Send("GET", "/v2/account", {}, "Bearer " + refreshed.json["token"].get<std::string>()).status, 200);

  // The new lifetimes show up in the tokens of the login that follows. At +8 seconds the 7 second
  // refresh token is past its end, and refreshing is refused even with the right key.
  server_.SetTokenLifetimes(std::chrono::seconds(5), std::chrono::seconds(7));
  const Reply shortLived = Login("device-0000020");
  EXPECT_EQ(TokenPayload(shortLived.json["token"])["exp"], server_.Now() + 5);
  EXPECT_EQ(TokenPayload(shortLived.json["refresh_token"])["exp"], server_.Now() + 7);
  server_.AdvanceClock(std::chrono::seconds(8));
  EXPECT_EQ(Send("POST", "/v2/account/session/refresh",
                 Json{{"token", shortLived.json["refresh_token"]}}.dump(), Basic(server_.ServerKey())).status, 401);
}

// ---- Account ----

TEST_F(LoopbackGameServerTest, AccountUpdateChangesOnlyTheFieldsSentAndKeepsUserNamesUnique) {
  // Bob must exist first so that the later request for his name meets a conflict.
  server_.CreateAccount("device-0000031", "Bob");
  const Player player = NewPlayer("device-0000030");
  Reply account = Call(player, "GET", "/v2/account");
  ASSERT_EQ(account.status, 200);
  EXPECT_EQ(account.json["user"]["id"], player.userId);
  EXPECT_FALSE(account.json["user"].contains("display_name"));  // empty: left out
  EXPECT_EQ(account.json["devices"][0]["id"], "device-0000030");
  const std::string username = account.json["user"]["username"];
  // Puts a record with the old user name on a board. The last line of the test checks that this
  // same record shows the new name, though the score is never written again.
  ASSERT_EQ(Call(player, "POST", "/v2/leaderboard/sports", R"({"score":"5"})").status, 200);

  EXPECT_EQ(Call(player, "PUT", "/v2/account", R"({"display_name":"Shown"})").status, 200);
  account = Call(player, "GET", "/v2/account");
  EXPECT_EQ(account.json["user"]["display_name"], "Shown");
  EXPECT_EQ(account.json["user"]["username"], username);

  // A name held by another account gives 409, while sending one's own current name is accepted.
  // The uniqueness check therefore has to leave the caller out.
  const Reply clash = Call(player, "PUT", "/v2/account", R"({"username":"Bob"})");
  EXPECT_EQ(clash.status, 409);
  EXPECT_EQ(clash.json.value("code", 0), 6);
  EXPECT_EQ(Call(player, "PUT", "/v2/account", Json{{"username", username}}.dump()).status, 200);  // its own name
  // Malformed input is 400, not 409: first a name with a space, then a body that is JSON but not
  // an object.
  EXPECT_EQ(Call(player, "PUT", "/v2/account", R"({"username":"has space"})").status, 400);
  EXPECT_EQ(Call(player, "PUT", "/v2/account", "[]").status, 400);

  EXPECT_EQ(Call(player, "PUT", "/v2/account", R"({"username":"Carol"})").status, 200);
  account = Call(player, "GET", "/v2/account");
  EXPECT_EQ(account.json["user"]["username"], "Carol");
  // The display name set earlier survives a request that carries only a user name, so fields that
  // are not sent keep their value.
  EXPECT_EQ(account.json["user"]["display_name"], "Shown");
  EXPECT_EQ(server_.BoardContents("sports")->at(0).username, "Carol");  // records follow the name
}

// ---- Leaderboards ----

TEST_F(LoopbackGameServerTest, TheGamesBoardsExistUpFrontAndOtherBoardsAreNotFound) {
  // The boards are there without any ConfigureBoard call, and a write to another id does not
  // create one.
  const Player player = NewPlayer("device-0000040");
  for (const char* id : {"rank_0", "rank_1", "rank_2", "rank_3", "rank_4", "rank_5", "rank_6", "rank_7", "rank_8",
                         "history", "science", "movies", "sports", "geography"}) {
    SCOPED_TRACE(id);
    const Reply list = Call(player, "GET", std::string("/v2/leaderboard/") + id + "?limit=10");
    EXPECT_EQ(list.status, 200);
    EXPECT_EQ(list.body, "{}");  // an empty board
  }
  const std::string owner = "/owner/" + player.userId;
  // Board ids are case sensitive, so "Sports" is unknown although "sports" exists. Writing,
  // deleting, listing and listing around an owner must all answer 404 rather than an empty board.
  for (const auto& [method, target] :
       {std::pair{"POST", "/v2/leaderboard/rank_9"}, std::pair{"DELETE", "/v2/leaderboard/rank_9"},
        std::pair{"GET", "/v2/leaderboard/rank_9"}, std::pair{"GET", "/v2/leaderboard/Sports"}}) {
    SCOPED_TRACE(std::string(method) + " " + target);
    const Reply reply = Call(player, method, target, R"({"score":"1"})");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.json.value("code", 0), 5);
  }
  EXPECT_EQ(Call(player, "GET", "/v2/leaderboard/nothing" + owner).status, 404);
}

TEST_F(LoopbackGameServerTest, WriteAnswersTheRecordWithSixtyFourBitFieldsAsDecimalText) {
  // Looks at the shape of a written record: ids as sent, numbers as decimal text, and zero values
  // left out.
  const Player player = NewPlayer("device-0000050");
  const std::string username = server_.AccountOf(player.userId)->username;
  const Reply written = Call(player, "POST", "/v2/leaderboard/rank_3",
                             R"({"score":"9007199254740993","subscore":"1","metadata":"{\"vip\":\"1\"}","operator":0})");
  ASSERT_EQ(written.status, 200) << written.body;
  EXPECT_EQ(written.json["leaderboard_id"], "rank_3");
  EXPECT_EQ(written.json["owner_id"], player.userId);
  EXPECT_EQ(written.json["username"], username);
  EXPECT_EQ(written.json["score"], "9007199254740993");  // beyond a double's exact range
  EXPECT_EQ(written.json["subscore"], "1");
  EXPECT_EQ(written.json["rank"], "1");
  EXPECT_EQ(written.json["metadata"], "{\"vip\":\"1\"}");
  EXPECT_TRUE(written.json["create_time"].is_string());

  // A JSON integer is taken too; a score of 0 is left out of the answer.
  const Player second = NewPlayer("device-0000051");
  // The subscore was not sent, so it is zero and left out like the score. Metadata that was not
  // sent comes back as "{}", and the rank is still text.
  const Reply zero = Call(second, "POST", "/v2/leaderboard/rank_3", R"({"score":0})");
  ASSERT_EQ(zero.status, 200) << zero.body;
  EXPECT_FALSE(zero.json.contains("score"));
  EXPECT_FALSE(zero.json.contains("subscore"));
  EXPECT_EQ(zero.json["rank"], "2");
  EXPECT_EQ(zero.json["metadata"], "{}");

  // Refused are trailing letters after the digits, a fraction, an operator number the server does
  // not know, and a body that is not an object.
  for (const char* bad : {R"({"score":"12a"})", R"({"score":1.5})", R"({"score":"1","operator":9})", "[]"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Call(player, "POST", "/v2/leaderboard/rank_3", bad).status, 400);
  }
}

// Writes twice per case and checks how the second score combines with the first. An operator of 0
// leaves the choice to the board's own rule; 2, 3 and 4 override it with set, increment and
// decrement.
TEST_F(LoopbackGameServerTest, WritesFollowTheBoardsRuleOrTheOperatorSent) {
  struct Case {
    const char* name;
    Server::SortOrder order;
    Server::Operator rule;
    int operatorSent;
    std::int64_t first;
    std::int64_t second;
    std::int64_t expected;
  };
  using O = Server::Operator;
  constexpr auto desc = Server::SortOrder::Descending;
  constexpr auto asc = Server::SortOrder::Ascending;
  // With a first score of 10 and a second of 5, best descending keeps 10, set gives 5 and
  // increment gives 15. Decrementing 10 by 15 stops at 0 instead of going to -5.
  const Case cases[] = {
      {"best descending keeps the higher", desc, O::Best, 0, 10, 5, 10},
      {"best descending takes a higher", desc, O::Best, 0, 10, 15, 15},
      {"best ascending keeps the lower", asc, O::Best, 0, 10, 15, 10},
      {"best ascending takes a lower", asc, O::Best, 0, 10, 5, 5},
      {"board rule set", desc, O::Set, 0, 10, 5, 5},
      {"board rule increment", desc, O::Increment, 0, 10, 5, 15},
      {"sent set over best", desc, O::Best, 2, 10, 5, 5},
      {"sent increment", desc, O::Best, 3, 10, 5, 15},
      {"sent decrement stops at zero", desc, O::Best, 4, 10, 15, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset empties the board but keeps its rule, so each round must configure the board as well.
    // Without the reset the score of the round before would still take part.
    server_.Reset();
    server_.ConfigureBoard({"history", c.order, c.rule});
    const Player player = NewPlayer("device-0000060");
    ASSERT_EQ(Call(player, "POST", "/v2/leaderboard/history", Json{{"score", std::to_string(c.first)}}.dump()).status, 200);
    const Reply second = Call(player, "POST", "/v2/leaderboard/history",
                              Json{{"score", std::to_string(c.second)}, {"operator", c.operatorSent}}.dump());
    ASSERT_EQ(second.status, 200) << second.body;
    // The default "0" is needed by the decrement row, because the server leaves a zero score out
    // of its answer.
    EXPECT_EQ(second.json.value("score", "0"), std::to_string(c.expected));
    const auto contents = server_.BoardContents("history");
    ASSERT_EQ(contents->size(), 1u);
    EXPECT_EQ(contents->at(0).score, c.expected);
    // The count is 2 even where the first score was kept, so it counts accepted writes and not
    // improvements.
    EXPECT_EQ(contents->at(0).numScore, 2);
  }
}

// The rows run in order against one record. The first stores the metadata, the second sends an
// empty text and must find it unchanged, and the rest are refused for not being an object in text
// form.
TEST_F(LoopbackGameServerTest, MetadataMustBeJsonObjectTextWhenGiven) {
  const Player player = NewPlayer("device-0000070");
  struct Case {
    const char* metadata;
    int status;
    const char* stored;
  };
  const Case cases[] = {
      {R"({"username":"a","rankID":0})", 200, R"({"username":"a","rankID":0})"},
      {"", 200, R"({"username":"a","rankID":0})"},  // empty: kept as it was
      {"[1,2]", 400, nullptr},
      {"42", 400, nullptr},
      {"\"text\"", 400, nullptr},
      {"{not json", 400, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metadata);
    const Reply reply = Call(player, "POST", "/v2/leaderboard/movies", Json{{"score", "3"}, {"metadata", c.metadata}}.dump());
    EXPECT_EQ(reply.status, c.status) << reply.body;
    if (c.stored != nullptr) {
      EXPECT_EQ(server_.BoardContents("movies")->at(0).metadata, c.stored);
    }
  }
  EXPECT_EQ(server_.BoardContents("movies")->at(0).numScore, 2);  // refused writes left no trace
}

// Six records read two at a time make three pages, and following the cursor must give each record
// once and in rank order.
TEST_F(LoopbackGameServerTest, ListingRanksInBoardOrderAndPagesWithTheCursor) {
  const Player player = NewPlayer("device-0000080");
  // Empty owner ids are filled in by the server, and the ids come back in the order of the seeds.
  // Zero stands before twenty on purpose of order: the expected listing has others[4] ahead of
  // others[3], so ranking goes by score and not by insertion.
  const auto others = server_.SeedBoard("rank_1", {{{}, "fifty", 50, 0, "{}"},
                                                   {{}, "forty", 40, 0, "{}"},
                                                   {{}, "thirty", 30, 0, "{}"},
                                                   {{}, "zero", 0, 0, "{}"},
                                                   {{}, "twenty", 20, 0, "{}"}});
  // 35 falls between 40 and 30, so the player is third: 50, 40, 35, 30, 20, 0.
  ASSERT_EQ(Call(player, "POST", "/v2/leaderboard/rank_1", R"({"score":"35"})").json["rank"], "3");

  std::vector<std::string> owners;
  std::vector<std::string> ranks;
  std::string target = "/v2/leaderboard/rank_1?limit=2&owner_ids=" + player.userId;
  for (int page = 0; page < 3; ++page) {
    const Reply reply = Call(player, "GET", target);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json["rank_count"], "6");
    // The requested owner's record comes along on every page with its rank on the whole board,
    // whether or not the page itself contains it.
    ASSERT_EQ(reply.json["owner_records"].size(), 1u);
    EXPECT_EQ(reply.json["owner_records"][0]["rank"], "3");
    EXPECT_EQ(reply.json.contains("prev_cursor"), page > 0);
    for (const auto& record : reply.json["records"]) {
      owners.push_back(record["owner_id"]);
      ranks.push_back(record["rank"]);
    }
    if (page == 2) {
      EXPECT_FALSE(reply.json.contains("next_cursor"));
      EXPECT_FALSE(reply.json["records"][1].contains("score"));  // the zero score is left out
    } else {
      ASSERT_TRUE(reply.json.contains("next_cursor"));
      // The next request repeats the limit and owner ids, since the cursor is added to the query
      // and does not replace it.
      target = "/v2/leaderboard/rank_1?limit=2&owner_ids=" + player.userId +
               "&cursor=" + reply.json["next_cursor"].get<std::string>();
    }
  }
  EXPECT_EQ(owners, (std::vector<std::string>{others[0], others[1], player.userId, others[2], others[4], others[3]}));
  EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

  // Owner ids alone list no page; a cursor of another board is refused.
  const Reply ownersOnly = Call(player, "GET", "/v2/leaderboard/rank_1?owner_ids=" + others[1]);
  // Without a limit or a cursor, a request with owner ids gets only those owners' records and no
  // records field.
  EXPECT_FALSE(ownersOnly.json.contains("records"));
  EXPECT_EQ(ownersOnly.json["owner_records"][0]["rank"], "2");
  const std::string cursor = Call(player, "GET", "/v2/leaderboard/rank_1?limit=1").json["next_cursor"];
  EXPECT_EQ(Call(player, "GET", "/v2/leaderboard/rank_2?limit=1&cursor=" + cursor).status, 400);
}

// The limit may be 1 to 1000. Without one a single record comes back, and a limit above the
// board's size returns the three that exist. Asking for an owner without a record is not an error
// and leaves the page as it was.
TEST_F(LoopbackGameServerTest, ListingChecksLimitsOwnerIdsAndCursors) {
  const Player player = NewPlayer("device-0000090");
  server_.SeedBoard("rank_0", 3, 30, "{}");
  struct Case {
    std::string query;
    int status;
    std::size_t records;
  };
  const Case cases[] = {
      {"", 200, 1},  // no limit: one record
      {"?limit=1000", 200, 3},
      {"?limit=0", 400, 0},
      {"?limit=1001", 400, 0},
      {"?limit=ten", 400, 0},
      {"?limit=2&cursor=not-a-cursor", 400, 0},
      {"?limit=2&owner_ids=not-a-uuid", 400, 0},
      {"?limit=2&owner_ids=" + player.userId, 200, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const Reply reply = Call(player, "GET", "/v2/leaderboard/rank_0" + c.query);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    if (c.status == 200) {
      EXPECT_EQ(reply.json["records"].size(), c.records);
    } else {
      EXPECT_EQ(reply.json.value("code", 0), 3);
    }
  }
}

// Lists the rows around one owner. The window starts limit / 2 rows above the owner and is then
// moved to stay within the board, so it remains full at both ends.
TEST_F(LoopbackGameServerTest, AroundOwnerListsAWindowHoldingTheOwner) {
  std::vector<Server::SeedRecord> seeds;
  // Ten records from 100 down to 10. Five of them beat a score of 55, which puts the player at
  // rank 6 of 11.
  for (int score = 100; score >= 10; score -= 10) seeds.push_back({{}, {}, score, 0, "{}"});
  struct Case {
    const char* name;
    std::optional<std::int64_t> ownScore;  // none: no record of its own
    std::string query;
    std::vector<std::string> ranks;
  };
  // For rank 6, limit 2 starts at 6 - 1 = 5, limit 3 also at 5, and limit 5 at 6 - 2 = 4. For rank
  // 11 with limit 3 the start would be 10, but only 11 rows exist, so it moves back to 9. Rank 1
  // cannot start at 0 and stays at 1.
  const Case cases[] = {
      {"first, two rows", 200, "?limit=2", {"1", "2"}},
      {"middle, two rows", 55, "?limit=2", {"5", "6"}},
      {"middle, three rows", 55, "?limit=3", {"5", "6", "7"}},
      {"middle, five rows", 55, "?limit=5", {"4", "5", "6", "7", "8"}},
      {"last, three rows", 1, "?limit=3", {"9", "10", "11"}},
      {"no limit", 55, "", {"6"}},
      {"no record: the top", std::nullopt, "?limit=2", {"1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Reset();
    server_.SeedBoard("science", seeds);
    const Player player = NewPlayer("device-0000100");
    // Without a score the player is not on the board, and the listing falls back to its top rows.
    if (c.ownScore) {
      ASSERT_EQ(Call(player, "POST", "/v2/leaderboard/science", Json{{"score", std::to_string(*c.ownScore)}}.dump()).status, 200);
    }
    const Reply reply = Call(player, "GET", "/v2/leaderboard/science/owner/" + player.userId + c.query);
    ASSERT_EQ(reply.status, 200) << reply.body;
    std::vector<std::string> ranks;
    bool ownerListed = false;
    for (const auto& record : reply.json["records"]) {
      ranks.push_back(record["rank"]);
      ownerListed = ownerListed || record["owner_id"] == player.userId;
    }
    EXPECT_EQ(ranks, c.ranks);
    // The owner has to be in the window exactly when it has a record.
    EXPECT_EQ(ownerListed, c.ownScore.has_value());
  }
  const Player player = NewPlayer("device-0000101");
  // The cap is lower here than for the plain listing, which accepts a limit of 1000. An owner that
  // is not a well-formed id is 400 too.
  EXPECT_EQ(Call(player, "GET", "/v2/leaderboard/science/owner/" + player.userId + "?limit=101").status, 400);
  EXPECT_EQ(Call(player, "GET", "/v2/leaderboard/science/owner/" + player.userId + "?limit=0").status, 400);
  EXPECT_EQ(Call(player, "GET", "/v2/leaderboard/science/owner/someone?limit=2").status, 400);
}

// The player has records on two boards and a rival on one of them, so the deletion could go wrong
// in either direction: by owner or by board.
TEST_F(LoopbackGameServerTest, DeleteRemovesOnlyTheCallersRecord) {
  const Player a = NewPlayer("device-0000110");
  const Player b = NewPlayer("device-0000111");
  ASSERT_EQ(Call(a, "POST", "/v2/leaderboard/geography", R"({"score":"7"})").status, 200);
  ASSERT_EQ(Call(b, "POST", "/v2/leaderboard/geography", R"({"score":"9"})").status, 200);
  ASSERT_EQ(Call(a, "POST", "/v2/leaderboard/history", R"({"score":"1"})").status, 200);
  EXPECT_EQ(server_.RecordCountForOwner(a.userId), 2);

  const Reply deleted = Call(a, "DELETE", "/v2/leaderboard/geography");
  EXPECT_EQ(deleted.status, 200);
  EXPECT_EQ(deleted.body, "{}");
  EXPECT_EQ(server_.RecordCount("geography", a.userId), 0);
  EXPECT_EQ(server_.RecordCount("geography", b.userId), 1);
  EXPECT_EQ(server_.RecordCount("history", a.userId), 1);
  EXPECT_EQ(Call(a, "DELETE", "/v2/leaderboard/geography").status, 200);  // nothing left to delete
}

// Seeding skips the check that refuses such metadata in a normal write, so a board can hold text
// that is not JSON. The listing must pass it on unchanged and leave out an empty one.
TEST_F(LoopbackGameServerTest, SeededMetadataIsServedAsGivenAndEmptyMetadataIsLeftOut) {
  const Player player = NewPlayer("device-0000120");
  server_.SeedBoard("rank_5", {{{}, "broken", 30, 0, "{\"username\":"}, {{}, "blank", 20, 0, ""}});
  const Reply reply = Call(player, "GET", "/v2/leaderboard/rank_5?limit=10");
  ASSERT_EQ(reply.json["records"].size(), 2u);
  EXPECT_EQ(reply.json["records"][0]["metadata"], "{\"username\":");
  EXPECT_EQ(reply.json["records"][0]["username"], "broken");
  EXPECT_FALSE(reply.json["records"][1].contains("metadata"));
}

// ---- Storage ----

TEST_F(LoopbackGameServerTest, StorageRoundTripsValuesWithVersionsAndConditionalWrites) {
  const Player player = NewPlayer("device-0000130");
  const std::string value = R"({"language":1,"levelIndex":4,"sentence":"a \"quoted\" word"})";
  // The doubled inner braces matter. nlohmann reads a list of name and value pairs as an object,
  // so one more level of braces is needed to make "objects" an array with one object in it.
  const Reply written = Call(player, "PUT", "/v2/storage",
                             Json{{"objects", {{{"collection", "feedback_1"}, {"key", "level_4"}, {"value", value},
                                                {"permission_read", 2}, {"permission_write", 1}}}}}.dump());
  ASSERT_EQ(written.status, 200) << written.body;
  const Json ack = written.json["acks"][0];
  EXPECT_EQ(ack["collection"], "feedback_1");
  EXPECT_EQ(ack["key"], "level_4");
  EXPECT_EQ(ack["user_id"], player.userId);
  // The version is treated as opaque text: the test only requires that it is not empty, that a
  // read returns the same one, and that it changes with the value.
  const std::string version = ack["version"];
  EXPECT_FALSE(version.empty());

  const std::string readBody =
      Json{{"object_ids", {{{"collection", "feedback_1"}, {"key", "level_4"}, {"user_id", player.userId}}}}}.dump();
  const Reply read = Call(player, "POST", "/v2/storage", readBody);
  ASSERT_EQ(read.status, 200) << read.body;
  ASSERT_EQ(read.json["objects"].size(), 1u);
  const Json object = read.json["objects"][0];
  // Compared as text, so the server must return the value byte for byte, with the escaped quotes
  // and without reordering the fields.
  EXPECT_EQ(object["value"], value);
  EXPECT_EQ(object["version"], version);
  EXPECT_EQ(object["permission_read"], 2);
  EXPECT_EQ(object["permission_write"], 1);
  EXPECT_EQ(object["user_id"], player.userId);

  // Writes the same object again under a condition. "*" demands that the object does not exist
  // yet, and any other text must equal its current version. Both conditions fail with 400 before
  // the correct version gets through.
  const auto write = [&](const std::string& newValue, const std::string& condition) {
    return Call(player, "PUT", "/v2/storage",
                Json{{"objects", {{{"collection", "feedback_1"}, {"key", "level_4"}, {"value", newValue},
                                   {"version", condition}}}}}.dump());
  };
  EXPECT_EQ(write(R"({"n":1})", "*").status, 400);            // exists already
  EXPECT_EQ(write(R"({"n":1})", "not-the-version").status, 400);
  const Reply conditional = write(R"({"n":2})", version);
  ASSERT_EQ(conditional.status, 200) << conditional.body;
  EXPECT_NE(conditional.json["acks"][0]["version"], version);
  EXPECT_EQ(server_.StorageObjectOf("feedback_1", "level_4", player.userId)->value, R"({"n":2})");
}

// Read permission 0 hides an object even from its owner, 1 shows it to the owner only, and 2 to
// everyone.
TEST_F(LoopbackGameServerTest, StorageReadsHonourReadPermissionAndWritesAreChecked) {
  const Player owner = NewPlayer("device-0000140");
  const Player other = NewPlayer("device-0000141");
  ASSERT_EQ(Call(owner, "PUT", "/v2/storage",
                 Json{{"objects", {{{"collection", "c"}, {"key", "private"}, {"value", "{}"}, {"permission_read", 1}},
                                   {{"collection", "c"}, {"key", "public"}, {"value", "{}"}, {"permission_read", 2}},
                                   {{"collection", "c"}, {"key", "hidden"}, {"value", "{}"}, {"permission_read", 0}}}}}
                     .dump()).status, 200);
  // Asks for all three objects plus one that does not exist. Objects that are absent or not
  // readable are silently missing from the answer instead of turning it into an error, and the
  // rest keep the order of the request.
  const auto readKeys = [&](const Player& reader) {
    Json ids = Json::array();
    for (const char* key : {"private", "public", "hidden", "absent"}) {
      ids.push_back({{"collection", "c"}, {"key", key}, {"user_id", owner.userId}});
    }
    const Reply reply = Call(reader, "POST", "/v2/storage", Json{{"object_ids", ids}}.dump());
    std::vector<std::string> keys;
    for (const auto& object : reply.json["objects"]) keys.push_back(object["key"]);
    return keys;
  };
  EXPECT_EQ(readKeys(owner), (std::vector<std::string>{"private", "public"}));
  EXPECT_EQ(readKeys(other), (std::vector<std::string>{"public"}));

  // In turn: a value that is an array, a value that is not JSON, a missing key, a read permission
  // above 2, a write permission above 1, and an empty list. The final check makes sure none of
  // them stored anything.
  for (const char* bad : {R"({"objects":[{"collection":"c","key":"k","value":"[1]"}]})",
                          R"({"objects":[{"collection":"c","key":"k","value":"not json"}]})",
                          R"({"objects":[{"collection":"c","value":"{}"}]})",
                          R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_read":3}]})",
                          R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_write":2}]})",
                          R"({"objects":[]})"}) {
    SCOPED_TRACE(bad);
    const Reply reply = Call(owner, "PUT", "/v2/storage", bad);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json.value("code", 0), 3);
  }
  EXPECT_FALSE(server_.StorageObjectOf("c", "k", owner.userId));
}

// ---- Remote procedures ----

TEST_F(LoopbackGameServerTest, RpcPayloadsTravelAsJsonStringLiteralsAndIdsIgnoreCase) {
  std::vector<Server::RpcCall> calls;
  // The test thread waits inside Send, so this handler runs on another thread. Its entry is in
  // calls before the answer is sent, which is why calls can be read once the reply is here.
  server_.RegisterRpc("Echo", [&calls](const Server::RpcCall& call) {
    calls.push_back(call);
    // The received payload is encoded as a JSON string again, because it contains quotes that
    // would break the surrounding object.
    return Server::RpcOutcome::Payload("{\"got\":" + Json(call.payload).dump() + "}");
  });
  server_.RegisterRpc("Refuse", [](const Server::RpcCall&) { return Server::RpcOutcome::Error(9, "not now"); });
  // The return type is spelled out because a lambda that only throws would otherwise be deduced as
  // returning void.
  server_.RegisterRpc("Throws", [](const Server::RpcCall&) -> Server::RpcOutcome { throw std::runtime_error("broke"); });
  const Player player = NewPlayer("device-0000150");
  const std::string payload = R"({"score":3,"key":"k1"})";
  for (const char* id : {"Echo", "echo", "ECHO", "eChO"}) {
    SCOPED_TRACE(id);
    const Reply reply = Rpc(player, id, payload);
    ASSERT_EQ(reply.status, 200) << reply.body;
    ASSERT_TRUE(reply.json["payload"].is_string());
    EXPECT_EQ(Json::parse(reply.json["payload"].get<std::string>()), Json({{"got", payload}}));
  }
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].payload, payload);
  // The procedure was registered and first called as "Echo", so the handler sees the lowercase
  // form of the id.
  EXPECT_EQ(calls[0].id, "echo");
  EXPECT_EQ(calls[0].userId, player.userId);

  EXPECT_EQ(Rpc(player, "echo", std::nullopt).json["payload"], "{\"got\":\"\"}");  // GET: no payload

  struct Case {
    const char* name;
    std::string id;
    std::string body;
    std::string authorization;
    int status;
    int code;
  };
  // The first row sends the object itself instead of a string literal holding it, which is refused
  // before the handler runs. A procedure's own error keeps its code 9 and gives 400, while an
  // exception becomes 500 with code 13 rather than ending the server.
  const Case cases[] = {
      {"body is an object, not a string", "echo", payload, "Bearer " + player.token, 400, 3},
      {"unknown id", "NoSuchProcedure", "\"{}\"", "Bearer " + player.token, 404, 5},
      {"no token", "echo", "\"{}\"", "", 401, 16},
      {"procedure's own error", "refuse", "\"{}\"", "Bearer " + player.token, 400, 9},
      {"procedure throws", "throws", "\"{}\"", "Bearer " + player.token, 500, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply reply = Send("POST", "/v2/rpc/" + c.id, c.body, c.authorization);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.json.value("code", 0), c.code);
    EXPECT_TRUE(reply.json["error"].is_string());
    EXPECT_TRUE(reply.json["message"].is_string());
  }
  // Four spellings and one GET make five calls. The two refused requests to echo, one with a bad
  // body and one without a token, never reached the handler.
  EXPECT_EQ(calls.size(), 5u);
}

// ---- Race rooms ----

TEST_F(LoopbackGameServerTest, JoinAnswersTheRoomAsTextNestedInText) {
  // The clock is set before the login, so the token's lifetime counts from the new time.
  // 1700000000 seconds after the epoch is 2023-11-14 22:13:20 UTC, the create_time expected below.
  server_.SetNow(1'700'000'000);
  const Player player = NewPlayer("device-0000160");
  const std::string metadata = R"({"username":"Ann","country":"English","avatarIndex":"3","vip":"0","rankID":0,"perfectCount":0})";
  const Reply reply = Rpc(player, "JoinTournamentRoom", JoinPayload(600, 12, metadata));
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json room = RoomOfReply(reply);
  ASSERT_TRUE(room.is_object()) << reply.body;
  // Comparing the whole set of names catches extra fields as well as missing ones.
  std::set<std::string> fields;
  for (const auto& [name, unused] : room.items()) fields.insert(name);
  EXPECT_EQ(fields, (std::set<std::string>{"collection", "key", "user_id", "create_time", "value"}));
  EXPECT_EQ(room["create_time"], "2023-11-14T22:13:20Z");
  const Json value = ValueOfRoom(room);
  ASSERT_TRUE(value.is_object());
  // The metadata goes in through Json(...).dump() because it must remain text inside the value.
  // Comparing parsed JSON makes the order of the fields irrelevant. A completedRank of -1 stands
  // for a player who has not finished.
  EXPECT_EQ(value, Json::parse(R"({"duration":600,"maxPlayerCount":5,"playerCount":1,"status":1,"maxScore":12,
      "players":[{"userId":")" + player.userId + R"(","score":0,"hasShowResult":0,"metadata":)" +
                               Json(metadata).dump() + R"(,"completedRank":-1}]})"));
  EXPECT_EQ(server_.RoomOf(player.userId)->key, room["key"]);
}

TEST_F(LoopbackGameServerTest, JoinSeatsFivePerRoomThenOpensAnother) {
  std::vector<Player> players;
  std::vector<std::string> keys;
  for (int i = 0; i < 7; ++i) {
    players.push_back(NewPlayer("device-00002" + std::to_string(10 + i)));
    const Json room = RoomOfReply(Rpc(players.back(), "JoinTournamentRoom", JoinPayload(3600, 30)));
    keys.push_back(room["key"]);
    // The first five players fill one room and see counts 1 to 5. Players 5 and 6 land in the next
    // one, where i - 4 gives 1 and 2.
    EXPECT_EQ(ValueOfRoom(room)["playerCount"], i < 5 ? i + 1 : i - 4);
  }
  EXPECT_EQ(std::count(keys.begin(), keys.end(), keys[0]), 5);
  EXPECT_NE(keys[5], keys[0]);
  EXPECT_EQ(keys[6], keys[5]);

  // A player in a room gets it back instead of a second seat.
  const Json again = RoomOfReply(Rpc(players[2], "JoinTournamentRoom", JoinPayload(3600, 30)));
  EXPECT_EQ(again["key"], keys[0]);
  EXPECT_EQ(ValueOfRoom(again)["playerCount"], 5);
  const Json value = ValueOfRoom(again);
  // Players are listed in the order they joined, and asking again neither moves the third player
  // nor adds a second entry.
  std::vector<std::string> order;
  for (const auto& player : value["players"]) order.push_back(player["userId"]);
  EXPECT_EQ(order, (std::vector<std::string>{players[0].userId, players[1].userId, players[2].userId,
                                             players[3].userId, players[4].userId}));
}

// A room takes a new player only while it is running and only if both the duration and the target
// score are the same. One player per differing setting shows that each of them separates rooms by
// itself.
TEST_F(LoopbackGameServerTest, JoinMatchesRunningRoomsOfTheSameSettingsOnly) {
  server_.SetTokenLifetimes(std::chrono::hours(24), std::chrono::hours(48));  // outlive the room
  const Player first = NewPlayer("device-0000230");
  const std::string key = RoomOfReply(Rpc(first, "JoinTournamentRoom", JoinPayload(100, 30)))["key"];
  const Player otherTarget = NewPlayer("device-0000231");
  EXPECT_NE(RoomOfReply(Rpc(otherTarget, "JoinTournamentRoom", JoinPayload(100, 20)))["key"], key);
  const Player otherLength = NewPlayer("device-0000232");
  EXPECT_NE(RoomOfReply(Rpc(otherLength, "JoinTournamentRoom", JoinPayload(200, 30)))["key"], key);
  const Player same = NewPlayer("device-0000233");
  EXPECT_EQ(RoomOfReply(Rpc(same, "JoinTournamentRoom", JoinPayload(100, 30)))["key"], key);

  // The room lasts 100 seconds and is over once exactly 100 have passed. The default token
  // lifetime of 60 seconds would have ended before that.
  server_.AdvanceClock(std::chrono::seconds(100));  // the room's time is up
  EXPECT_EQ(server_.RoomStatus(key), Server::RoomOver);
  const Player late = NewPlayer("device-0000234");
  EXPECT_NE(RoomOfReply(Rpc(late, "JoinTournamentRoom", JoinPayload(100, 30)))["key"], key);
  // The first player is still seated in its finished room and sees it as over.
  const Json mine = RoomOfReply(Rpc(first, "GetTournamentRoom", std::nullopt));
  EXPECT_EQ(mine["key"], key);
  EXPECT_EQ(ValueOfRoom(mine)["status"], Server::RoomOver);
}

TEST_F(LoopbackGameServerTest, JoinFallsBackToServerDefaultsForMissingOrNonPositiveSettings) {
  struct Case {
    const char* name;
    std::string payload;
    int duration;
    int maxScore;
  };
  // Each setting falls back by itself: a time of 0 becomes 900 while the target 8 next to it is
  // kept, and a target of -1 becomes 7 while 120 is kept. Numbers sent as text count as missing.
  const Case cases[] = {
      {"both given", JoinPayload(120, 8), 120, 8},
      {"nothing given", "{}", 900, 7},
      {"empty payload", "", 900, 7},
      {"zero time", JoinPayload(0, 8), 900, 8},
      {"negative target", JoinPayload(120, -1), 120, 7},
      {"text instead of numbers", R"({"time":"120","maxScore":"8"})", 900, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Reset();
    // Comes after Reset and uses 900 and 7, values that no row sends, so a result that came from
    // the default can be told from one that was sent.
    server_.SetRaceDefaults(900, 7);
    const Player player = NewPlayer("device-0000240");
    const Reply reply = Rpc(player, "JoinTournamentRoom", c.payload);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const Json value = ValueOfRoom(RoomOfReply(reply));
    EXPECT_EQ(value["duration"], c.duration);
    EXPECT_EQ(value["maxScore"], c.maxScore);
  }
  const Player player = NewPlayer("device-0000241");
  // An empty payload means defaults, but text that is not a JSON object is refused, and the player
  // must not be seated by the failed call.
  for (const char* bad : {"[]", "not json", "42"}) {
    SCOPED_TRACE(bad);
    const Reply reply = Rpc(player, "JoinTournamentRoom", std::string(bad));
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json.value("code", 0), 3);
  }
  EXPECT_FALSE(server_.RoomOf(player.userId));
}

TEST_F(LoopbackGameServerTest, GetTournamentRoomIsEmptyWithoutARoom) {
  const Player player = NewPlayer("device-0000250");
  const Reply none = Rpc(player, "GetTournamentRoom", std::nullopt);
  ASSERT_EQ(none.status, 200);
  // Having no room is a normal answer: status 200 with an empty payload, not a 404.
  EXPECT_EQ(none.body, R"({"payload":""})");
  const std::string key = RoomOfReply(Rpc(player, "JoinTournamentRoom", JoinPayload(3600, 30)))["key"];
  EXPECT_EQ(RoomOfReply(Rpc(player, "gettournamentroom", std::nullopt))["key"], key);
}

// Three players share a room with a target of 5. Scores add up and stop at the target, and places
// are given from 0 in the order in which the target is reached.
TEST_F(LoopbackGameServerTest, ScoresClampAtTheTargetAndFinishersArePlacedInOrder) {
  const Player a = NewPlayer("device-0000260");
  const Player b = NewPlayer("device-0000261");
  const Player c = NewPlayer("device-0000262");
  const std::string key = RoomOfReply(Rpc(a, "JoinTournamentRoom", JoinPayload(3600, 5)))["key"];
  Rpc(b, "JoinTournamentRoom", JoinPayload(3600, 5));
  Rpc(c, "JoinTournamentRoom", JoinPayload(3600, 5));

  struct Step {
    const Player* player;
    int score;
    bool taken;
    int scoreAfter;
    int completedRankAfter;
  };
  // Player b's 12 is cut to 5 and takes place 0. Player a goes 3 + 2 = 5 for place 1, is refused
  // one more point, and c finishes third with place 2. Adding 0 counts as taken though it changes
  // nothing.
  const Step steps[] = {
      {&a, 3, true, 3, -1},
      {&b, 12, true, 5, 0},  // clamped, first to finish
      {&c, 0, true, 0, -1},
      {&a, 2, true, 5, 1},   // exactly the target, second to finish
      {&a, 1, false, 5, 1},  // a finisher adds nothing more
      {&c, 5, true, 5, 2},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.player->userId + " +" + std::to_string(step.score));
    const Reply reply = Rpc(*step.player, "AddScoreTournamentRoom", ScorePayload(step.score, key));
    ASSERT_EQ(reply.status, 200) << reply.body;
    // A refused score also has status 200, so the only sign of refusal is the empty payload.
    EXPECT_EQ(!reply.json["payload"].get<std::string>().empty(), step.taken);
    const auto room = server_.RoomOf(step.player->userId);
    const auto player = std::find_if(room->players.begin(), room->players.end(),
                                     [&](const Server::RacePlayer& p) { return p.userId == step.player->userId; });
    EXPECT_EQ(player->score, step.scoreAfter);
    EXPECT_EQ(player->completedRank, step.completedRankAfter);
    // Checks the answer itself next to the server's state, since the client works from the room it
    // gets back. A refused score brings no room to look at.
    if (step.taken) {
      const Json listed = PlayerIn(ValueOfRoom(RoomOfReply(reply)), step.player->userId);
      ASSERT_TRUE(listed.is_object());
      EXPECT_EQ(listed["score"], step.scoreAfter);
      EXPECT_EQ(listed["completedRank"], step.completedRankAfter);
    }
  }
}

// An upload sent again after its answer was lost carries the same upload id: the room counts it
// once and answers it as taken, even once the race is over; another id, or none, counts anew.
TEST_F(LoopbackGameServerTest, AScoreUploadRepeatedWithTheSameIdIsCountedOnce) {
  server_.SetTokenLifetimes(std::chrono::hours(24), std::chrono::hours(48));  // outlive the room
  const Player a = NewPlayer("device-0000265");
  const Player b = NewPlayer("device-0000266");
  const std::string key = RoomOfReply(Rpc(a, "JoinTournamentRoom", JoinPayload(3600, 30)))["key"];
  Rpc(b, "JoinTournamentRoom", JoinPayload(3600, 30));
  const auto upload = [&key](int score, const std::string& id) {
    return Json{{"score", score}, {"key", key}, {"uploadId", id}}.dump();
  };
  // Reads the score from the server instead of the reply, because a refused upload returns no
  // room. -1 means the player is not listed.
  const auto scoreOf = [this](const Player& player) {
    const auto room = server_.RoomOf(player.userId);
    for (const auto& p : room->players) {
      if (p.userId == player.userId) return p.score;
    }
    return -1;
  };
  struct Step {
    const Player* player;
    int score;
    std::string id;
    bool advanceToTheEnd;
    bool taken;
    int scoreAfter;
  };
  // Player a's score goes 3, 3, 5, 7, 9 and stays there. The repeat of "up-1" comes after other
  // uploads, so the server must remember more than the latest id, and it must look for a repeat
  // before it refuses a finished race.
  const Step steps[] = {
      {&a, 3, "up-1", false, true, 3},
      {&a, 3, "up-1", false, true, 3},  // the same upload again: not counted twice
      {&a, 2, "up-2", false, true, 5},
      {&a, 2, "", false, true, 7},      // without an id every upload counts
      {&a, 2, "", false, true, 9},
      {&b, 4, "up-1", false, true, 4},  // another player's upload of the same id is its own
      {&a, 3, "up-1", true, true, 9},   // the race is over, the repeat still answers as taken
      {&a, 1, "up-3", false, false, 9},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.player->userId + " +" + std::to_string(step.score) + " " + step.id);
    // The whole race length passes before the repeat in the second to last row. The new id in the
    // last row then meets a finished race and is refused.
    if (step.advanceToTheEnd) server_.AdvanceClock(std::chrono::seconds(3600));
    const Reply reply = Rpc(*step.player, "AddScoreTournamentRoom", upload(step.score, step.id));
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(!reply.json["payload"].get<std::string>().empty(), step.taken);
    EXPECT_EQ(scoreOf(*step.player), step.scoreAfter);
  }
  EXPECT_EQ(Rpc(a, "AddScoreTournamentRoom", Json{{"score", 1}, {"key", key}, {"uploadId", 5}}.dump()).status, 400)
      << "an upload id that is not text";
}

TEST_F(LoopbackGameServerTest, ScoresAreRefusedOutsideARunningSeat) {
  server_.SetTokenLifetimes(std::chrono::hours(24), std::chrono::hours(48));  // outlive the room
  using MakePayload = std::function<std::string(const Player&, const std::string&)>;
  struct Case {
    const char* name;
    // A function rather than a fixed text, because the key exists only after the join. Some rows
    // also use it to bring about the situation they test, such as ending the race.
    MakePayload payload;  // made after the player has joined a room with the given key
    int status;           // 200 with an empty payload: refused by the rules
  };
  // Breaking the rules of the race gives 200 with an empty payload, and malformed input gives 400.
  // The other room uses a target of 9 so that the second player is not seated in the first
  // player's room, whose target is 30.
  const Case cases[] = {
      {"another room's key",
       [this](const Player&, const std::string&) {
         const Player other = NewPlayer("device-0000271");
         const std::string otherKey = RoomOfReply(Rpc(other, "JoinTournamentRoom", JoinPayload(3600, 9)))["key"];
         return ScorePayload(1, otherKey);
       },
       200},
      {"unknown key", [](const Player&, const std::string&) { return ScorePayload(1, "nope"); }, 200},
      {"room over",
       [this](const Player&, const std::string& key) {
         server_.AdvanceClock(std::chrono::seconds(3600));
         return ScorePayload(1, key);
       },
       200},
      {"result already shown",
       [this](const Player& player, const std::string& key) {
         Rpc(player, "UpdateShowResultTournamentRoom", ScorePayload(0, key));
         return ScorePayload(1, key);
       },
       200},
      {"negative score", [](const Player&, const std::string& key) { return ScorePayload(-1, key); }, 400},
      {"no key", [](const Player&, const std::string&) { return std::string(R"({"score":1})"); }, 400},
      {"not an object", [](const Player&, const std::string&) { return std::string("[1]"); }, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Reset();
    const Player player = NewPlayer("device-0000270");
    const std::string key = RoomOfReply(Rpc(player, "JoinTournamentRoom", JoinPayload(3600, 30)))["key"];
    const std::string payload = c.payload(player, key);
    const Reply reply = Rpc(player, "AddScoreTournamentRoom", payload);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    if (c.status == 200) {
      EXPECT_EQ(reply.body, R"({"payload":""})");
    }
    // Goes through all rooms, so a score credited to the wrong room or player would be found too.
    for (const auto& room : server_.Rooms()) {
      for (const auto& p : room.players) EXPECT_EQ(p.score, 0);
    }
  }
}

// A player who has seen the result leaves the room as far as the lookup goes but stays on its
// list, so the others still see the full standings.
TEST_F(LoopbackGameServerTest, ShowResultMarksThePlayerAndFreesItFromTheRoom) {
  const Player a = NewPlayer("device-0000280");
  const Player b = NewPlayer("device-0000281");
  const Player stranger = NewPlayer("device-0000282");
  const std::string key = RoomOfReply(Rpc(a, "JoinTournamentRoom", JoinPayload(3600, 2)))["key"];
  Rpc(b, "JoinTournamentRoom", JoinPayload(3600, 2));
  Rpc(a, "AddScoreTournamentRoom", ScorePayload(2, key));

  const Reply shown = Rpc(a, "UpdateShowResultTournamentRoom", ScorePayload(0, key));
  ASSERT_EQ(shown.status, 200) << shown.body;
  EXPECT_EQ(PlayerIn(ValueOfRoom(RoomOfReply(shown)), a.userId)["hasShowResult"], 1);
  EXPECT_EQ(PlayerIn(ValueOfRoom(RoomOfReply(shown)), b.userId)["hasShowResult"], 0);
  EXPECT_EQ(Rpc(a, "GetTournamentRoom", std::nullopt).body, R"({"payload":""})");
  EXPECT_EQ(RoomOfReply(Rpc(b, "GetTournamentRoom", std::nullopt))["key"], key);  // the others stay
  // Marking works although the player is already freed, so a client that lost the first answer can
  // repeat the call.
  EXPECT_EQ(Rpc(a, "UpdateShowResultTournamentRoom", ScorePayload(0, key)).status, 200);  // again: same answer

  // Freed, the player joins a new room even though its old one has seats left.
  const Json next = RoomOfReply(Rpc(a, "JoinTournamentRoom", JoinPayload(3600, 2)));
  EXPECT_NE(next["key"], key);
  EXPECT_EQ(ValueOfRoom(next)["playerCount"], 1);
  // The first room made is at the front. It keeps both players even though one of them now has a
  // seat elsewhere.
  EXPECT_EQ(server_.Rooms().front().players.size(), 2u);  // the old room still lists it

  // A room that exists but does not list the caller gives 403, and a key that belongs to no room
  // gives 404.
  const Reply notListed = Rpc(stranger, "UpdateShowResultTournamentRoom", ScorePayload(0, key));
  EXPECT_EQ(notListed.status, 403);
  EXPECT_EQ(notListed.json.value("code", 0), 7);
  EXPECT_EQ(Rpc(stranger, "UpdateShowResultTournamentRoom", ScorePayload(0, "nope")).status, 404);
}

// Places a room directly, past the rules for joining: seven players instead of five, and a
// duration of 0 that makes it over from the start.
TEST_F(LoopbackGameServerTest, PutRoomServesAFabricatedRoomToItsPlayers) {
  const Player player = NewPlayer("device-0000290");
  Server::RaceRoom room;
  room.duration = 0;
  room.maxScore = 30;
  // The values are user id, score, shown flag, metadata and finishing place. The empty metadata
  // must reach the client as it is.
  for (int i = 0; i < 6; ++i) room.players.push_back({"other-" + std::to_string(i), i, 0, "", -1});
  room.players.push_back({player.userId, 3, 0, "{\"username\":\"me\"}", 2});
  const std::string key = server_.PutRoom(room);

  const Json value = ValueOfRoom(RoomOfReply(Rpc(player, "GetTournamentRoom", std::nullopt)));
  // The room was given no player count, so the 7 comes from the list: six others and the player.
  EXPECT_EQ(value["playerCount"], 7);
  EXPECT_EQ(value["duration"], 0);
  EXPECT_EQ(value["status"], Server::RoomOver);
  EXPECT_EQ(value["players"][0]["metadata"], "");
  EXPECT_EQ(PlayerIn(value, player.userId)["completedRank"], 2);
  EXPECT_EQ(server_.RoomOf("other-3")->key, key);
}

// Twelve joins at the same time would overfill a room, or open too many, if finding a free seat
// and taking it were not one step on the server.
TEST_F(LoopbackGameServerTest, ConcurrentJoinsNeverOverbookARoom) {
  std::vector<Player> players;
  for (int i = 0; i < 12; ++i) players.push_back(NewPlayer("device-00003" + std::to_string(10 + i)));
  std::vector<std::thread> threads;
  // Sized before the threads start, so each writes its own element and the vector never moves. The
  // checks wait until all threads are joined.
  std::vector<int> statuses(players.size());
  for (std::size_t i = 0; i < players.size(); ++i) {
    threads.emplace_back([this, &players, &statuses, i] {
      // Each thread has its own connection, so the requests can overlap instead of queuing on the
      // shared client.
      auto client = MakeClient();
      statuses[i] = Rpc(*client, players[i], "JoinTournamentRoom", JoinPayload(3600, 30)).status;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 12);
  std::vector<std::size_t> sizes;
  std::set<std::string> seated;
  for (const auto& room : server_.Rooms()) {
    sizes.push_back(room.players.size());
    for (const auto& player : room.players) seated.insert(player.userId);
  }
  // Twelve players fill two rooms of five and leave two in a third. The set of ids then shows that
  // nobody was seated twice or lost.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 5, 2}));
  EXPECT_EQ(seated.size(), 12u);
}

// ---- Faults, delays and the request log ----

TEST_F(LoopbackGameServerTest, EachFaultReplacesTheNextAnswersWithoutTouchingTheServer) {
  struct Case {
    const char* name;
    Server::FaultKind kind;
    // Judges only the answer the client sees. What the server did meanwhile is checked in the same
    // way for every kind after the faults are used up.
    std::function<void(const Reply&)> check;
  };
  const Case cases[] = {
      {"status", Server::FaultKind::Status,
       [](const Reply& r) {
         EXPECT_EQ(r.status, 503);
         EXPECT_EQ(r.json.value("code", 0), 14);
       }},
      {"empty body", Server::FaultKind::EmptyBody,
       [](const Reply& r) {
         EXPECT_EQ(r.status, 200);
         EXPECT_EQ(r.body, "");
       }},
      {"malformed JSON", Server::FaultKind::MalformedJson,
       [](const Reply& r) {
         EXPECT_EQ(r.status, 200);
         EXPECT_FALSE(r.body.empty());
         EXPECT_TRUE(r.json.is_discarded());
       }},
      {"dropped connection", Server::FaultKind::DropConnection, [](const Reply& r) { EXPECT_EQ(r.status, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Reset();
    const Player player = NewPlayer("device-0000300");
    // The values are the kind, the status to answer, the number of requests it applies to, the
    // path it is limited to, and whether the request is handled first. The status matters for the
    // first kind only; an empty or malformed body comes with 200.
    server_.InjectFault({c.kind, 503, 2, "/v2/leaderboard/", false});
    // Both faults are used up here. The write after them is the first one the server handles, so
    // the board must hold a single record with score 5 and a write count of 1; a handled 10 or 20
    // would raise that count.
    for (const char* score : {"10", "20"}) c.check(Call(player, "POST", "/v2/leaderboard/rank_2", Json{{"score", score}}.dump()));
    EXPECT_EQ(Call(player, "POST", "/v2/leaderboard/rank_2", R"({"score":"5"})").status, 200);
    const auto contents = server_.BoardContents("rank_2");
    ASSERT_EQ(contents->size(), 1u);
    EXPECT_EQ(contents->at(0).score, 5);
    EXPECT_EQ(contents->at(0).numScore, 1);
  }
}

// Four faults wait at the same time, and the requests come in a different order from the one they
// were set in. Each must meet the fault of its own path.
TEST_F(LoopbackGameServerTest, HelpersInjectTheirFaultsForTheirPathOnly) {
  const Player player = NewPlayer("device-0000310");
  server_.FailNext(1, 500, "/v2/rpc/");
  server_.AnswerEmptyNext(1, "/v2/account");
  server_.AnswerMalformedNext(1, "/v2/storage");
  server_.DropNext(1, "/v2/leaderboard/");

  // The fault was set for "/v2/leaderboard/" and hits a longer path, so the given path is matched
  // as a prefix.
  EXPECT_EQ(Call(player, "GET", "/v2/leaderboard/rank_0/owner/" + player.userId).status, 0);
  const Reply rpc = Rpc(player, "GetTournamentRoom", std::nullopt);
  EXPECT_EQ(rpc.status, 500);
  EXPECT_EQ(rpc.json.value("code", 0), 13);
  EXPECT_TRUE(rpc.json.contains("error"));  // the procedure handler's error shape
  EXPECT_EQ(Call(player, "GET", "/v2/account").body, "");
  EXPECT_TRUE(Call(player, "POST", "/v2/storage", "{}").json.is_discarded());
  // Each fault was used up by its own path.
  EXPECT_EQ(Call(player, "GET", "/v2/leaderboard/rank_0/owner/" + player.userId).status, 200);
  EXPECT_EQ(Rpc(player, "GetTournamentRoom", std::nullopt).status, 200);
  EXPECT_EQ(Call(player, "GET", "/v2/account").json["user"]["id"], player.userId);
  EXPECT_EQ(Call(player, "POST", "/v2/storage", "{}").body, "{}");

  // Without a path a fault applies to requests of any kind. Clearing removes it with all five of
  // its uses left.
  server_.FailNext(5, 503);
  server_.ClearFaults();
  EXPECT_EQ(Call(player, "GET", "/v2/account").status, 200);
}

TEST_F(LoopbackGameServerTest, AFaultAfterHandlingLosesOnlyTheAnswer) {
  const Player player = NewPlayer("device-0000320");
  const std::string key = RoomOfReply(Rpc(player, "JoinTournamentRoom", JoinPayload(3600, 30)))["key"];
  // The final true lets the server handle the request before the connection is dropped. The client
  // sees status 0 while the 4 points are already counted, the situation in which a repeated upload
  // needs an id.
  server_.InjectFault({Server::FaultKind::DropConnection, 0, 1, "/v2/rpc/", true});
  EXPECT_EQ(Rpc(player, "AddScoreTournamentRoom", ScorePayload(4, key)).status, 0);
  EXPECT_EQ(server_.RoomOf(player.userId)->players[0].score, 4);
}

TEST_F(LoopbackGameServerTest, ADelayHoldsAnswersBackPastAClientsTimeout) {
  const Player player = NewPlayer("device-0000330");
  server_.SetDelay(std::chrono::milliseconds(2000), "/v2/account");
  auto impatient = MakeClient();
  // 100,000 microseconds, so this client gives up after a tenth of a second, long before the 2
  // second delay is over.
  impatient->set_read_timeout(0, 100'000);
  const Reply late = Send(*impatient, "GET", "/v2/account", {}, "Bearer " + player.token);
  EXPECT_EQ(late.status, 0);
  // The first answer is still being held back at this point, so the server has to serve other
  // requests meanwhile. The path without a delay must answer within the same short timeout.
  EXPECT_EQ(Send(*impatient, "GET", "/v2/leaderboard/rank_0", {}, "Bearer " + player.token).status, 200);
  server_.SetDelay(std::chrono::milliseconds(0), "/v2/account");
  EXPECT_EQ(Send(*impatient, "GET", "/v2/account", {}, "Bearer " + player.token).status, 200);
}

TEST_F(LoopbackGameServerTest, TheRequestLogRecordsWhatArrivedAndWhatWasAnswered) {
  const Player player = NewPlayer("device-0000340");
  // Removes the login made by NewPlayer, so the entries below count from the first request of the
  // test.
  server_.ClearRequests();
  const std::string query = "limit=2&owner_ids=" + player.userId;
  Call(player, "GET", "/v2/leaderboard/rank_4?" + query);
  const std::string body = R"({"score":"3","subscore":"1"})";
  Call(player, "POST", "/v2/leaderboard/rank_4", body);
  Send("GET", "/v2/account");
  // No path is given, so the very next request is dropped, whichever it is.
  server_.DropNext(1);
  Rpc(player, "GetTournamentRoom", std::nullopt);

  const auto log = server_.Requests();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].path, "/v2/leaderboard/rank_4");
  // The query is logged as it was sent, without the question mark, and its parameters are also
  // available by name.
  EXPECT_EQ(log[0].query, query);
  EXPECT_EQ(log[0].params.count("owner_ids"), 1u);
  // The header was sent as "Authorization", so the lookup ignores case.
  EXPECT_EQ(log[0].Header("authorization"), "Bearer " + player.token);
  EXPECT_EQ(log[0].Header("Accept"), "application/json");
  EXPECT_EQ(log[0].status, 200);
  EXPECT_EQ(log[1].method, "POST");
  EXPECT_EQ(log[1].body, body);
  EXPECT_EQ(log[1].Header("Content-Type"), "application/json");
  EXPECT_EQ(log[2].status, 401);
  // A request whose connection was dropped still leaves an entry. Its status 0 matches what the
  // client saw.
  EXPECT_TRUE(log[3].dropped);
  EXPECT_EQ(log[3].status, 0);
  EXPECT_EQ(server_.RequestsTo("/v2/leaderboard/").size(), 2u);
  server_.ClearRequests();
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(LoopbackGameServerTest, ResetForgetsPlayersButKeepsBoardRules) {
  const Player player = NewPlayer("device-0000350");
  server_.ConfigureBoard({"sports", Server::SortOrder::Ascending, Server::Operator::Set});
  Call(player, "POST", "/v2/leaderboard/sports", R"({"score":"4"})");
  Rpc(player, "JoinTournamentRoom", JoinPayload(3600, 30));
  // Three failures are left waiting on purpose of the check below: if Reset kept them, the new
  // login would get a 500.
  server_.FailNext(3, 500);
  server_.Reset();

  // The token has not expired and was issued by this server, but a valid signature is not enough
  // once its account no longer exists.
  EXPECT_EQ(Call(player, "GET", "/v2/account").status, 401);  // the account is gone
  EXPECT_FALSE(server_.UserIdOfDevice("device-0000350"));
  EXPECT_TRUE(server_.Rooms().empty());
  EXPECT_TRUE(server_.BoardContents("sports")->empty());
  const Player again = NewPlayer("device-0000350");  // no fault left
  Call(again, "POST", "/v2/leaderboard/sports", R"({"score":"9"})");
  Call(again, "POST", "/v2/leaderboard/sports", R"({"score":"2"})");
  // The later 2 replaces the 9, which a descending board that keeps the best score would not
  // allow.
  EXPECT_EQ(server_.BoardContents("sports")->at(0).score, 2);  // still the set rule
}

TEST_F(LoopbackGameServerTest, StopEndsServing) {
  const Player player = NewPlayer("device-0000360");
  server_.Stop();
  EXPECT_FALSE(server_.Running());
  EXPECT_EQ(Call(player, "GET", "/v2/account").status, 0);
  // A stopped server can be started again. The client is made anew because the port may have
  // changed, and the old token still works, so the account and the signing key outlive the stop.
  ASSERT_TRUE(server_.Start());
  auto client = MakeClient();
  EXPECT_EQ(Send(*client, "GET", "/v2/account", {}, "Bearer " + player.token).status, 200);
}

}  // namespace
