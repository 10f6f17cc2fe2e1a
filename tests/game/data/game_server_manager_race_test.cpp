/*
 * Checks the race calls of the server manager in two layers: the payload a call sends with the
 * meaning of its reply, and the conversion of a room reply into room data for one player. Call
 * tests log in, script a procedure with Answer and look at the recorded request with PayloadOf.
 * Conversion tests build a reply with RoomReply and hand it to the static converter through
 * Convert, without a login. Bad metadata costs one player a placeholder, while an unreadable room
 * or a missing own player costs the whole result.
 */
#include "game/data/game_server_manager.h"

#include "engine/node.h"
#include "game/core/constants.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/enums.h"
#include "tests/game/data/game_server_fixture.h"
#include "tests/support/scoped_time_zone.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

using Fenra::Database::GameServerManager;
using Fenra::UI::Modules::RoomData;
using TestSupport::FakeGameServerClient;
using TestSupport::ScopedTimeZone;
using Json = nlohmann::ordered_json;

// The own user ID in the conversion tests; tests that log in use the account's ID instead.
constexpr const char* kMe = "me";

// The defaults describe a player still racing, with metadata that reads without a placeholder, so
// a test sets only what it is about.
struct PlayerRow {
  std::string userId;
  int score = 0;
  std::optional<int> completedRank = -1;  // none: the field is left out
  Json metadata = R"({"username":"Named","country":"English","avatarIndex":"3","vip":"0","rankID":0,"perfectCount":0})";
};

// A room reply as the server sends it: the room object with its value as JSON text. A metadata
// that is a string is sent as that text; null is sent as JSON null.
std::string RoomReply(const std::vector<PlayerRow>& rows, int duration = 3600, int status = 1,
                      const std::string& createTime = "2024-05-01T10:00:00Z") {
  Json players = Json::array();
  for (const PlayerRow& row : rows) {
    Json player = {{"userId", row.userId}, {"score", row.score}, {"hasShowResult", 0}};
    player["metadata"] = row.metadata.is_string() || row.metadata.is_null() ? row.metadata : Json(row.metadata.dump());
    if (row.completedRank) player["completedRank"] = *row.completedRank;
    players.push_back(player);
  }
  // The player count follows the rows while the maximum stays 5, so a reply with six rows claims
  // more players than the room allows.
  const Json value = {{"duration", duration}, {"maxPlayerCount", 5}, {"playerCount", rows.size()},
                      {"status", status},     {"maxScore", 30},      {"players", players}};
  // The value is dumped to text inside the room object, so a reader has to parse twice, and the
  // inner text can be broken while the outer one is valid.
  const Json room = {{"collection", "tournament_rooms"}, {"key", "room-1"}, {"user_id", "system"},
                     {"create_time", createTime},        {"value", value.dump()}};
  return room.dump();
}

// Keeps the order of the players, so comparing the result checks order as well as membership. The
// room must have its value.
std::vector<std::string> Ids(const RoomData& room) {
  std::vector<std::string> ids;
  for (const auto& player : room.valueClass->players) ids.push_back(player->userId);
  return ids;
}

std::optional<RoomData> Convert(const std::string& reply) {
  return GameServerManager::ConvertToRoomData(reply, kMe, GameServerManager::DefaultAvatarCount);
}

class GameServerManagerRaceTest : public TestSupport::GameServerFixture {
 protected:
  GameServerManagerRaceTest() {
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    Fenra::PrefsHelper::SetSelectedLanguage(37);
  }

  // Answers the procedure with the given reply and records its payloads.
  void Answer(const std::string& id, std::string reply) {
    // The reply is captured by copy, because the handler runs after this function has returned.
    // Calling Answer again with the same ID replaces the earlier reply.
    fake_.SetRpcHandler(id, [reply](const FakeGameServerClient::Session&, const std::optional<std::string>&) {
      return FakeGameServerClient::Result<std::string>(reply);
    });
  }

  std::optional<std::string> PayloadOf(const std::string& id) const {
    // Gives the payload of the first matching call only. A call without a payload and no call at
    // all both return none, but the second also records a failure.
    for (const auto& call : fake_.CallsOf("Rpc")) {
      if (call.args["id"] == id) return call.args["payload"].is_null() ? std::nullopt : std::optional(call.args["payload"].get<std::string>());
    }
    ADD_FAILURE() << "no call of " << id;
    return std::nullopt;
  }

  Fenra::RemoteConfigManager* remote_ = nullptr;
};

// ---- Payloads ----

TEST_F(GameServerManagerRaceTest, TheJoinPayloadCarriesTheRemoteRaceSettingsAndTheNestedMetadataText) {
  LogIn();
  ASSERT_TRUE(Await(manager_->UpdateUsername("Ayşe")).Value());
  // Values other than the usual 3600 and 30, so the payload can only have taken them from the
  // remote config.
  remote_->rfpDuration = 1800;
  remote_->rfpMaxScore = 12;
  Fenra::PrefsHelper::SetSelectedAvatar(4);
  Fenra::PrefsHelper::SetVip(true);
  device_.SetLanguage(37);
  // The reply has to seat the own player, or the conversion would give no room and the join would
  // count as failed.
  Answer("JoinTournamentRoom", RoomReply({{manager_->Account()->userId, 0}}));

  ASSERT_TRUE(Await(manager_->JoinTournamentRoom()).has_value());
  // Compared as text, so the order of the keys matters. The metadata is a JSON string inside the
  // JSON, with avatar and vip as text but rankID and perfectCount as numbers, and the non-ASCII
  // letter is not escaped.
  const std::string expected =
      R"({"time":1800,"metaData":"{\"username\":\"Ayşe\",\"country\":\"Turkish\",\"avatarIndex\":\"4\",\"vip\":\"1\",\"rankID\":0,\"perfectCount\":0}","maxScore":12})";
  EXPECT_EQ(PayloadOf("JoinTournamentRoom"), expected);
}

TEST_F(GameServerManagerRaceTest, TheJoinNameFallsBackToTheUserNameAndUnknownLanguagesToUnknown) {
  LogIn();
  // The saved language is still the 37 from the constructor, yet the country becomes Unknown: it
  // follows the device's language, not the saved one.
  device_.SetLanguage(Platform::Device::kUnknownLanguage);
  const auto meta = manager_->BuildJoinMetadata();
  EXPECT_EQ(meta.username, manager_->Account()->username);
  EXPECT_EQ(meta.country, "Unknown");
  EXPECT_EQ(meta.vip, "0");
  EXPECT_EQ(meta.avatarIndex, "0");
}

TEST_F(GameServerManagerRaceTest, ScoreAndResultCallsSendScoreDataAndReadTheirReplies) {
  LogIn();
  Answer("AddScoreTournamentRoom", "{\"taken\":true}");
  // An empty reply means different things to the two calls: the result call takes it as success,
  // the score call as a score that was not taken.
  Answer("UpdateShowResultTournamentRoom", "");
  EXPECT_TRUE(Await(manager_->AddScoreTournamentRoom(3, "k1", "up-1")));
  EXPECT_EQ(PayloadOf("AddScoreTournamentRoom"), R"({"score":3,"key":"k1","uploadId":"up-1"})");
  EXPECT_TRUE(Await(manager_->UpdateShowResultTournamentRoom("k1"))) << "an empty reply still counts";
  // Both calls send the same three fields; those without a meaning here go out as 0 and empty
  // text.
  EXPECT_EQ(PayloadOf("UpdateShowResultTournamentRoom"), R"({"score":0,"key":"k1","uploadId":""})");

  Answer("AddScoreTournamentRoom", "");
  EXPECT_FALSE(Await(manager_->AddScoreTournamentRoom(1, "k1"))) << "an empty reply means not taken";
  // A refusal by the server and a broken connection both end as false, so the caller cannot tell
  // them from a score that was not taken.
  fake_.FailNext("Rpc", FakeGameServerClient::ServerError(403, 7, "not in room"));
  EXPECT_FALSE(Await(manager_->UpdateShowResultTournamentRoom("k1")));
  fake_.FailNext("Rpc", FakeGameServerClient::TransportError());
  EXPECT_FALSE(Await(manager_->AddScoreTournamentRoom(1, "k1")));
}

TEST_F(GameServerManagerRaceTest, NoRoomOnTheServerGivesThePlaceholderRoomOfTheRemoteLength) {
  LogIn();
  remote_->rfpDuration = 2400;
  Answer("GetTournamentRoom", "");
  const auto room = Await(manager_->GetTournamentRoom());
  ASSERT_TRUE(room.has_value());
  EXPECT_EQ(room->key, "new");
  ASSERT_TRUE(room->valueClass.has_value());
  EXPECT_EQ(room->valueClass->status, static_cast<int>(RoomStatus::READY));
  EXPECT_EQ(room->valueClass->duration, 2400);
  // Only the duration comes from the remote config; the placeholder's maximum score stays 0.
  EXPECT_EQ(room->valueClass->maxScore, 0);
  EXPECT_TRUE(room->valueClass->players.empty());
  // Exact equality works because the manual clock stands still unless a test moves it.
  EXPECT_EQ(room->createDateTime, clock_.Now());
  EXPECT_TRUE(room->value.empty());
  EXPECT_TRUE(PayloadOf("GetTournamentRoom") == std::nullopt) << "the room read carries no payload";
}

TEST_F(GameServerManagerRaceTest, ARoomReplyIsConvertedForTheAccountAndAFailedCallGivesNone) {
  LogIn();
  const std::string me = manager_->Account()->userId;
  // The other player comes first, so the own one must be found by ID and not by position.
  Answer("GetTournamentRoom", RoomReply({{"other", 4}, {me, 6}}));
  auto room = Await(manager_->GetTournamentRoom());
  ASSERT_TRUE(room.has_value());
  EXPECT_EQ(room->key, "room-1");
  EXPECT_EQ(room->valueClass->MyPlayerData()->score, 6);

  // Broken text gives no room at all, just as a failed call does. Only an empty reply stands for
  // having no room and gives the placeholder.
  Answer("GetTournamentRoom", "{broken");
  EXPECT_FALSE(Await(manager_->GetTournamentRoom()).has_value());
  fake_.FailNext("Rpc", FakeGameServerClient::ServerError(500, 13, "down"));
  EXPECT_FALSE(Await(manager_->JoinTournamentRoom()).has_value());
}

// ---- Room conversion ----

TEST_F(GameServerManagerRaceTest, ARoomIsTrimmedToFiveByDroppingTheLowestOtherPlayersNeverTheOwn) {
  struct Case {
    std::vector<PlayerRow> players;
    std::vector<std::string> kept;
  };
  const std::vector<Case> cases = {
      // Six players: the own one has the lowest score and stays; of the two equally low others the
      // one listed last goes.
      {{{"a", 9}, {"b", 3}, {kMe, 1}, {"c", 3}, {"d", 7}, {"e", 5}}, {"a", "b", kMe, "d", "e"}},
      // Seven players: the two lowest others go.
      {{{kMe, 0}, {"a", 2}, {"b", 8}, {"c", 1}, {"d", 6}, {"e", 4}, {"f", 9}}, {kMe, "b", "d", "e", "f"}},
      // Five players stay as they are.
      {{{"a", 0}, {"b", 0}, {kMe, 0}, {"c", 0}, {"d", 0}}, {"a", "b", kMe, "c", "d"}},
  };
  for (const Case& c : cases) {
    const auto room = Convert(RoomReply(c.players));
    ASSERT_TRUE(room.has_value());
    // Compared as lists, so those who stay must also keep the order of the reply: the first case
    // leaves a, b, me, d, e and is not sorted by score.
    EXPECT_EQ(Ids(*room), c.kept);
  }
}

TEST_F(GameServerManagerRaceTest, AReplyWithoutTheOwnPlayerOrUnreadablePartsGivesNone) {
  // The own player is missing both from a small room and from one that needs trimming. The rest
  // break one layer each: the outer text, the inner value, the type of a score, or the creation
  // time.
  const std::string cases[] = {
      RoomReply({{"a", 1}, {"b", 2}}),
      RoomReply({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}}),
      "",
      "[]",
      "{not json",
      R"({"key":"room-1","create_time":"2024-05-01T10:00:00Z","value":"{broken"})",
      R"({"key":"room-1","create_time":"2024-05-01T10:00:00Z"})",
      R"({"key":"room-1","create_time":"2024-05-01T10:00:00Z","value":"{\"players\":[{\"userId\":\"me\",\"score\":\"lots\"}]}"})",
      RoomReply({{kMe, 1}}, 3600, 1, "yesterday"),
      RoomReply({{kMe, 1}}, 3600, 1, ""),
  };
  for (const std::string& reply : cases) {
    EXPECT_FALSE(Convert(reply).has_value()) << reply;
  }
  // Called directly because Convert passes a fixed ID. The row's empty ID equals the empty own ID,
  // and the answer must still be none.
  EXPECT_FALSE(GameServerManager::ConvertToRoomData(RoomReply({{"", 1}}), "", 18).has_value())
      << "an empty own id matched a player";
}

TEST_F(GameServerManagerRaceTest, TheStatusBecomesWaitClaimWhenTheOwnPlayerFinishedOrTheDurationIsOver) {
  struct Case {
    std::optional<int> ownCompletedRank;
    int duration;
    int serverStatus;
    RoomStatus expected;
  };
  // A rank of 0 or more, a duration of 0 or less, or the server's own status 2 is each enough for
  // WAIT_CLAIM. The first case has none of these and stays PLAYING.
  const Case cases[] = {
      {-1, 3600, 1, RoomStatus::PLAYING},
      {2, 3600, 1, RoomStatus::WAIT_CLAIM},
      {0, 3600, 1, RoomStatus::WAIT_CLAIM},
      {std::nullopt, 3600, 1, RoomStatus::WAIT_CLAIM},  // a missing completedRank reads as 0: finished
      {-1, 0, 1, RoomStatus::WAIT_CLAIM},
      {-1, -5, 1, RoomStatus::WAIT_CLAIM},
      {-1, 3600, 2, RoomStatus::WAIT_CLAIM},
  };
  for (const Case& c : cases) {
    PlayerRow own{kMe, 10};
    own.completedRank = c.ownCompletedRank;
    // The other player leaves out completedRank and so counts as finished, with the full 30
    // points. This must not change the status, which depends on the own player alone.
    const auto room = Convert(RoomReply({{"other", 30, std::nullopt}, own}, c.duration, c.serverStatus));
    ASSERT_TRUE(room.has_value());
    EXPECT_EQ(room->valueClass->status, static_cast<int>(c.expected))
        << "completedRank " << c.ownCompletedRank.value_or(99) << ", duration " << c.duration;
    EXPECT_EQ(room->valueClass->players[0]->completedRank, 0);
  }
}

TEST_F(GameServerManagerRaceTest, TheCreationTimeWithAZoneIsTakenIntoLocalTime) {
  // In POSIX zone strings the sign is reversed: -3 means three hours ahead of UTC.
  const ScopedTimeZone zone("TQT-3");  // local time is UTC+3
  struct Case {
    const char* createTime;
    Engine::DateTime local;
  };
  // A given offset is taken off first and three hours are added after: 10:00+02:00 is 08:00 UTC
  // and so 11:00 local, and 23:30-0130 is 01:00 UTC on the next day and so 04:00 local. The fourth
  // case crosses into the next year and keeps its milliseconds.
  const Case cases[] = {
      {"2024-05-01T10:00:00Z", Engine::DateTime::Clamped(2024, 5, 1, 13, 0, 0)},
      {"2024-05-01T10:00:00+02:00", Engine::DateTime::Clamped(2024, 5, 1, 11, 0, 0)},
      {"2024-05-01T23:30:00-0130", Engine::DateTime::Clamped(2024, 5, 2, 4, 0, 0)},
      {"2024-12-31T22:15:30.250Z", *Engine::DateTime::Make(2025, 1, 1, 1, 15, 30, 250)},
      {"2024-05-01 10:00:00", Engine::DateTime::Clamped(2024, 5, 1, 10, 0, 0)},  // no zone: already local
  };
  for (const Case& c : cases) {
    const auto room = Convert(RoomReply({{kMe, 0}}, 600, 1, c.createTime));
    ASSERT_TRUE(room.has_value()) << c.createTime;
    EXPECT_EQ(room->createDateTime, c.local) << c.createTime;
    EXPECT_EQ(room->tournamentEndTime(), c.local.AddSeconds(600)) << c.createTime;
  }
  // Refused and not clamped: a date without a time, a day and an hour that do not exist, a
  // one-digit offset, text after the zone, and a decimal point without digits.
  for (const char* bad : {"2024-05-01", "2024-02-30T10:00:00Z", "2024-05-01T25:00:00Z", "2024-05-01T10:00:00+2",
                          "2024-05-01T10:00:00Zjunk", "2024-05-01T10:00:00.Z"}) {
    EXPECT_FALSE(RoomData::ParseCreateTime(bad).has_value()) << bad;
  }
}

TEST_F(GameServerManagerRaceTest, EmptyNullOrUnreadableMetadataGivesAPlaceholderAndTheRoomStillComes) {
  PlayerRow empty{"empty", 1};
  empty.metadata = "";
  PlayerRow null{"null", 2};
  null.metadata = nullptr;
  PlayerRow nullText{"nullText", 3};
  nullText.metadata = "null";
  PlayerRow broken{"broken", 4};
  broken.metadata = "{\"username\":";
  PlayerRow wrongKind{"wrongKind", 5};
  // This one is valid JSON, but the username is an object where text is expected, so the failure
  // comes while reading the field and not while parsing.
  wrongKind.metadata = R"({"username":{"nested":true}})";
  // Five rows are exactly the limit, so nothing is trimmed and the own player stays at index 4,
  // after the four unreadable ones.
  const auto room = Convert(RoomReply({empty, null, nullText, broken, {kMe, 6}}));
  ASSERT_TRUE(room.has_value());

  const auto& players = room->valueClass->players;
  ASSERT_EQ(players.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    const auto& meta = players[static_cast<std::size_t>(i)]->metaClass;
    const std::string& who = players[static_cast<std::size_t>(i)]->userId;
    // The name is random, so only its length and its letters can be checked.
    EXPECT_GE(meta.username.size(), 6u) << who;
    EXPECT_LE(meta.username.size(), 10u) << who;
    EXPECT_EQ(meta.username.find_first_not_of(Fenra::Constants::RandomStringAlphabet), std::string::npos) << who;
    const int avatar = std::stoi(meta.avatarIndex);
    // Replacement avatars come from 1 to 14, a narrower range than the 0 to 17 that a player may
    // send.
    EXPECT_TRUE(avatar >= 1 && avatar <= 14) << who << ": " << avatar;
    EXPECT_EQ(meta.vip, "0") << who;
    EXPECT_EQ(meta.country, "Turkish") << who;
    EXPECT_EQ(meta.rankID, 0) << who;
    EXPECT_EQ(meta.perfectCount, 0) << who;
  }
  EXPECT_EQ(players[4]->metaClass.username, "Named");
  EXPECT_EQ(players[4]->metaClass.avatarIndex, "3");
  EXPECT_TRUE(log_.Contains("placeholder", Engine::LogLevel::Warning));
}

TEST_F(GameServerManagerRaceTest, APlayerAvatarIndexOutsideTheAvatarTableIsReplaced) {
  struct Case {
    const char* index;
    std::optional<std::string> kept;
  };
  // The table has 18 entries, so 17 is the last index kept and 18 the first replaced. Text that is
  // not a plain integer, such as 1e3, is replaced as well.
  const Case cases[] = {{"17", "17"}, {"0", "0"}, {"18", std::nullopt}, {"-3", std::nullopt},
                        {"", std::nullopt}, {"4/../../etc", std::nullopt}, {"1e3", std::nullopt}};
  for (const Case& c : cases) {
    PlayerRow other{"other", 1};
    other.metadata = Json{{"username", "Other"}, {"avatarIndex", c.index}};
    const auto room = Convert(RoomReply({other, {kMe, 2}}));
    ASSERT_TRUE(room.has_value()) << c.index;
    const std::string shown = room->valueClass->players[0]->metaClass.avatarIndex;
    if (c.kept) {
      EXPECT_EQ(shown, *c.kept);
    } else {
      // The replacement must itself pass the parser, so no other text can reach the avatar lookup.
      const auto parsed = GameServerManager::ParseAvatarIndex(shown, GameServerManager::DefaultAvatarCount);
      ASSERT_TRUE(parsed.has_value()) << c.index << " became " << shown;
      EXPECT_TRUE(*parsed >= 1 && *parsed <= 14) << c.index << " became " << shown;
    }
    // Only the index is replaced: one bad field does not cost the player the rest of the metadata.
    EXPECT_EQ(room->valueClass->players[0]->metaClass.username, "Other");
  }
}

TEST(GameServerManagerAvatarTest, AnAvatarIndexIsADecimalIntegerInsideTheTable) {
  // The second argument is the table size and so an exclusive limit: 18 admits 17, and 15 admits
  // 14.
  EXPECT_EQ(GameServerManager::ParseAvatarIndex("0", 18), 0);
  EXPECT_EQ(GameServerManager::ParseAvatarIndex("17", 18), 17);
  EXPECT_EQ(GameServerManager::ParseAvatarIndex("14", 15), 14);
  // The whole text has to be digits. std::stoi would be too lenient here, as it takes a leading
  // blank or plus sign and stops quietly at the a in 3a. The last entry is one more than an int
  // holds.
  for (const char* bad : {"18", "-1", "", "+3", " 3", "3 ", "3a", "0x3", "2147483648"}) {
    EXPECT_FALSE(GameServerManager::ParseAvatarIndex(bad, 18).has_value()) << bad;
  }
}

}  // namespace
