#pragma once

#include "game/data/enums.h"
#include "game/util/guard.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The plain records the data store, the wallet, the modes and the game-server client pass around
// and save.
//
// JSON form (both directions, through to_json/from_json below, which walk one list of keys and
// members per record, see game/util/json_fields.h): one object per record, keys are the member names
// in declared order (hence ordered_json), enumerations as their numbers, a missing list or text as
// null. Reading fills only the keys that are present: an absent key leaves the
// member as it was (zero for a fresh record), which is also what filling an existing object in
// place relies on. Reading accepts a number where a text is expected (its decimal text) and a
// numeric text where an integer is expected; anything else of the wrong kind is a
// nlohmann::json::exception, which the value-returning ParseJsonText turns into none plus a log line.
namespace Fenra {
class JsonReader;
}  // namespace Fenra

namespace Fenra::Classes {

using Json = nlohmann::ordered_json;

struct LevelCompleteStat {
  std::optional<std::string> statName;
  std::int32_t count = 0;
};

struct Reward {
  std::int32_t count = 0;
  bool hasTake = false;
  ItemType type = ItemType::Coin;
};

// Rewards and stats are shared, not copied, between the records that list them: the level-list
// copy rules put the same objects into the target's new lists, so claiming a reward through one
// record is seen through the other. Hence shared ownership of the elements.
using RewardList = std::optional<std::vector<std::shared_ptr<Reward>>>;
using CompleteStatList = std::optional<std::vector<std::shared_ptr<LevelCompleteStat>>>;

struct LevelData {
  std::optional<std::string> levelID;
  std::int32_t levelIndex = 0;
  std::optional<std::string> levelMode;
  Status status = Status::Locked;
  CompleteStatList completeStats;
  RewardList rewards;
};

// A progress list. Records are shared: the list Clone appends the same record objects to another
// list, and the modes keep records of their list while the list itself is reloaded or merged.
using LevelDataList = std::vector<std::shared_ptr<LevelData>>;

struct WalletItem {
  ItemType type = ItemType::Coin;
  std::int32_t value = 0;
  std::int32_t cacheValue = 0;
  std::int32_t max = 0;
};

struct RankData {
  std::int32_t rankID = 0;
  std::string rankName;
  std::int32_t minScore = 0;
  std::int32_t maxScore = 0;
  std::int32_t bonusRewardPoint = 0;
  RewardList rewards;
  RewardList bonusRewards;
};

struct AvatarData {
  std::int32_t avatarIndex = 0;
  bool isLocked = false;
  bool isHidden = false;
};

struct ItemPrice {
  ItemType type = ItemType::Coin;
  std::int32_t price = 0;
  std::int32_t tenPrice = 0;
};

struct GameModeRequirement {
  RequirementType requirementType = RequirementType::Level;
  std::int32_t count = 0;
};

// A date split into its six fields. A 0 in year, month or day means "any" for IsCover.
// A value type without a JSON form of its own; its text form is ToStringData / ToTimeData.
struct TimeData {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;

  friend bool operator==(const TimeData&, const TimeData&) = default;
};

// Player data sent with a leaderboard score and a race entry, as JSON text.
struct Metadata {
  std::string username;
  std::string country;
  std::string avatarIndex;
  std::string vip;
  std::int32_t rankID = 0;
  std::int32_t perfectCount = 0;
};

// One row read from a leaderboard.
struct LeaderboardRecord {
  std::int32_t rank = 0;
  std::int32_t score = 0;
  std::string username;
  std::string ownerID;
  // The owner's Metadata as UTF-8 JSON text. In JSON: Base64 text, null when empty.
  std::vector<std::uint8_t> metadata;
  bool isPlayer = false;
  Metadata meta;

  // Fills meta from metadata (defaults for the parts the owner left empty, a random avatar from 0
  // to 9 when none is given). False, with an error logged and meta left as it was, when metadata
  // is not a JSON object of the Metadata form; the caller decides what follows.
  bool ConvertMetaData();
};

struct ReportWordData {
  std::string answer;
  bool grammar = false;
  bool wrong = false;
  bool veryEasy = false;
  bool veryHard = false;
};

struct ReportData {
  std::string language;
  std::int32_t levelIndex = 0;
  std::string sentence;
  std::string answer;
  bool isLike = false;
  std::optional<std::vector<ReportWordData>> words;
};

void to_json(Json& j, const LevelCompleteStat& value);
void from_json(const Json& j, LevelCompleteStat& value);
void to_json(Json& j, const Reward& value);
void from_json(const Json& j, Reward& value);
void to_json(Json& j, const LevelData& value);
void from_json(const Json& j, LevelData& value);
void to_json(Json& j, const WalletItem& value);
void from_json(const Json& j, WalletItem& value);
void to_json(Json& j, const RankData& value);
void from_json(const Json& j, RankData& value);
void to_json(Json& j, const AvatarData& value);
void from_json(const Json& j, AvatarData& value);
void to_json(Json& j, const ItemPrice& value);
void from_json(const Json& j, ItemPrice& value);
void to_json(Json& j, const GameModeRequirement& value);
void from_json(const Json& j, GameModeRequirement& value);
void to_json(Json& j, const Metadata& value);
void from_json(const Json& j, Metadata& value);
// Reads the next value of the reader into a fresh Metadata, by the same rules as from_json.
void ReadJson(JsonReader& in, Metadata& value);
void to_json(Json& j, const LeaderboardRecord& value);
void from_json(const Json& j, LeaderboardRecord& value);
void to_json(Json& j, const ReportWordData& value);
void from_json(const Json& j, ReportWordData& value);
void to_json(Json& j, const ReportData& value);
void from_json(const Json& j, ReportData& value);

// Lists of shared records: null elements are kept as null both ways.
void to_json(Json& j, const LevelDataList& value);
void from_json(const Json& j, LevelDataList& value);

// JSON text of a value (compact, UTF-8; invalid UTF-8 in texts is replaced, never thrown).
template <class T>
std::string ToJsonText(const T& value) {
  const Json j = value;
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The JSON text parsed as a T; none (and an error line naming what failed) when the text is not
// JSON or not of T's form.
template <class T>
std::optional<T> ParseJsonText(std::string_view text) {
  try {
    return Json::parse(text).template get<T>();
  } catch (const nlohmann::json::exception& e) {
    return Fenra::Guard::Fail("ParseJsonText", std::string("JSON text could not be read: ") + e.what(), std::nullopt);
  }
}

}  // namespace Fenra::Classes
