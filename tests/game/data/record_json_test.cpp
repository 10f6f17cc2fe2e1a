/*
 * Puts the record types in one table and runs the same three checks over each row: the keys
 * written and their order, what an absent key does, and which kinds of value a reader takes.
 * Cases() builds the rows anew for each test, and Case() hides the record's type behind a reread
 * function, so the tests handle plain JSON only. Written JSON is compared with written JSON, so
 * the records need no equality operator.
 */
#include "game/data/classes.h"
#include "game/data/race/player.h"
#include "game/data/race/room_data.h"
#include "game/data/race/room_value.h"
#include "game/data/race/score_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
namespace Classes = Fenra::Classes;
namespace Race = Fenra::UI::Modules;

// What a reader does with a key that is absent: the saved records keep the member as it was (so a
// record can be filled in place), the race replies reset it to its zero value.
enum class Missing { Kept, Reset };

// One record type, with a value whose every member differs from a fresh record's.
struct RecordCase {
  std::string name;
  Json full;                           // the value, written
  Json fresh;                          // a fresh record, written
  std::vector<std::string> keys;       // the JSON keys in their order
  Missing missing;
  std::set<std::string> jsonTextKeys;  // text members that hold JSON
  // Reads j into a copy of the value (into a fresh record when `intoFresh`) and writes it again.
  std::function<Json(const Json& j, bool intoFresh)> reread;
};

// T must be default constructible and copyable. The lambda keeps its own copy of the value,
// because the rows outlive the local records in Cases().
template <class T>
RecordCase Case(std::string name, const T& value, std::vector<std::string> keys, Missing missing,
                std::set<std::string> jsonTextKeys = {}) {
  return RecordCase{std::move(name),
                    Json(value),
                    Json(T{}),
                    std::move(keys),
                    missing,
                    std::move(jsonTextKeys),
                    [value](const Json& j, bool intoFresh) {
                      // Calling from_json on a prepared record, rather than asking j for a new T,
                      // is what makes an absent key visible: a new T would hide whether a member
                      // was kept or reset.
                      T record = intoFresh ? T{} : value;
                      from_json(j, record);
                      return Json(record);
                    }};
}

// Inside Cases() this function hides the type of the same name, despite the using directive there,
// so the type has to be written as Classes::Reward.
std::shared_ptr<Classes::Reward> Reward(int count, ItemType type) {
  return std::make_shared<Classes::Reward>(Classes::Reward{count, true, type});
}

std::vector<RecordCase> Cases() {
  using namespace Classes;
  LevelData level;
  level.levelID = "level-4";
  level.levelIndex = 4;
  level.levelMode = "Main";
  level.status = Status::Completed;
  level.completeStats = CompleteStatList(std::in_place, {std::make_shared<LevelCompleteStat>(LevelCompleteStat{"Point", 9})});
  // The second entry is a null pointer, so an empty place in the list must survive writing and
  // reading too.
  level.rewards = RewardList(std::in_place, {Reward(5, ItemType::Ticket), std::shared_ptr<Classes::Reward>()});

  const RankData rank{3, "Star", 100, 200, 150, RewardList(std::in_place, {Reward(1, ItemType::Coin)}),
                      RewardList(std::in_place, {Reward(2, ItemType::Hint_Remove)})};

  LeaderboardRecord row;
  row.rank = 2;
  row.score = 77;
  row.username = "ada";
  row.ownerID = "owner-1";
  // Two characters that form an empty JSON object. This row passes no jsonTextKeys, so an array in
  // this member must be refused, whereas Player's metadata takes one as text.
  row.metadata = {'{', '}'};
  row.isPlayer = true;
  row.meta = Metadata{"Ada", "English", "5", "1", 4, 8};

  const ReportData report{"tr", 6, "Name a colour", "red", true,
                          std::vector<ReportWordData>{{"blue", true, true, false, true}, {"green", false, true, true, false}}};

  auto player = std::make_shared<Race::Player>();
  player->userId = "u-7";
  player->score = 12;
  player->hasShowResult = 1;
  player->metadata = R"({"username":"Ada"})";
  player->completedRank = 2;
  player->rank = 3;

  Race::RoomValue room;
  room.duration = 3600;
  room.maxPlayerCount = 5;
  room.playerCount = 4;
  room.status = 2;
  room.maxScore = 30;
  room.players = {player};

  Race::RoomData roomData;
  roomData.collection = "rooms";
  roomData.key = "room-1";
  roomData.user_id = "u-0";
  roomData.create_time = "2024-05-01T10:00:00Z";
  roomData.value = R"({"duration":60})";

  // A new member needs its key here, at the place where it is written, and a value that differs
  // from the default; otherwise the first test fails.
  return {
      Case("LevelCompleteStat", LevelCompleteStat{"Perfect", 3}, {"statName", "count"}, Missing::Kept),
      Case("Reward", Classes::Reward{7, true, ItemType::PerfectAnswer}, {"count", "hasTake", "type"}, Missing::Kept),
      Case("LevelData", level, {"levelID", "levelIndex", "levelMode", "status", "completeStats", "rewards"},
           Missing::Kept),
      Case("WalletItem", WalletItem{ItemType::Ticket, 3, 2, 5}, {"type", "value", "cacheValue", "max"}, Missing::Kept),
      Case("RankData", rank,
           {"rankID", "rankName", "minScore", "maxScore", "bonusRewardPoint", "rewards", "bonusRewards"},
           Missing::Kept),
      Case("AvatarData", AvatarData{9, true, true}, {"avatarIndex", "isLocked", "isHidden"}, Missing::Kept),
      Case("ItemPrice", ItemPrice{ItemType::Hint_Extra_Move, 30, 250}, {"type", "price", "tenPrice"}, Missing::Kept),
      Case("GameModeRequirement", GameModeRequirement{RequirementType::Score, 40}, {"requirementType", "count"},
           Missing::Kept),
      Case("Metadata", Metadata{"Ada", "English", "5", "1", 4, 8},
           {"username", "country", "avatarIndex", "vip", "rankID", "perfectCount"}, Missing::Kept),
      Case("LeaderboardRecord", row, {"rank", "score", "username", "ownerID", "metadata", "isPlayer", "meta"},
           Missing::Kept),
      Case("ReportWordData", ReportWordData{"blue", true, true, true, true},
           {"answer", "grammar", "wrong", "veryEasy", "veryHard"}, Missing::Kept),
      Case("ReportData", report, {"language", "levelIndex", "sentence", "answer", "isLike", "words"}, Missing::Kept),
      Case("Player", *player, {"userId", "score", "hasShowResult", "metadata", "completedRank", "rank"},
           Missing::Reset, {"metadata"}),
      Case("RoomValue", room, {"duration", "maxPlayerCount", "playerCount", "status", "maxScore", "players"},
           Missing::Reset),
      Case("RoomData", roomData, {"collection", "key", "user_id", "create_time", "value"}, Missing::Reset, {"value"}),
      Case("ScoreData", Race::ScoreData{6, "room-1", "upload-1"}, {"score", "key", "uploadId"}, Missing::Reset),
  };
}

// ordered_json iterates in order of insertion, so this shows the order of writing; the plain json
// type would sort the keys and hide it.
std::vector<std::string> KeysOf(const Json& j) {
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  return keys;
}

TEST(RecordJsonTest, EveryRecordWritesEachKeyOnceInOrderAndReadsEveryOneBack) {
  for (const RecordCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeysOf(c.full), c.keys);
    // A fresh record must list the same keys, so a writer can't leave out members that hold their
    // default.
    EXPECT_EQ(KeysOf(c.fresh), c.keys);
    // A member equal to its default would pass the next check even if the reader ignored its key.
    for (const std::string& key : c.keys) EXPECT_NE(c.full[key], c.fresh[key]) << key << " is no test of its reading";
    EXPECT_EQ(c.reread(c.full, true), c.full);
  }
}

TEST(RecordJsonTest, AMissingKeyKeepsTheSavedRecordsMemberAndResetsTheRaceRecordsMember) {
  for (const RecordCase& c : Cases()) {
    for (const std::string& key : c.keys) {
      SCOPED_TRACE(c.name + "." + key);
      Json partial = c.full;
      partial.erase(key);
      Json expected = c.full;
      // RoomValue without duration goes from 3600 to the fresh value, while LevelCompleteStat
      // without count stays at 3.
      if (c.missing == Missing::Reset) expected[key] = c.fresh[key];
      // Reading into a copy of the full value is needed here: in a fresh record, kept and reset
      // would look alike.
      EXPECT_EQ(c.reread(partial, false), expected);
    }
  }
}

TEST(RecordJsonTest, IntegersMayComeAsDecimalTextAndAValueOfAnotherKindIsRefused) {
  for (const RecordCase& c : Cases()) {
    for (const std::string& key : c.keys) {
      SCOPED_TRACE(c.name + "." + key);
      if (c.full[key].is_number_integer()) {
        Json asText = c.full;
        asText[key] = std::to_string(c.full[key].get<std::int64_t>());
        EXPECT_EQ(c.reread(asText, true), c.full);
      }
      Json wrongKind = c.full;
      // For list members an array is the right kind, but its element 1 is no record, so [1] must
      // be refused there as well.
      wrongKind[key] = Json::array({1});
      if (c.jsonTextKeys.count(key) != 0) {
        // A member that holds JSON takes a nested value as its text.
        EXPECT_EQ(c.reread(wrongKind, true)[key], "[1]");
      } else {
        EXPECT_THROW(c.reread(wrongKind, true), nlohmann::json::exception);
      }
    }
  }
}

}  // namespace
