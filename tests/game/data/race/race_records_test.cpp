#include "engine/date_time.h"
#include "game/data/classes.h"
#include "game/data/race/player.h"
#include "game/data/race/rewards.h"
#include "game/data/race/room_data.h"
#include "game/data/enums.h"
#include "game/data/race/room_value.h"
#include "game/data/race/score_data.h"
#include "tests/support/capture_log.h"
#include "tests/support/scoped_clock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Fenra::UI::Modules;
using Json = nlohmann::ordered_json;
using TestSupport::ScopedClock;

std::shared_ptr<Player> MakePlayer(std::string id, int score, int completedRank) {
  auto player = std::make_shared<Player>();
  player->userId = std::move(id);
  player->score = score;
  player->completedRank = completedRank;
  return player;
}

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
  EXPECT_EQ(Order(ordered), (std::vector<std::string>{"first", "second", "runner25", "runner25b", "runner0"}));
  // The same objects: the places are seen through the room's own list.
  EXPECT_EQ(value.players[0]->rank, 2);
  EXPECT_EQ(value.players[1]->rank, 1);
  EXPECT_EQ(value.players[2]->rank, 4);
  EXPECT_EQ(value.players[3]->rank, 0);
  EXPECT_EQ(value.players[4]->rank, 3);
  EXPECT_EQ(Order(value.players), (std::vector<std::string>{"runner25", "second", "runner0", "first", "runner25b"}));
}

TEST(RoomValueTest, ARunnerOneShortOfTheTargetStaysBehindTheLastFinisherOfAFullRoom) {
  RoomValue value;
  value.players = {MakePlayer("runner", 29, -1), MakePlayer("f0", 30, 0), MakePlayer("f1", 30, 1),
                   MakePlayer("f2", 30, 2), MakePlayer("f3", 30, 3), MakePlayer("last", 30, 4)};
  EXPECT_EQ(Order(value.orderedPlayers()), (std::vector<std::string>{"f0", "f1", "f2", "f3", "last", "runner"}));
}

TEST(RoomValueTest, MyPlayerDataFindsTheOwnEntryAndRefreshesEveryRank) {
  RoomValue value;
  value.players = {MakePlayer("a", 5, -1), MakePlayer("me", 9, -1), MakePlayer("b", 7, -1)};
  for (const auto& player : value.players) player->rank = 99;
  const auto mine = value.MyPlayerData("me");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine, value.players[1]);
  EXPECT_EQ(mine->rank, 0);
  EXPECT_EQ(value.players[0]->rank, 2);
  EXPECT_EQ(value.players[2]->rank, 1);
  EXPECT_EQ(value.MyPlayerData("stranger"), nullptr);
  EXPECT_EQ(value.MyPlayerData(""), nullptr);
  EXPECT_EQ(value.MyPlayerData(), nullptr) << "no game-server manager, no own account";
}

TEST(RoomDataTest, EndTimeIsCreationPlusDurationOrNowWithoutAParsedValue) {
  ScopedClock clock(Engine::DateTime::Clamped(2024, 5, 1, 12, 0, 0));
  RoomData room;
  room.key = "room-1";
  EXPECT_EQ(room.tournamentEndTime(), clock.Clock().Now());
  EXPECT_FALSE(room.HasCompleted());

  room.valueClass = RoomValue{};
  room.valueClass->duration = 3600;
  room.createDateTime = Engine::DateTime::Clamped(2024, 5, 1, 11, 30, 0);
  EXPECT_EQ(room.tournamentEndTime(), Engine::DateTime::Clamped(2024, 5, 1, 12, 30, 0));
  EXPECT_FALSE(room.HasCompleted());
  clock.Clock().Set(Engine::DateTime::Clamped(2024, 5, 1, 12, 30, 1));
  EXPECT_TRUE(room.HasCompleted());
  room.key.clear();
  EXPECT_FALSE(room.HasCompleted());
}

TEST(RoomDataTest, TheEmptyRoomHasNoKeyAndAReadyValueWithoutPlayers) {
  const RoomData room = RoomData::Empty();
  EXPECT_TRUE(room.key.empty());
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
  ASSERT_EQ(value.players.size(), 1u);
  EXPECT_EQ(value.players[0]->userId, "7");
  EXPECT_EQ(value.players[0]->score, 3);
  EXPECT_TRUE(value.players[0]->metadata.empty());
  EXPECT_EQ(value.players[0]->completedRank, 0);

  for (const char* bad : {R"({"players":{}})", R"({"duration":1.5})", R"({"status":"two"})", R"({"players":[1]})",
                          R"({"duration":4294967296})", "[]"}) {
    RoomValue out;
    EXPECT_THROW(from_json(Json::parse(bad), out), nlohmann::json::exception) << bad;
  }

  // Written back with the keys in declared order.
  EXPECT_EQ(Json(*value.players[0]).dump(),
            R"({"userId":"7","score":3,"hasShowResult":0,"metadata":"","completedRank":0,"rank":0})");
  EXPECT_EQ(Json(value).dump(),
            R"({"duration":60,"maxPlayerCount":0,"playerCount":0,"status":1,"maxScore":0,"players":[{"userId":"7","score":3,"hasShowResult":0,"metadata":"","completedRank":0,"rank":0}]})");
}

TEST(RaceJsonTest, ScoreDataIsWrittenScoreThenKey) {
  EXPECT_EQ(Fenra::Classes::ToJsonText(ScoreData{5, "room \"1\""}), R"({"score":5,"key":"room \"1\""})");
  ScoreData read;
  from_json(Json::parse(R"({"key":"k","score":2})"), read);
  EXPECT_EQ(read.score, 2);
  EXPECT_EQ(read.key, "k");
}

TEST(RewardsTest, TheRewardTextGivesCoinsAndPopularityPerPlace) {
  TestSupport::CaptureLog log;
  struct Case {
    const char* text;
    std::vector<int> coin;
    std::vector<int> popularity;
    bool warned;
  };
  const Case cases[] = {
      {"200/250|100/150|50/50|0/0|0/0", {200, 100, 50, 0, 0}, {250, 150, 50, 0, 0}, false},
      {"10/20/30|5/6/7/8", {10, 5}, {20, 6}, false},
      {"10|x/5|7/", {10, 0, 7}, {0, 5, 0}, true},
  };
  for (const Case& c : cases) {
    log.Clear();
    Rewards rewards;
    rewards.coin = {1, 2, 3, 4, 5, 6, 7};
    rewards.Initialize(c.text);
    EXPECT_EQ(rewards.coin, c.coin) << c.text;
    EXPECT_EQ(rewards.popularity, c.popularity) << c.text;
    EXPECT_EQ(log.Contains("Rewards.Initialize", Engine::LogLevel::Warning), c.warned) << c.text;
  }
}

TEST(RewardsTest, ParseReadsWhatInitializeReadsWithoutAWarningAndRefusesTheRest) {
  TestSupport::CaptureLog log;
  struct Case {
    const char* text;
    bool parsed;
  };
  const Case cases[] = {
      {"200/250|100/150|50/50|0/0|0/0", true},
      {"10/20/30|5/6/7/8", true},
      {"-5/250", true},
      {"2147483647/0", true},
      {"2147483648/0", false},
      {"10|x/5|7/", false},
      {"200|100/150", false},
      {"200/250|", false},
      {"/5", false},
      {" 1/2", false},
      {"", false},
  };
  for (const Case& c : cases) {
    log.Clear();
    const auto parsed = Rewards::Parse(c.text);
    EXPECT_FALSE(log.Contains("Rewards", Engine::LogLevel::Warning)) << c.text;
    Rewards initialized;
    initialized.Initialize(c.text);
    const bool warned = log.Contains("Rewards.Initialize", Engine::LogLevel::Warning);
    ASSERT_EQ(parsed.has_value(), c.parsed) << c.text;
    EXPECT_EQ(warned, !c.parsed) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->coin, initialized.coin) << c.text;
    EXPECT_EQ(parsed->popularity, initialized.popularity) << c.text;
  }
}

}  // namespace
