#include "game/data/classes.h"

#include "engine/log.h"
#include "engine/random.h"
#include "game/util/base64.h"

#include <charconv>
#include <limits>
#include <string>
#include <type_traits>

namespace Fenra::Classes {
namespace {

namespace Base64 = FenraStudio::FenraLibs::Utilities::Base64;

[[noreturn]] void ThrowType(const Json& j, const std::string& message) {
  throw nlohmann::json::type_error::create(302, message, &j);
}

void RequireObject(const Json& j, const char* record) {
  if (!j.is_object()) ThrowType(j, std::string(record) + " must be an object, but is " + j.type_name());
}

// The member's JSON value, or null when the key is absent.
const Json* Find(const Json& j, const char* key) {
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

std::string TextOf(const Json& v) {
  if (v.is_null()) return {};
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number() || v.is_boolean()) return v.dump();
  ThrowType(v, std::string("text expected, but is ") + v.type_name());
}

std::int32_t IntOf(const Json& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) ThrowType(v, "integer out of range");
      return static_cast<std::int32_t>(u);
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
      ThrowType(v, "integer out of range");
    }
    return static_cast<std::int32_t>(i);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (d != static_cast<double>(static_cast<std::int64_t>(d)) || d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max()) {
      ThrowType(v, "integer expected");
    }
    return static_cast<std::int32_t>(d);
  }
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    std::int32_t out = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
  }
  ThrowType(v, std::string("integer expected, but is ") + v.type_name());
}

bool BoolOf(const Json& v) {
  if (!v.is_boolean()) ThrowType(v, std::string("boolean expected, but is ") + v.type_name());
  return v.get<bool>();
}

void Read(const Json& j, const char* key, std::string& out) {
  if (const Json* v = Find(j, key)) out = TextOf(*v);
}
void Read(const Json& j, const char* key, std::optional<std::string>& out) {
  if (const Json* v = Find(j, key)) {
    if (v->is_null()) {
      out.reset();
    } else {
      out = TextOf(*v);
    }
  }
}
void Read(const Json& j, const char* key, std::int32_t& out) {
  if (const Json* v = Find(j, key)) out = IntOf(*v);
}
void Read(const Json& j, const char* key, bool& out) {
  if (const Json* v = Find(j, key)) out = BoolOf(*v);
}
template <class E>
  requires std::is_enum_v<E>
void Read(const Json& j, const char* key, E& out) {
  if (const Json* v = Find(j, key)) out = static_cast<E>(IntOf(*v));
}

Json TextJson(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

template <class E>
Json EnumJson(E value) {
  return static_cast<std::underlying_type_t<E>>(value);
}

// A list of shared records; null elements stay null.
template <class T>
Json SharedListJson(const std::optional<std::vector<std::shared_ptr<T>>>& list) {
  if (!list) return nullptr;
  Json out = Json::array();
  for (const auto& item : *list) out.push_back(item ? Json(*item) : Json(nullptr));
  return out;
}

template <class T>
void ReadSharedList(const Json& v, std::vector<std::shared_ptr<T>>& out) {
  if (!v.is_array()) ThrowType(v, std::string("list expected, but is ") + v.type_name());
  out.clear();
  out.reserve(v.size());
  for (const auto& item : v) {
    if (item.is_null()) {
      out.push_back(nullptr);
    } else {
      auto record = std::make_shared<T>();
      from_json(item, *record);
      out.push_back(std::move(record));
    }
  }
}

template <class T>
void Read(const Json& j, const char* key, std::optional<std::vector<std::shared_ptr<T>>>& out) {
  const Json* v = Find(j, key);
  if (v == nullptr) return;
  if (v->is_null()) {
    out.reset();
    return;
  }
  std::vector<std::shared_ptr<T>> list;
  ReadSharedList(*v, list);
  out = std::move(list);
}

}  // namespace

void to_json(Json& j, const LevelCompleteStat& value) {
  j = Json::object();
  j["statName"] = TextJson(value.statName);
  j["count"] = value.count;
}
void from_json(const Json& j, LevelCompleteStat& value) {
  RequireObject(j, "LevelCompleteStat");
  Read(j, "statName", value.statName);
  Read(j, "count", value.count);
}

void to_json(Json& j, const Reward& value) {
  j = Json::object();
  j["count"] = value.count;
  j["hasTake"] = value.hasTake;
  j["type"] = EnumJson(value.type);
}
void from_json(const Json& j, Reward& value) {
  RequireObject(j, "Reward");
  Read(j, "count", value.count);
  Read(j, "hasTake", value.hasTake);
  Read(j, "type", value.type);
}

void to_json(Json& j, const LevelData& value) {
  j = Json::object();
  j["levelID"] = TextJson(value.levelID);
  j["levelIndex"] = value.levelIndex;
  j["levelMode"] = TextJson(value.levelMode);
  j["status"] = EnumJson(value.status);
  j["completeStats"] = SharedListJson(value.completeStats);
  j["rewards"] = SharedListJson(value.rewards);
}
void from_json(const Json& j, LevelData& value) {
  RequireObject(j, "LevelData");
  Read(j, "levelID", value.levelID);
  Read(j, "levelIndex", value.levelIndex);
  Read(j, "levelMode", value.levelMode);
  Read(j, "status", value.status);
  Read(j, "completeStats", value.completeStats);
  Read(j, "rewards", value.rewards);
}

void to_json(Json& j, const LevelDataList& value) {
  j = Json::array();
  for (const auto& item : value) j.push_back(item ? Json(*item) : Json(nullptr));
}
void from_json(const Json& j, LevelDataList& value) { ReadSharedList(j, value); }

void to_json(Json& j, const WalletItem& value) {
  j = Json::object();
  j["type"] = EnumJson(value.type);
  j["value"] = value.value;
  j["cacheValue"] = value.cacheValue;
  j["max"] = value.max;
}
void from_json(const Json& j, WalletItem& value) {
  RequireObject(j, "WalletItem");
  Read(j, "type", value.type);
  Read(j, "value", value.value);
  Read(j, "cacheValue", value.cacheValue);
  Read(j, "max", value.max);
}

void to_json(Json& j, const RankData& value) {
  j = Json::object();
  j["rankID"] = value.rankID;
  j["rankName"] = value.rankName;
  j["minScore"] = value.minScore;
  j["maxScore"] = value.maxScore;
  j["bonusRewardPoint"] = value.bonusRewardPoint;
  j["rewards"] = SharedListJson(value.rewards);
  j["bonusRewards"] = SharedListJson(value.bonusRewards);
}
void from_json(const Json& j, RankData& value) {
  RequireObject(j, "RankData");
  Read(j, "rankID", value.rankID);
  Read(j, "rankName", value.rankName);
  Read(j, "minScore", value.minScore);
  Read(j, "maxScore", value.maxScore);
  Read(j, "bonusRewardPoint", value.bonusRewardPoint);
  Read(j, "rewards", value.rewards);
  Read(j, "bonusRewards", value.bonusRewards);
}

void to_json(Json& j, const AvatarData& value) {
  j = Json::object();
  j["avatarIndex"] = value.avatarIndex;
  j["isLocked"] = value.isLocked;
  j["isHidden"] = value.isHidden;
}
void from_json(const Json& j, AvatarData& value) {
  RequireObject(j, "AvatarData");
  Read(j, "avatarIndex", value.avatarIndex);
  Read(j, "isLocked", value.isLocked);
  Read(j, "isHidden", value.isHidden);
}

void to_json(Json& j, const ItemPrice& value) {
  j = Json::object();
  j["type"] = EnumJson(value.type);
  j["price"] = value.price;
  j["tenPrice"] = value.tenPrice;
}
void from_json(const Json& j, ItemPrice& value) {
  RequireObject(j, "ItemPrice");
  Read(j, "type", value.type);
  Read(j, "price", value.price);
  Read(j, "tenPrice", value.tenPrice);
}

void to_json(Json& j, const GameModeRequirement& value) {
  j = Json::object();
  j["requirementType"] = EnumJson(value.requirementType);
  j["count"] = value.count;
}
void from_json(const Json& j, GameModeRequirement& value) {
  RequireObject(j, "GameModeRequirement");
  Read(j, "requirementType", value.requirementType);
  Read(j, "count", value.count);
}

void to_json(Json& j, const Metadata& value) {
  j = Json::object();
  j["username"] = value.username;
  j["country"] = value.country;
  j["avatarIndex"] = value.avatarIndex;
  j["vip"] = value.vip;
  j["rankID"] = value.rankID;
  j["perfectCount"] = value.perfectCount;
}
void from_json(const Json& j, Metadata& value) {
  RequireObject(j, "Metadata");
  Read(j, "username", value.username);
  Read(j, "country", value.country);
  Read(j, "avatarIndex", value.avatarIndex);
  Read(j, "vip", value.vip);
  Read(j, "rankID", value.rankID);
  Read(j, "perfectCount", value.perfectCount);
}

void to_json(Json& j, const LeaderboardRecord& value) {
  j = Json::object();
  j["rank"] = value.rank;
  j["score"] = value.score;
  j["username"] = value.username;
  j["ownerID"] = value.ownerID;
  j["metadata"] = value.metadata.empty() ? Json(nullptr) : Json(Base64::Encode(value.metadata));
  j["isPlayer"] = value.isPlayer;
  j["meta"] = value.meta;
}
void from_json(const Json& j, LeaderboardRecord& value) {
  RequireObject(j, "LeaderboardRecord");
  Read(j, "rank", value.rank);
  Read(j, "score", value.score);
  Read(j, "username", value.username);
  Read(j, "ownerID", value.ownerID);
  if (const Json* v = Find(j, "metadata")) {
    if (v->is_null()) {
      value.metadata.clear();
    } else {
      if (!v->is_string()) ThrowType(*v, "metadata must be Base64 text");
      auto bytes = Base64::Decode(v->get_ref<const std::string&>());
      if (!bytes) ThrowType(*v, "metadata is not valid Base64");
      value.metadata = std::move(*bytes);
    }
  }
  Read(j, "isPlayer", value.isPlayer);
  if (const Json* v = Find(j, "meta")) {
    if (v->is_null()) {
      value.meta = Metadata{};
    } else {
      from_json(*v, value.meta);  // filled in place
    }
  }
}

void to_json(Json& j, const ReportWordData& value) {
  j = Json::object();
  j["answer"] = value.answer;
  j["grammar"] = value.grammar;
  j["wrong"] = value.wrong;
  j["veryEasy"] = value.veryEasy;
  j["veryHard"] = value.veryHard;
}
void from_json(const Json& j, ReportWordData& value) {
  RequireObject(j, "ReportWordData");
  Read(j, "answer", value.answer);
  Read(j, "grammar", value.grammar);
  Read(j, "wrong", value.wrong);
  Read(j, "veryEasy", value.veryEasy);
  Read(j, "veryHard", value.veryHard);
}

void to_json(Json& j, const ReportData& value) {
  j = Json::object();
  j["language"] = value.language;
  j["levelIndex"] = value.levelIndex;
  j["sentence"] = value.sentence;
  j["answer"] = value.answer;
  j["isLike"] = value.isLike;
  if (value.words) {
    Json words = Json::array();
    for (const auto& word : *value.words) words.push_back(word);
    j["words"] = std::move(words);
  } else {
    j["words"] = nullptr;
  }
}
void from_json(const Json& j, ReportData& value) {
  RequireObject(j, "ReportData");
  Read(j, "language", value.language);
  Read(j, "levelIndex", value.levelIndex);
  Read(j, "sentence", value.sentence);
  Read(j, "answer", value.answer);
  Read(j, "isLike", value.isLike);
  if (const Json* v = Find(j, "words")) {
    if (v->is_null()) {
      value.words.reset();
    } else {
      if (!v->is_array()) ThrowType(*v, std::string("list expected, but is ") + v->type_name());
      std::vector<ReportWordData> words;
      words.reserve(v->size());
      for (const auto& item : *v) {
        ReportWordData word;
        from_json(item, word);
        words.push_back(std::move(word));
      }
      value.words = std::move(words);
    }
  }
}

bool LeaderboardRecord::ConvertMetaData() {
  // Built as whole strings rather than assigned from literals: g++ 12 at -O2 warns falsely
  // (-Wrestrict) on a literal assigned to a possibly non-empty string.
  const auto unknownCountry = [] { return std::string("Unknown"); };
  const auto noVip = [] { return std::string("0"); };
  const auto randomAvatar = [] { return std::to_string(Engine::RandomSource::Current().Range(0, 10)); };

  if (metadata.empty()) {
    meta = Metadata{username, unknownCountry(), randomAvatar(), noVip(), 0, 0};
    return true;
  }

  const std::string_view text(reinterpret_cast<const char*>(metadata.data()), metadata.size());
  Metadata parsed;
  try {
    from_json(Json::parse(text), parsed);
  } catch (const nlohmann::json::exception& e) {
    Engine::Log::Operation(Engine::LogLevel::Error, "ConvertMetaData", e.what());
    return false;
  }
  if (parsed.country.empty() || parsed.country == "USA" || parsed.country == "US") parsed.country = unknownCountry();
  if (parsed.username.empty()) parsed.username = username;
  if (parsed.vip.empty()) parsed.vip = noVip();
  if (parsed.avatarIndex.empty()) parsed.avatarIndex = randomAvatar();
  meta = std::move(parsed);
  return true;
}

}  // namespace Fenra::Classes
