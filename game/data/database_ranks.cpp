/*
 * Loads and saves the player's rank and avatar tables, answers lookups in them, marks rank rewards
 * as claimed and reads item prices from the remote configuration. Each Initialize method takes the
 * saved JSON when it can be read and the authored asset otherwise, and puts the rows in rankDatas
 * or avatarDatas. Lookups return pointers into those vectors, so a pointer must not be kept across
 * another load. The claim and update methods change rows in place and then write the whole table
 * back to the preferences.
 */
#include "game/data/database.h"

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/item_extensions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Fenra::Database {
namespace {

namespace Items = ::Fenra::Extensions::Database::ExtensionMethods;

// The range from tab to carriage return also takes in newline, vertical tab and form feed; the
// test does not depend on the locale.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads one decimal 32-bit integer, allowing white space around it and one leading plus sign. "
// +12 " gives 12, while "", "1 2" and "12a" give none.
std::optional<std::int32_t> ParseInt(std::string_view part) {
  while (!part.empty() && IsWhite(part.front())) part.remove_prefix(1);
  while (!part.empty() && IsWhite(part.back())) part.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus sign, so the plus is taken off by hand.
  if (!part.empty() && part.front() == '+') {
    part.remove_prefix(1);
    // Without this check "+-5" would lose its plus and be read as -5.
    if (!part.empty() && part.front() == '-') return std::nullopt;
  }
  if (part.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // The first test catches text without digits and values beyond 32 bits; the second catches
  // anything left after the number.
  if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

// A saved table text read as a non-empty JSON array of rows; none otherwise.
template <class Row>
std::optional<std::vector<Row>> ParseTable(const std::string& text) {
  auto rows = Classes::ParseJsonText<std::vector<Row>>(text);
  // An empty array counts as unreadable, so the caller falls back to the authored rows.
  if (rows && rows->empty()) return std::nullopt;
  return rows;
}

// Keeps a saved table that could not be read (see PrefsHelper::KeepUnreadable) and says so.
void KeepUnreadable(std::string_view key, const std::string& text) {
  const std::string backup = PrefsHelper::KeepUnreadable(key, text);
  if (backup.empty()) return;
  Engine::Log::Error("The saved {} could not be read; it is kept under {} and the authored table is used", key,
                     backup);
}

// The authored first values of a table. Empty when the asset cannot be read or holds no row
// (logged as an error) or when no resource store is installed (a debug line: nothing to read from).
template <class Row>
std::vector<Row> LoadAuthoredTable(const std::string& path, std::string_view what) {
  const Engine::ResourceStore* resources = Engine::ResourceStore::Current();
  if (resources == nullptr) {
    Engine::Log::Debug("The {} table {} is not read: no resource store is installed", what, path);
    return {};
  }
  const auto json = resources->LoadJson(path);
  if (!json) return {};  // the store logged why
  std::vector<Row> rows;
  // The conversion throws when the JSON is not an array or one row does not fit, so a single bad
  // row costs the whole table.
  try {
    rows = json->get<std::vector<Row>>();
  } catch (const nlohmann::json::exception& e) {
    Engine::Log::Error("The {} table {} is not a list of rows: {}", what, path, e.what());
    return {};
  }
  if (rows.empty()) Engine::Log::Error("The {} table {} has no rows", what, path);
  return rows;
}

// A table the player's data keeps: the saved rows when they can be read; else (an unreadable text
// kept aside) the authored rows, which are worth saving when there are any. Without a preferences
// store the authored rows are used unsaved.
template <class Row>
std::pair<std::vector<Row>, bool> SavedOrAuthoredTable(const char* operation, std::string_view key,
                                                       const std::string& saved,
                                                       const std::function<std::vector<Row>()>& authored) {
  // The second member of the returned pair tells the caller whether the rows still have to be
  // saved.
  if (Engine::PrefsStore::Current() == nullptr) {
    Engine::Log::Debug("{}: no preferences store is installed; the authored table is used unsaved", operation);
    return {authored(), false};
  }
  // The text "-" stands for no saved table: it is neither parsed nor kept aside as unreadable. Any
  // other text goes to the parser first.
  if (saved != "-") {
    if (auto rows = ParseTable<Row>(saved)) return {std::move(*rows), false};
    KeepUnreadable(key, saved);
  }
  std::vector<Row> rows = authored();
  // Nothing worth saving (logged): a later start tries the authored table again.
  const bool save = !rows.empty();
  return {std::move(rows), save};
}

// Drops the rank bands whose maxScore is not above their minScore, each with an error: such a band
// holds no total, and the popularity ring would divide by its empty width.
void RefuseEmptyRankBands(std::vector<Classes::RankData>& rows) {
  std::erase_if(rows, [](const Classes::RankData& rank) {
    // A band runs from minScore up to but not including maxScore: 100 to 101 holds just 100, and
    // 100 to 100 holds nothing.
    if (rank.maxScore > rank.minScore) return false;
    Engine::Log::Error("InitializeRankData: rank {} is refused: its maxScore {} is not above its minScore {}",
                       rank.rankID, rank.maxScore, rank.minScore);
    return true;
  });
}

}  // namespace

// ---- Ranks and avatars ---------------------------------------------------------------------------

std::vector<Classes::RankData> Database::AuthoredRankTable() const {
  return LoadAuthoredTable<Classes::RankData>(rankTablePath, "rank");
}

std::vector<Classes::AvatarData> Database::AuthoredAvatarTable() const {
  return LoadAuthoredTable<Classes::AvatarData>(avatarTablePath, "avatar");
}

void Database::InitializeRankData() {
  // PrefsHelper is asked only when a store is installed; otherwise the "no saved table" mark is
  // passed on.
  const std::string saved = Engine::PrefsStore::Current() != nullptr ? PrefsHelper::RankData() : "-";
  auto [rows, save] = SavedOrAuthoredTable<Classes::RankData>("InitializeRankData", PrefKeys::RankData, saved,
                                                                [this] { return AuthoredRankTable(); });
  // The saved text is left as it is (the refused bands are refused again at every load); an authored
  // table is saved without them.
  RefuseEmptyRankBands(rows);
  // Refusing bands can empty an authored table that had rows. Saving it would write an empty
  // array, which the next load would treat as unreadable.
  if (rows.empty()) save = false;
  // The member is filled before the save, because SaveRankData writes rankDatas and not the local
  // rows.
  rankDatas = std::move(rows);
  if (save) SaveRankData();
}

// The rows must already be changed when this is called. The event is raised before the new text is
// handed to the preferences.
void Database::SaveRankData() {
  onRankDataChanged.Raise();
  PrefsHelper::SetRankData(Classes::ToJsonText(rankDatas));
}

// Works like InitializeRankData, except that no row is refused and saving raises no event.
void Database::InitializeAvatarData() {
  const std::string saved = Engine::PrefsStore::Current() != nullptr ? PrefsHelper::AvatarData() : "-";
  auto [rows, save] = SavedOrAuthoredTable<Classes::AvatarData>("InitializeAvatarData", PrefKeys::AvatarData, saved,
                                                                  [this] { return AuthoredAvatarTable(); });
  avatarDatas = std::move(rows);
  if (save) SaveAvatarData();
}

void Database::SaveAvatarData() { PrefsHelper::SetAvatarData(Classes::ToJsonText(avatarDatas)); }

// Finds the first band that holds the point and returns the row plusIndex places away, kept inside
// the table. With bands 0 to 100, 100 to 300 and 300 to 600, point 150 is in row 1; plusIndex 1
// gives row 2, and plusIndex 5 gives 6, clamped to 2. Null comes back only for an empty table.
const Classes::RankData* Database::GetRankData(int point, int plusIndex) const {
  if (rankDatas.empty()) {
    Engine::Log::Error("GetRankData: the rank table is empty");
    return nullptr;
  }
  // Stays as it is when no band holds the point, so plusIndex then counts from the first row. The
  // 64-bit type keeps the later sum from overflowing.
  std::int64_t index = plusIndex;
  for (std::size_t i = 0; i < rankDatas.size(); ++i) {
    if (rankDatas[i].minScore <= point && point < rankDatas[i].maxScore) {
      index = static_cast<std::int64_t>(i) + plusIndex;
      break;
    }
  }
  const auto last = static_cast<std::int64_t>(rankDatas.size()) - 1;
  index = std::clamp<std::int64_t>(index, 0, last);
  return &rankDatas[static_cast<std::size_t>(index)];
}

// With a single int the argument is a rankID, not a point. An unknown ID gives null without a log
// line.
const Classes::RankData* Database::GetRankData(int rankID) const {
  const auto it = std::find_if(rankDatas.begin(), rankDatas.end(),
                               [rankID](const Classes::RankData& rank) { return rank.rankID == rankID; });
  return it == rankDatas.end() ? nullptr : &*it;
}

bool Database::HaveRankReward() const {
  const int points = Items::Count(ItemType::PopularityPoint);
  // A missing list and a null entry both count as having nothing to claim.
  const auto anyUnclaimed = [](const Classes::RewardList& rewards) {
    return rewards && std::any_of(rewards->begin(), rewards->end(),
                                  [](const auto& reward) { return reward && !reward->hasTake; });
  };
  for (const Classes::RankData& rank : rankDatas) {
    // A bonusRewardPoint of 0 cannot open a band by itself; then only minScore decides.
    const bool reached = rank.minScore <= points ||
                         (rank.bonusRewardPoint != 0 && rank.bonusRewardPoint <= points && rank.minScore >= 1);
    if (!reached) continue;
    if (anyUnclaimed(rank.rewards)) return true;
    // The bonus list has its own threshold. With minScore 100, bonusRewardPoint 150 and 120
    // points, the normal rewards count but the bonus ones do not yet.
    if (points >= rank.bonusRewardPoint && anyUnclaimed(rank.bonusRewards)) return true;
  }
  return false;
}

void Database::ClaimRankReward(int rankID) { ClaimRankRewards(rankID, &Classes::RankData::rewards, "ClaimRankReward"); }

void Database::ClaimRankBonusReward(int rankID) {
  ClaimRankRewards(rankID, &Classes::RankData::bonusRewards, "ClaimRankBonusReward");
}

// Shared by both claim methods; the member pointer picks which of the rank's two lists is marked.
// It only sets hasTake: it neither compares points nor adds items to the wallet, so the caller
// handles both.
void Database::ClaimRankRewards(int rankID, Classes::RewardList Classes::RankData::*list, std::string_view operation) {
  auto it = std::find_if(rankDatas.begin(), rankDatas.end(),
                         [rankID](const Classes::RankData& rank) { return rank.rankID == rankID; });
  if (it == rankDatas.end()) {
    Engine::Log::Error("{}: no rank {}", operation, rankID);
    return;
  }
  if (const Classes::RewardList& rewards = (*it).*list) {
    for (const auto& reward : *rewards) {
      if (reward) reward->hasTake = true;
    }
  }
  SaveRankData();
}

const Classes::AvatarData* Database::GetAvatarData(int avatarIndex) const {
  const auto it = std::find_if(avatarDatas.begin(), avatarDatas.end(),
                               [avatarIndex](const Classes::AvatarData& avatar) { return avatar.avatarIndex == avatarIndex; });
  return it == avatarDatas.end() ? nullptr : &*it;
}

// Overwrites both flags together, so a caller changing one must pass the current value of the
// other. An unknown index saves nothing.
void Database::UpdateAvatarData(int avatarIndex, bool isLocked, bool isHidden) {
  auto it = std::find_if(avatarDatas.begin(), avatarDatas.end(),
                         [avatarIndex](const Classes::AvatarData& avatar) { return avatar.avatarIndex == avatarIndex; });
  if (it == avatarDatas.end()) {
    Engine::Log::Error("UpdateAvatarData: no avatar {}", avatarIndex);
    return;
  }
  it->isLocked = isLocked;
  it->isHidden = isHidden;
  SaveAvatarData();
}

// ---- Prices --------------------------------------------------------------------------------------

Classes::ItemPrice Database::GetConsumablePrice(ItemType type) const {
  const RemoteConfigManager* config = RemoteConfigManager::Instance();
  if (config == nullptr) {
    Engine::Log::Error("GetConsumablePrice: the remote configuration is not available");
    return {};
  }
  // Stays null for an item type without a configured price; otherwise it points at the
  // configuration's own string, which is not copied.
  const std::string* text = nullptr;
  switch (type) {
    case ItemType::Hint_Remove: text = &config->Delete_Booster_Price; break;
    case ItemType::Hint_Double_Point: text = &config->Double_Booster_Price; break;
    case ItemType::Hint_Extra_Move: text = &config->ExtraMove_Booster_Price; break;
    case ItemType::Hint_Fifty_Fifty: text = &config->FiftyFifty_Booster_Price; break;
    default: break;
  }
  if (text == nullptr || text->empty()) {
    Engine::Log::Error("Consumable Price Not Found");
    return {};
  }
  auto price = ParseConsumablePrice(*text);
  if (!price) {
    Engine::Log::Error("GetConsumablePrice: the price text \"{}\" of {} is not three integers", *text, ToString(type));
    return {};
  }
  return *price;
}

// Reads exactly three comma-separated integers. "100,5,900" gives price 100 and tenPrice 900; the
// middle number must be readable but is not stored. "100,5" and "100,5,900," give none.
std::optional<Classes::ItemPrice> Database::ParseConsumablePrice(std::string_view text) {
  std::vector<std::int32_t> parts;
  while (true) {
    const auto comma = text.find(',');
    // When no comma is left, find returns npos and substr takes the whole rest, so the last part
    // needs no separate step.
    const auto value = ParseInt(text.substr(0, comma));
    if (!value) return std::nullopt;
    parts.push_back(*value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (parts.size() != 3) return std::nullopt;
  Classes::ItemPrice price;
  price.price = parts[0];
  price.tenPrice = parts[2];
  return price;
}

}  // namespace Fenra::Database
