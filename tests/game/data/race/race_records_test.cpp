/*
 * Covers the records of a race room: the ranking of its players, the moment it ends, its JSON
 * forms and the text that describes its rewards. The time tests fix the zone and the clock first,
 * then give the room a creation instant and a duration, and ask how much time is left. The JSON
 * tests send the same text through a tree reader and a pull reader and expect the same outcome.
 * The reward tests separate strict parsing, which only reports failure, from Initialize, which
 * falls back to built-in amounts.
 */
#include "engine/date_time.h"
#include "game/data/classes.h"
#include "game/data/race/player.h"
#include "game/data/race/rewards.h"
#include "game/data/race/room_data.h"
#include "game/data/enums.h"
#include "game/data/race/room_value.h"
#include "game/data/race/score_data.h"
#include "game/util/json_reader.h"
#include "tests/support/capture_log.h"
#include "tests/support/scoped_clock.h"
#include "tests/support/scoped_time_zone.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using TestSupport::ScopedTimeZone;

using namespace Fenra::UI::Modules;
using Json = nlohmann::ordered_json;
using TestSupport::ScopedClock;

// A completedRank of -1 marks a player still running; 0 and up is the finishing place, counted
// from zero.
std::shared_ptr<Player> MakePlayer(std::string id, int score, int completedRank) {
  auto player = std::make_shared<Player>();
  player->userId = std::move(id);
  player->score = score;
  player->completedRank = completedRank;
  return player;
}

// Reduces players to their IDs so that a whole order can be compared, and printed on failure, in
// one step.
std::vector<std::string> Order(const std::vector<std::shared_ptr<Player>>& players) {
  std::vector<std::string> ids;
  for (const auto& player : players) ids.push_back(player->userId);
  return ids;
}

TEST(RoomValueTest, RaceOrderPutsFinishersInFinishingOrderThenRunnersByScoreAndWritesRanks) {
  RoomValue value;
  value.maxScore = 30;
  value.players = {MakePlayer("runner25", 25, -1), MakePlayer("second", 30, 1), MakePlayer("runner0", 0, -1),
                   MakePlayer("first", 30, 0), MakePlayer("runner25b", 25, -1)};
  const auto ordered = value.orderedPlayers();
  // The finishers come by completedRank, 0 before 1, whatever their position in the room. The
  // runners follow by falling score, and the two with 25 points keep their order from the room's
  // list.
  EXPECT_EQ(Order(ordered), (std::vector<std::string>{"first", "second", "runner25", "runner25b", "runner0"}));
  // The same objects: the places are seen through the room's own list.
  EXPECT_EQ(value.players[0]->rank, 2);
  // "second" is at position 1 of the room's list and also gets rank 1; ranks count from zero
  // across finishers and runners together.
  EXPECT_EQ(value.players[1]->rank, 1);
  EXPECT_EQ(value.players[2]->rank, 4);
  EXPECT_EQ(value.players[3]->rank, 0);
  EXPECT_EQ(value.players[4]->rank, 3);
  // orderedPlayers returns a separate list and leaves the room's own order alone; only the rank
  // fields change.
  EXPECT_EQ(Order(value.players), (std::vector<std::string>{"runner25", "second", "runner0", "first", "runner25b"}));
}

TEST(RoomValueTest, ARunnerOneShortOfTheTargetStaysBehindTheLastFinisherOfAFullRoom) {
  RoomValue value;
  value.players = {MakePlayer("runner", 29, -1), MakePlayer("f0", 30, 0), MakePlayer("f1", 30, 1),
                   MakePlayer("f2", 30, 2), MakePlayer("f3", 30, 3), MakePlayer("last", 30, 4)};
  // Finishing outweighs score. If the place were simply subtracted from the score, "last" would
  // count 30 - 4 = 26 and drop behind the runner's 29.
  EXPECT_EQ(Order(value.orderedPlayers()), (std::vector<std::string>{"f0", "f1", "f2", "f3", "last", "runner"}));
}

TEST(RoomValueTest, MyPlayerDataFindsTheOwnEntryAndRefreshesEveryRank) {
  RoomValue value;
  value.players = {MakePlayer("a", 5, -1), MakePlayer("me", 9, -1), MakePlayer("b", 7, -1)};
  // 99 cannot result from ranking three players, so the checks below fail for any entry whose rank
  // was not rewritten.
  for (const auto& player : value.players) player->rank = 99;
  const auto mine = value.MyPlayerData("me");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine, value.players[1]);
  // Looking up one player ranks the whole room: scores 9, 7 and 5 give "me" 0, "b" 1 and "a" 2.
  EXPECT_EQ(mine->rank, 0);
  EXPECT_EQ(value.players[0]->rank, 2);
  EXPECT_EQ(value.players[2]->rank, 1);
  EXPECT_EQ(value.MyPlayerData("stranger"), nullptr);
  EXPECT_EQ(value.MyPlayerData(""), nullptr);
  EXPECT_EQ(value.MyPlayerData(), nullptr) << "no game-server manager, no own account";
}

TEST(RoomDataTest, EndTimeIsCreationPlusDurationOrNowWithoutAParsedValue) {
  // With local time equal to UTC, the same clock values serve for both forms and this test is
  // about the arithmetic alone.
  const ScopedTimeZone zone("UTC0");
  ScopedClock clock(Engine::DateTime::Clamped(2024, 5, 1, 12, 0, 0));
  RoomData room;
  room.key = "room-1";
  // Without a parsed value the end is simply now, so the time left is zero, and yet the room does
  // not count as completed.
  EXPECT_EQ(room.tournamentEndTime(), clock.Clock().Now());
  EXPECT_EQ(room.TimeLeft(), Engine::TimeSpan());
  EXPECT_FALSE(room.HasCompleted());

  room.valueClass = RoomValue{};
  room.valueClass->duration = 3600;
  room.createUtcDateTime = Engine::DateTime::Clamped(2024, 5, 1, 11, 30, 0);
  // 11:30 plus 3600 seconds is 12:30, which is 30 minutes after the clock's 12:00. Only
  // createUtcDateTime was set, so the end does not depend on the create_time text.
  EXPECT_EQ(room.tournamentEndTime(), Engine::DateTime::Clamped(2024, 5, 1, 12, 30, 0));
  EXPECT_EQ(room.TimeLeft(), Engine::TimeSpan::FromMinutes(30));
  EXPECT_FALSE(room.HasCompleted());
  clock.Clock().Set(Engine::DateTime::Clamped(2024, 5, 1, 12, 30, 1));
  EXPECT_TRUE(room.HasCompleted());
  room.key.clear();
  // The end has passed, but a room without a key does not count as completed.
  EXPECT_FALSE(room.HasCompleted());
}

// A room's end is its creation instant plus the duration, compared with now in UTC: the local
// zone, and a change of daylight saving time inside the race, never move it.
TEST(RoomDataTest, TheRaceEndsAtCreationPlusDurationInUtcWhateverTheLocalZone) {
  struct Case {
    // POSIX offsets count hours west of Greenwich, so JST-9 is nine hours ahead of UTC and EST5EDT
    // is five behind, or four in summer. The end at 11:00 UTC is therefore 20:00 in the first zone
    // and 07:00 in the second on 1 May.
    const char* zone;  // POSIX TZ text
    const char* createTime;
    Engine::DateTime utcEnd;
    // Local wall times: the end, a second before it and a second after it.
    Engine::DateTime localEnd;
    Engine::DateTime before;
    Engine::DateTime after;
  };
  using D = Engine::DateTime;
  const Case cases[] = {
      {"UTC0", "2024-05-01T10:00:00Z", D::Clamped(2024, 5, 1, 11, 0, 0), D::Clamped(2024, 5, 1, 11, 0, 0), D::Clamped(2024, 5, 1, 10, 59, 59),
       D::Clamped(2024, 5, 1, 11, 0, 1)},
      {"JST-9", "2024-05-01T10:00:00Z", D::Clamped(2024, 5, 1, 11, 0, 0), D::Clamped(2024, 5, 1, 20, 0, 0), D::Clamped(2024, 5, 1, 19, 59, 59),
       D::Clamped(2024, 5, 1, 20, 0, 1)},
      {"EST5EDT,M3.2.0,M11.1.0", "2024-05-01T10:00:00Z", D::Clamped(2024, 5, 1, 11, 0, 0), D::Clamped(2024, 5, 1, 7, 0, 0),
       D::Clamped(2024, 5, 1, 6, 59, 59), D::Clamped(2024, 5, 1, 7, 0, 1)},
      // The same instant written with another zone's offset.
      {"JST-9", "2024-05-01T12:00:00+02:00", D::Clamped(2024, 5, 1, 11, 0, 0), D::Clamped(2024, 5, 1, 20, 0, 0), D::Clamped(2024, 5, 1, 19, 59, 59),
       D::Clamped(2024, 5, 1, 20, 0, 1)},
      // Created at 01:30 CET; clocks jump from 02:00 to 03:00 during the race, which ends at 03:30
      // CEST, not at 02:30.
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2024-03-31T00:30:00Z", D::Clamped(2024, 3, 31, 1, 30, 0), D::Clamped(2024, 3, 31, 3, 30, 0),
       D::Clamped(2024, 3, 31, 3, 29, 59), D::Clamped(2024, 3, 31, 3, 30, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.createTime);
    // The zone is set before the clock because c.before is a wall time of that zone.
    const ScopedTimeZone zone(c.zone);
    ScopedClock clock(c.before);
    RoomData room;
    room.key = "room-1";
    room.create_time = c.createTime;
    room.valueClass = RoomValue{};
    room.valueClass->duration = 3600;
    const auto utc = RoomData::ParseCreateUtcTime(room.create_time);
    ASSERT_TRUE(utc.has_value());
    // The parsed instant has to be stored by hand: the end is worked out from this field, and
    // setting create_time does not fill it here.
    room.createUtcDateTime = *utc;
    EXPECT_EQ(room.tournamentEndUtcTime(), c.utcEnd);
    EXPECT_EQ(room.tournamentEndTime(), c.localEnd);
    // One second must remain in the daylight saving case too, where the wall clock moves two hours
    // during a race of one.
    EXPECT_EQ(room.TimeLeft(), Engine::TimeSpan::FromSeconds(1));
    EXPECT_FALSE(room.HasCompleted());
    clock.Clock().Set(c.after);
    // The time left is not cut off at zero; it goes negative once the race is over.
    EXPECT_EQ(room.TimeLeft(), Engine::TimeSpan::FromSeconds(-1));
    EXPECT_TRUE(room.HasCompleted());
  }
}

TEST(RoomDataTest, OneReadOfTheCreationTimeGivesItsLocalAndItsUtcForm) {
  using D = Engine::DateTime;
  const ScopedTimeZone zone("TQT-3");  // local time is UTC+3
  struct Case {
    const char* text;
    D local;
    D utc;
  };
  // An offset in the text is applied first: 10:00+02:00 is 08:00 UTC and so 11:00 in this zone.
  // Text without an offset is read as local, so 10:00 becomes 07:00 UTC. The last case carries
  // milliseconds and crosses into the next year in local time only.
  const Case cases[] = {
      {"2024-05-01T10:00:00Z", D::Clamped(2024, 5, 1, 13, 0, 0), D::Clamped(2024, 5, 1, 10, 0, 0)},
      {"2024-05-01T10:00:00+02:00", D::Clamped(2024, 5, 1, 11, 0, 0), D::Clamped(2024, 5, 1, 8, 0, 0)},
      {"2024-05-01 10:00:00", D::Clamped(2024, 5, 1, 10, 0, 0), D::Clamped(2024, 5, 1, 7, 0, 0)},  // no zone: local
      {"2024-12-31T22:15:30.250Z", *D::Make(2025, 1, 1, 1, 15, 30, 250), *D::Make(2024, 12, 31, 22, 15, 30, 250)},
  };
  for (const Case& c : cases) {
    const auto times = RoomData::ParseCreateTimes(c.text);
    ASSERT_TRUE(times.has_value()) << c.text;
    EXPECT_EQ(times->local, c.local) << c.text;
    EXPECT_EQ(times->utc, c.utc) << c.text;
  }
  // Beyond plain nonsense, a day the calendar does not have and an offset without two-digit hours
  // and minutes are refused rather than adjusted.
  for (const char* bad : {"", "yesterday", "2024-02-30T10:00:00Z", "2024-05-01T10:00:00+2"}) {
    EXPECT_FALSE(RoomData::ParseCreateTimes(bad).has_value()) << bad;
  }
}

TEST(RoomDataTest, TheEmptyRoomHasNoKeyAndAReadyValueWithoutPlayers) {
  const RoomData room = RoomData::Empty();
  EXPECT_TRUE(room.key.empty());
  // The value is present even in the empty room, so its fields can be read without a check, and
  // the missing key keeps HasCompleted false.
  ASSERT_TRUE(room.valueClass.has_value());
  EXPECT_EQ(room.valueClass->status, static_cast<int>(RoomStatus::READY));
  EXPECT_EQ(room.valueClass->duration, 0);
  EXPECT_EQ(room.valueClass->maxScore, 0);
  EXPECT_TRUE(room.valueClass->players.empty());
}

TEST(RaceJsonTest, RoomFormsReadMissingFieldsAsEmptyAndAcceptNumbersAsTextAndBack) {
  const Json room = Json::parse(R"({"key":"k","create_time":"2024-05-01T10:00:00Z","value":{"duration":60},"extra":1})");
  RoomData data;
  from_json(room, data);
  EXPECT_EQ(data.key, "k");
  EXPECT_TRUE(data.collection.empty());
  EXPECT_EQ(data.value, R"({"duration":60})") << "an object value is taken as its JSON text";

  RoomValue value;
  from_json(Json::parse(R"({"duration":"60","status":1,"players":[{"userId":7,"score":"3","metadata":null},null]})"), value);
  EXPECT_EQ(value.duration, 60);
  EXPECT_EQ(value.maxScore, 0);
  // Two entries were given, but the null one is dropped, so the list holds no null pointers.
  ASSERT_EQ(value.players.size(), 1u);
  EXPECT_EQ(value.players[0]->userId, "7");
  EXPECT_EQ(value.players[0]->score, 3);
  EXPECT_TRUE(value.players[0]->metadata.empty());
  EXPECT_EQ(value.players[0]->completedRank, 0);

  // 4294967296 is 2 to the power of 32 and would become 0 if cut to 32 bits; it has to be refused
  // instead.
  for (const char* bad : {R"({"players":{}})", R"({"duration":1.5})", R"({"status":"two"})", R"({"players":[1]})",
                          R"({"duration":4294967296})", "[]"}) {
    RoomValue out;
    // Each of these texts is well-formed JSON, so the exception comes from reading the record and
    // not from the parser.
    EXPECT_THROW(from_json(Json::parse(bad), out), nlohmann::json::exception) << bad;
  }

  // Written back with the keys in declared order.
  EXPECT_EQ(Json(*value.players[0]).dump(),
            R"({"userId":"7","score":3,"hasShowResult":0,"metadata":"","completedRank":0,"rank":0})");
  // ordered_json keeps keys in the order of insertion, so the exact text can be compared.
  EXPECT_EQ(Json(value).dump(),
            R"({"duration":60,"maxPlayerCount":0,"playerCount":0,"status":1,"maxScore":0,"players":[{"userId":"7","score":3,"hasShowResult":0,"metadata":"","completedRank":0,"rank":0}]})");
}

// A record read from text by the pull reader and by the tree reader: both fail, or both give
// records that are written alike.
template <class Record>
void ExpectBothReadersAgree(const std::string& text) {
  // An empty optional stands for a failed read. Two failures then compare equal, while a failure
  // on one side only is reported as a difference.
  std::optional<std::string> fromTree;
  try {
    Record record;
    from_json(Json::parse(text), record);
    fromTree = Json(record).dump();
  } catch (const nlohmann::json::exception&) {
  }
  std::optional<std::string> fromText;
  try {
    Record record;
    Fenra::JsonReader in(text);
    ReadJson(in, record);
    // End makes the reader reject whatever follows the record. Without it {"duration":1} x would
    // succeed here, although the tree parser refuses it.
    in.End();
    fromText = Json(record).dump();
  } catch (const nlohmann::json::exception&) {
  }
  EXPECT_EQ(fromText, fromTree) << text;
}

TEST(RaceJsonTest, ReadingStraightFromTheTextFollowsTheTreeReadersRules) {
  // Repeated keys check that both readers settle on the same value, 1e1 and 2.0 that whole numbers
  // in floating form are treated alike, and "other" that the pull reader can pass over a nested
  // value it has no field for. -2147483649 lies one below the int range.
  for (const char* text : {
           R"({"duration":"60","status":1,"players":[{"userId":7,"score":"3","metadata":null},null]})",
           R"({"duration":60,"players":[{"userId":"a","metadata":{"username":"n"},"completedRank":-1}]})",
           R"({"duration":60,"duration":"90","players":[{"userId":"a"}],"players":[]})",
           R"({"maxScore":1e1,"status":2.0,"players":null,"other":{"deep":[1,[2,{"x":null}]]}})",
           R"({"userId":true})", R"({"players":{}})", R"({"duration":1.5})", R"({"status":"two"})",
           R"({"players":[1]})", R"({"duration":4294967296})", R"({"duration":-2147483649})", R"({"duration":{}})",
           R"({"players":[{"userId":[1]}]})", "[]", "null", R"({"duration":1} x)", R"({"duration":1)",
       }) {
    ExpectBothReadersAgree<RoomValue>(text);
  }
  // The value field arrives as an object, a string and an array here, so the pull reader must turn
  // nested JSON into the same text the tree reader produces.
  for (const char* text : {
           R"({"key":"k","create_time":"2024-05-01T10:00:00Z","value":{"duration":60},"extra":1})",
           R"({"collection":"c","key":5,"user_id":null,"value":"{\"players\":[]}"})", R"({"value":[1,"a"]})",
           R"({"key":{"a":1}})",
       }) {
    ExpectBothReadersAgree<RoomData>(text);
  }
  for (const char* text : {
           R"({"username":"Ay\u015fe","country":"Turkish","avatarIndex":4,"vip":"1","rankID":"2","perfectCount":3})",
           R"({"username":null,"rankID":1.0})", R"({"rankID":null})", R"({"username":{"nested":true}})",
           R"({"perfectCount":"many"})", R"({"username":"a","username":"b"})", "5",
       }) {
    ExpectBothReadersAgree<Fenra::Classes::Metadata>(text);
  }
}

TEST(RaceJsonTest, ScoreDataIsWrittenScoreThenKeyThenUploadId) {
  EXPECT_EQ(Fenra::Classes::ToJsonText(ScoreData{5, "room \"1\"", "u-1"}),
            R"({"score":5,"key":"room \"1\"","uploadId":"u-1"})");
  ScoreData read;
  // The keys come in another order than they are written, and the missing uploadId reads as empty
  // text.
  from_json(Json::parse(R"({"key":"k","score":2})"), read);
  EXPECT_EQ(read.score, 2);
  EXPECT_EQ(read.key, "k");
  EXPECT_EQ(read.uploadId, "");
  from_json(Json::parse(R"({"uploadId":"u-2","key":"k","score":2})"), read);
  EXPECT_EQ(read.uploadId, "u-2");
}

TEST(RewardsTest, ParseTakesExactlyFiveCoinAndPopularityPairsAndRefusesEveryOtherText) {
  TestSupport::CaptureLog log;
  struct Case {
    const char* text;
    bool parsed;
    std::vector<int> coin;
    std::vector<int> popularity;
  };
  // Refusal is total: one bad place spoils the four good ones. 2147483647 is the largest amount an
  // int holds and passes, one more fails, and leading zeros are harmless, so 007 is 7. A trailing
  // bar counts as the start of a sixth place.
  const Case cases[] = {
      {"200/250|100/150|50/50|0/0|0/0", true, {200, 100, 50, 0, 0}, {250, 150, 50, 0, 0}},
      {"2147483647/0|1/2|3/4|5/6|7/8", true, {2147483647, 1, 3, 5, 7}, {0, 2, 4, 6, 8}},
      {"007/1|0/0|0/0|0/0|0/0", true, {7, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
      // Too few or too many places.
      {"200/250|100/150|50/50|0/0", false, {}, {}},
      {"200/250|100/150|50/50|0/0|0/0|0/0", false, {}, {}},
      {"200/250|100/150|50/50|0/0|0/0|", false, {}, {}},
      // A place that is not one coins/popularity pair.
      {"10/20/30|1/2|3/4|5/6|7/8", false, {}, {}},
      {"200|100/150|50/50|0/0|0/0", false, {}, {}},
      {"200/|100/150|50/50|0/0|0/0", false, {}, {}},
      {"/5|100/150|50/50|0/0|0/0", false, {}, {}},
      // Amounts that are not plain decimal digits within the int range.
      {"-5/250|100/150|50/50|0/0|0/0", false, {}, {}},
      {"+5/250|100/150|50/50|0/0|0/0", false, {}, {}},
      {" 1/2|100/150|50/50|0/0|0/0", false, {}, {}},
      {"1/2 |100/150|50/50|0/0|0/0", false, {}, {}},
      {"x/5|100/150|50/50|0/0|0/0", false, {}, {}},
      {"1.5/2|100/150|50/50|0/0|0/0", false, {}, {}},
      {"2147483648/0|1/2|3/4|5/6|7/8", false, {}, {}},
      {"", false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.Clear();
    const auto parsed = Rewards::Parse(c.text);
    // Parse stays silent even when it refuses a text; the warning belongs to Initialize.
    EXPECT_FALSE(log.Contains("Rewards", Engine::LogLevel::Warning));
    ASSERT_EQ(parsed.has_value(), c.parsed);
    // For a refused text there are no amounts to compare; the empty vectors in the table are only
    // fillers.
    if (!parsed) continue;
    EXPECT_EQ(parsed->coin, c.coin);
    EXPECT_EQ(parsed->popularity, c.popularity);
  }
}

TEST(RewardsTest, InitializeTakesTheBuiltInRewardsWithAWarningWhenTheTextDoesNotParse) {
  TestSupport::CaptureLog log;
  struct Case {
    const char* text;
    bool fallsBack;
  };
  const Case cases[] = {
      {"1/2|3/4|5/6|7/8|9/10", false},
      {"10|x/5|7/", true},
      {"10/20/30|5/6/7/8", true},
      {"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.Clear();
    Rewards rewards;
    // Seven stale amounts show that Initialize replaces the list: had it appended or overwritten
    // in place, the size would not come back to five.
    rewards.coin = {1, 2, 3, 4, 5, 6, 7};
    rewards.Initialize(c.text);
    EXPECT_EQ(log.Contains("Rewards.Initialize", Engine::LogLevel::Warning), c.fallsBack);
    // A text that fails is not used in part: "10|x/5|7/" gives the built-in amounts throughout,
    // not a mixture.
    const auto expected = Rewards::Parse(c.fallsBack ? Rewards::kBuiltInText : std::string_view(c.text));
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(rewards.coin, expected->coin);
    EXPECT_EQ(rewards.popularity, expected->popularity);
  }
  // The loop compares with whatever the built-in text parses to and would accept other amounts, so
  // this line pins the actual coins.
  EXPECT_EQ(Rewards::Parse(Rewards::kBuiltInText)->coin, (std::vector<int>{200, 100, 50, 0, 0}));
}

}  // namespace
