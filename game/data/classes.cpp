/*
 * Converts the game's records to JSON and back. A record has one constant field list that pairs
 * JSON keys with pointers to members, and its to_json and from_json hand that list to JsonFields
 * together with Codec. Codec passes a member on to MemberJson, ReadMember or TakeMember, where the
 * member's C++ type picks the overload. The reading helpers throw a nlohmann type error for a
 * value of the wrong kind, while ReadMember leaves a member as it was when its key is absent.
 * LeaderboardRecord::ConvertMetaData reads through the same functions to turn raw metadata bytes
 * into a Metadata.
 */
#include "game/data/classes.h"

#include "engine/log.h"
#include "engine/random.h"
#include "game/util/base64.h"
#include "game/util/json_fields.h"
#include "game/util/json_reader.h"

#include <charconv>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Fenra::Classes {
namespace {

namespace Base64 = FenraStudio::FenraLibs::Utilities::Base64;

// Uses the library's own exception type, so a handler for nlohmann::json::exception, such as the
// one in ConvertMetaData, catches these errors and parse errors alike.
[[noreturn]] void ThrowType(const Json& j, const std::string& message) {
  throw nlohmann::json::type_error::create(302, message, &j);
}

// The member's JSON value, or null when the key is absent.
const Json* Find(const Json& j, const char* key) {
  // On a value that is not an object the library's find returns end, so the key counts as absent.
  // The pointer refers into j and is valid only while j lives unchanged.
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// Lenient about scalars: null becomes an empty string, 12 becomes "12" and true becomes "true".
// Objects and arrays throw.
std::string TextOf(const Json& v) {
  if (v.is_null()) return {};
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number() || v.is_boolean()) return v.dump();
  ThrowType(v, std::string("text expected, but is ") + v.type_name());
}

// Gives a 32-bit integer or throws; nothing is cut off to fit. Null throws here, unlike in TextOf,
// so an integer member may be absent from the JSON but not null.
std::int32_t IntOf(const Json& v) {
  if (v.is_number_integer()) {
    // The parser stores non-negative integers as unsigned 64-bit and negative ones as signed, so
    // each kind is checked in its own type before narrowing: 2147483647 passes and 2147483648
    // throws.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) ThrowType(v, "integer out of range");
      return static_cast<std::int32_t>(u);
    }
    // Reached by negative numbers from parsed text and by numbers that code stored as signed, as
    // MemberJson does.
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
    // The whole text must be the number: "12" gives 12, while "12a" stops before the end and falls
    // through to the throw, as does a number too large for 32 bits.
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
  }
  ThrowType(v, std::string("integer expected, but is ") + v.type_name());
}

// Strict, unlike TextOf and IntOf: neither 1 nor "true" counts as a boolean.
bool BoolOf(const Json& v) {
  if (!v.is_boolean()) ThrowType(v, std::string("boolean expected, but is ") + v.type_name());
  return v.get<bool>();
}

// ---- Writing and reading one member -------------------------------------------------------------

Json MemberJson(const std::string& text) { return text; }
// No text is written as null and an empty text as "", so the two stay distinct when ReadMember
// reads them back.
Json MemberJson(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }
Json MemberJson(std::int32_t value) { return value; }
Json MemberJson(bool value) { return value; }
// Enums are stored as their numbers, so renumbering the members changes the meaning of JSON
// written earlier.
template <class E>
  requires std::is_enum_v<E>
Json MemberJson(E value) {
  return static_cast<std::underlying_type_t<E>>(value);
}
// Bytes as Base64 text; none as null.
Json MemberJson(const std::vector<std::uint8_t>& bytes) {
  // An empty vector and null stand for each other: ReadMember clears the bytes when it finds null.
  return bytes.empty() ? Json(nullptr) : Json(Base64::Encode(bytes));
}
// The conversion to Json calls the to_json for Metadata, so the nested record is written with its
// own field list.
Json MemberJson(const Metadata& metadata) { return metadata; }

// A list element: a shared record, null staying null, or a record held by value.
template <class T>
Json ElementJson(const std::shared_ptr<T>& item) {
  return item ? Json(*item) : Json(nullptr);
}
// For a shared_ptr the overload above wins because it is more specialised; this one takes the
// elements held by value.
template <class T>
Json ElementJson(const T& item) {
  return item;
}

// Starting from Json::array() matters for an empty list: a default Json is null, which the
// optional list below uses for "no list". An empty list is therefore written as [].
template <class T>
Json ListJson(const std::vector<T>& list) {
  Json out = Json::array();
  for (const auto& item : list) out.push_back(ElementJson(item));
  return out;
}
template <class T>
Json MemberJson(const std::optional<std::vector<T>>& list) {
  return list ? ListJson(*list) : Json(nullptr);
}

// An absent key keeps the current value, while an explicit null empties the string through TextOf.
void ReadMember(const Json& j, const char* key, std::string& out) {
  if (const Json* v = Find(j, key)) out = TextOf(*v);
}
// The same for the next value of a reader (for the records read with one).
void TakeMember(JsonReader& in, std::string& out) {
  // A string is taken straight from the reader; a value of another kind is read whole and goes
  // through TextOf, so both ways of reading accept the same kinds.
  out = in.Peek() == JsonReader::Kind::String ? in.String() : TextOf(in.Value());
}
void TakeMember(JsonReader& in, std::int32_t& out) { out = IntOf(in.Value()); }
// Null resets the optional here instead of giving an empty text, matching what MemberJson writes
// for it.
void ReadMember(const Json& j, const char* key, std::optional<std::string>& out) {
  if (const Json* v = Find(j, key)) {
    if (v->is_null()) {
      out.reset();
    } else {
      out = TextOf(*v);
    }
  }
}
void ReadMember(const Json& j, const char* key, std::int32_t& out) {
  if (const Json* v = Find(j, key)) out = IntOf(*v);
}
void ReadMember(const Json& j, const char* key, bool& out) {
  if (const Json* v = Find(j, key)) out = BoolOf(*v);
}
// Accepts what IntOf accepts, digits in a string included. The number is not checked against the
// enum's members, so code that uses the value must cope with one that has no name.
template <class E>
  requires std::is_enum_v<E>
void ReadMember(const Json& j, const char* key, E& out) {
  if (const Json* v = Find(j, key)) out = static_cast<E>(IntOf(*v));
}
void ReadMember(const Json& j, const char* key, std::vector<std::uint8_t>& out) {
  const Json* v = Find(j, key);
  if (v == nullptr) return;
  if (v->is_null()) {
    out.clear();
    return;
  }
  if (!v->is_string()) ThrowType(*v, std::string(key) + " must be Base64 text");
  // Decoded into a local first, so text that is not valid Base64 throws while the member still
  // holds its old bytes.
  auto bytes = Base64::Decode(v->get_ref<const std::string&>());
  if (!bytes) ThrowType(*v, std::string(key) + " is not valid Base64");
  out = std::move(*bytes);
}
// A nested record is filled in place; null resets it.
void ReadMember(const Json& j, const char* key, Metadata& out) {
  const Json* v = Find(j, key);
  if (v == nullptr) return;
  if (v->is_null()) {
    out = Metadata{};
  } else {
    // Fields whose keys are missing from the nested object keep the values out already had.
    from_json(*v, out);
  }
}

template <class T>
void ReadElement(const Json& item, std::shared_ptr<T>& out) {
  // ReadList passes a newly added, empty pointer, so returning here keeps a null element in its
  // place as a null pointer and the positions of the others do not shift.
  if (item.is_null()) return;
  out = std::make_shared<T>();
  from_json(item, *out);
}
template <class T>
void ReadElement(const Json& item, T& out) {
  from_json(item, out);
}

// A list of fresh elements.
template <class T>
void ReadList(const Json& v, std::vector<T>& out) {
  if (!v.is_array()) ThrowType(v, std::string("list expected, but is ") + v.type_name());
  // Old elements go first, so the list is replaced, not extended. If an element throws, out is
  // left with only the part read so far.
  out.clear();
  out.reserve(v.size());
  // emplace_back adds a default element and returns a reference to it, so a record's absent keys
  // leave its default values and nothing carries over from the old list.
  for (const auto& item : v) ReadElement(item, out.emplace_back());
}
template <class T>
void ReadMember(const Json& j, const char* key, std::optional<std::vector<T>>& out) {
  const Json* v = Find(j, key);
  if (v == nullptr) return;
  if (v->is_null()) {
    out.reset();
    return;
  }
  // Filled apart from the member, so a bad element throws before the member changes and the old
  // list survives whole.
  std::vector<T> list;
  ReadList(*v, list);
  out = std::move(list);
}

// The records' reading rules (see classes.h) for the field lists below.
struct Codec {
  // The record's name serves only the message: for an array given as a Reward it reads "Reward
  // must be an object, but is array".
  static void RequireObject(const Json& j, const char* record) {
    if (!j.is_object()) ThrowType(j, std::string(record) + " must be an object, but is " + j.type_name());
  }
  template <class Member>
  static Json Write(const Member& member, JsonFields::AsValue) {
    return MemberJson(member);
  }
  template <class Member>
  static void Read(const Json& j, const char* key, Member& member, JsonFields::AsValue) {
    ReadMember(j, key, member);
  }
  template <class Member>
  static void Take(JsonReader& in, const char* /*key*/, Member& member, JsonFields::AsValue) {
    // TakeMember has overloads for strings and 32-bit integers only, so a record with another kind
    // of member needs a new overload before it can be read from a JsonReader.
    TakeMember(in, member);
  }
};

using JsonFields::Key;

// The strings in these lists are the JSON keys, independent of the C++ names. Changing one makes
// ReadMember treat the value in JSON written earlier as absent and keep the member's current
// value, without an error.
constexpr auto kLevelCompleteStat =
    JsonFields::Fields("LevelCompleteStat", Key("statName", &LevelCompleteStat::statName),
                       Key("count", &LevelCompleteStat::count));
constexpr auto kReward = JsonFields::Fields("Reward", Key("count", &Reward::count), Key("hasTake", &Reward::hasTake),
                                            Key("type", &Reward::type));
constexpr auto kLevelData = JsonFields::Fields(
    "LevelData", Key("levelID", &LevelData::levelID), Key("levelIndex", &LevelData::levelIndex),
    Key("levelMode", &LevelData::levelMode), Key("status", &LevelData::status),
    Key("completeStats", &LevelData::completeStats), Key("rewards", &LevelData::rewards));
constexpr auto kWalletItem =
    JsonFields::Fields("WalletItem", Key("type", &WalletItem::type), Key("value", &WalletItem::value),
                       Key("cacheValue", &WalletItem::cacheValue), Key("max", &WalletItem::max));
constexpr auto kRankData = JsonFields::Fields(
    "RankData", Key("rankID", &RankData::rankID), Key("rankName", &RankData::rankName),
    Key("minScore", &RankData::minScore), Key("maxScore", &RankData::maxScore),
    Key("bonusRewardPoint", &RankData::bonusRewardPoint), Key("rewards", &RankData::rewards),
    Key("bonusRewards", &RankData::bonusRewards));
constexpr auto kAvatarData =
    JsonFields::Fields("AvatarData", Key("avatarIndex", &AvatarData::avatarIndex),
                       Key("isLocked", &AvatarData::isLocked), Key("isHidden", &AvatarData::isHidden));
constexpr auto kItemPrice = JsonFields::Fields("ItemPrice", Key("type", &ItemPrice::type),
                                               Key("price", &ItemPrice::price), Key("tenPrice", &ItemPrice::tenPrice));
constexpr auto kGameModeRequirement =
    JsonFields::Fields("GameModeRequirement", Key("requirementType", &GameModeRequirement::requirementType),
                       Key("count", &GameModeRequirement::count));
constexpr auto kMetadata = JsonFields::Fields(
    "Metadata", Key("username", &Metadata::username), Key("country", &Metadata::country),
    Key("avatarIndex", &Metadata::avatarIndex), Key("vip", &Metadata::vip), Key("rankID", &Metadata::rankID),
    Key("perfectCount", &Metadata::perfectCount));
// metadata and meta are separate members with separate keys: the first holds the raw bytes, the
// second the record that ConvertMetaData builds from them.
constexpr auto kLeaderboardRecord = JsonFields::Fields(
    "LeaderboardRecord", Key("rank", &LeaderboardRecord::rank), Key("score", &LeaderboardRecord::score),
    Key("username", &LeaderboardRecord::username), Key("ownerID", &LeaderboardRecord::ownerID),
    Key("metadata", &LeaderboardRecord::metadata), Key("isPlayer", &LeaderboardRecord::isPlayer),
    Key("meta", &LeaderboardRecord::meta));
constexpr auto kReportWordData = JsonFields::Fields(
    "ReportWordData", Key("answer", &ReportWordData::answer), Key("grammar", &ReportWordData::grammar),
    Key("wrong", &ReportWordData::wrong), Key("veryEasy", &ReportWordData::veryEasy),
    Key("veryHard", &ReportWordData::veryHard));
constexpr auto kReportData = JsonFields::Fields(
    "ReportData", Key("language", &ReportData::language), Key("levelIndex", &ReportData::levelIndex),
    Key("sentence", &ReportData::sentence), Key("answer", &ReportData::answer), Key("isLike", &ReportData::isLike),
    Key("words", &ReportData::words));

}  // namespace

void to_json(Json& j, const LevelCompleteStat& value) { JsonFields::Write<Codec>(j, value, kLevelCompleteStat); }
void from_json(const Json& j, LevelCompleteStat& value) { JsonFields::Read<Codec>(j, value, kLevelCompleteStat); }

void to_json(Json& j, const Reward& value) { JsonFields::Write<Codec>(j, value, kReward); }
void from_json(const Json& j, Reward& value) { JsonFields::Read<Codec>(j, value, kReward); }

void to_json(Json& j, const LevelData& value) { JsonFields::Write<Codec>(j, value, kLevelData); }
void from_json(const Json& j, LevelData& value) { JsonFields::Read<Codec>(j, value, kLevelData); }

// Written as a bare array, with no object around it. Reading fills the caller's list directly, so
// a throw part way leaves it incomplete.
void to_json(Json& j, const LevelDataList& value) { j = ListJson(value); }
void from_json(const Json& j, LevelDataList& value) { ReadList(j, value); }

void to_json(Json& j, const WalletItem& value) { JsonFields::Write<Codec>(j, value, kWalletItem); }
void from_json(const Json& j, WalletItem& value) { JsonFields::Read<Codec>(j, value, kWalletItem); }

void to_json(Json& j, const RankData& value) { JsonFields::Write<Codec>(j, value, kRankData); }
void from_json(const Json& j, RankData& value) { JsonFields::Read<Codec>(j, value, kRankData); }

void to_json(Json& j, const AvatarData& value) { JsonFields::Write<Codec>(j, value, kAvatarData); }
void from_json(const Json& j, AvatarData& value) { JsonFields::Read<Codec>(j, value, kAvatarData); }

void to_json(Json& j, const ItemPrice& value) { JsonFields::Write<Codec>(j, value, kItemPrice); }
void from_json(const Json& j, ItemPrice& value) { JsonFields::Read<Codec>(j, value, kItemPrice); }

void to_json(Json& j, const GameModeRequirement& value) { JsonFields::Write<Codec>(j, value, kGameModeRequirement); }
void from_json(const Json& j, GameModeRequirement& value) { JsonFields::Read<Codec>(j, value, kGameModeRequirement); }

void to_json(Json& j, const Metadata& value) { JsonFields::Write<Codec>(j, value, kMetadata); }
void from_json(const Json& j, Metadata& value) { JsonFields::Read<Codec>(j, value, kMetadata); }
// The field list is the one from_json uses, so a key added to kMetadata applies to both ways of
// reading.
void ReadJson(JsonReader& in, Metadata& value) { JsonFields::ReadFrom<Codec>(in, value, kMetadata); }

void to_json(Json& j, const LeaderboardRecord& value) { JsonFields::Write<Codec>(j, value, kLeaderboardRecord); }
void from_json(const Json& j, LeaderboardRecord& value) { JsonFields::Read<Codec>(j, value, kLeaderboardRecord); }

void to_json(Json& j, const ReportWordData& value) { JsonFields::Write<Codec>(j, value, kReportWordData); }
void from_json(const Json& j, ReportWordData& value) { JsonFields::Read<Codec>(j, value, kReportWordData); }

void to_json(Json& j, const ReportData& value) { JsonFields::Write<Codec>(j, value, kReportData); }
void from_json(const Json& j, ReportData& value) { JsonFields::Read<Codec>(j, value, kReportData); }

// Fills meta from the metadata bytes. On failure it logs, returns false and leaves meta unchanged.
bool LeaderboardRecord::ConvertMetaData() {
  // Built as whole strings rather than assigned from literals: g++ 12 at -O2 warns falsely
  // (-Wrestrict) on a literal assigned to a possibly non-empty string.
  const auto unknownCountry = [] { return std::string("Unknown"); };
  const auto noVip = [] { return std::string("0"); };
  // Drawn again on each call, so converting a record without an avatar twice can give it two
  // different ones.
  const auto randomAvatar = [] { return std::to_string(Engine::RandomSource::Current().Range(0, 10)); };

  // A record without metadata is no error: it gets a complete Metadata with its own username,
  // defaults for the other texts and zeros for rankID and perfectCount.
  if (metadata.empty()) {
    meta = Metadata{username, unknownCountry(), randomAvatar(), noVip(), 0, 0};
    return true;
  }

  // The bytes carry no terminating zero, so the length goes with the pointer. The view only
  // borrows them, and parsing ends before metadata could change.
  const std::string_view text(reinterpret_cast<const char*>(metadata.data()), metadata.size());
  Metadata parsed;
  try {
    from_json(Json::parse(text), parsed);
  } catch (const nlohmann::json::exception& e) {
    Engine::Log::Operation(Engine::LogLevel::Error, "ConvertMetaData", e.what());
    return false;
  }
  // Fills the gaps that valid JSON can still leave, since absent keys and nulls both end up as
  // empty text here. The country comparison is exact, so "US" becomes "Unknown" while "us" stays.
  if (parsed.country.empty() || parsed.country == "USA" || parsed.country == "US") parsed.country = unknownCountry();
  if (parsed.username.empty()) parsed.username = username;
  if (parsed.vip.empty()) parsed.vip = noVip();
  if (parsed.avatarIndex.empty()) parsed.avatarIndex = randomAvatar();
  // Assigned only once parsing and all defaults are done, so meta never holds a half-built result.
  meta = std::move(parsed);
  return true;
}

}  // namespace Fenra::Classes
