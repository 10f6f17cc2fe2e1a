/*
 * Keeps the list of daily records, one per calendar day, and carries saved progress across runs.
 * Initialize builds a fresh list for the local clock, merges the saved list into it by levelID and
 * saves the result. The fresh list decides which days exist and which one is open; the saved one
 * contributes completion, stats and taken rewards.
 */
#include "game/modes/daily/level_data_group.h"

#include "engine/log.h"
#include "game/core/game_settings.h"
#include "game/core/prefs_helper.h"
#include "game/data/level_list_extensions.h"
#include "game/data/time_extensions.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Fenra::GameMode::DailyChallenge {
namespace {

namespace ListQueries = ::Extensions::Database::ExtensionMethods;
namespace Dates = ::Fenra::Extensions::Database::ExtensionMethods;

// Leaves out the time of day, since now carries a clock time and the built days are midnights.
bool SameDay(const Engine::DateTime& a, const Engine::DateTime& b) {
  return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

}  // namespace

LevelDataGroup::LevelDataGroup() {
  gameMode = ::Enums::GameMode::GameMode::DailyChallenge;
  groupID = "";
}

bool LevelDataGroup::HasReward(int dayOfMonth) { return dayOfMonth > 0 && dayOfMonth % kRewardEvery == 0; }

LevelDataGroup::LevelDataList LevelDataGroup::BuildList(Engine::DateTime now) {
  const Engine::DateTime start = GameSettings::DailyChallangeStartTime().Date();
  const Engine::DateTime limit = now.AddMonths(GameSettings::DailyChallangePlusMonth());
  // With a plus of 1 and today 15 January 2024, the limit is 15 February and end is 29 February,
  // so the last record is 28 February.
  const Engine::DateTime end =
      Engine::DateTime::Clamped(limit.Year(), limit.Month(), Engine::DateTime::DaysInMonth(limit.Year(), limit.Month()));
  LevelDataList list;
  int index = 0;
  for (Engine::DateTime day = start; day < end; day = day.AddDays(1), ++index) {
    auto record = std::make_shared<LevelData>();
    record->levelID = Dates::ToStringData(day);
    record->levelIndex = index;
    record->levelMode = "";
    record->status = SameDay(day, now) ? ::Status::Open : ::Status::Locked;
    record->completeStats.emplace();
    record->rewards.emplace();
    if (HasReward(day.Day())) {
      auto reward = std::make_shared<Fenra::Classes::Reward>();
      reward->type = ItemType::Coin;
      reward->count = kRewardCoins;
      reward->hasTake = false;
      record->rewards->push_back(std::move(reward));
    }
    list.push_back(std::move(record));
  }
  return list;
}

void LevelDataGroup::MergeSaved(LevelDataList& built, const LevelDataList& saved) {
  // The statuses the calendar gives the days now, before the saved records are copied over them.
  std::vector<::Status> builtStatuses;
  builtStatuses.reserve(built.size());
  // A null record still takes a slot, which keeps the positions of both lists equal.
  for (const auto& record : built) builtStatuses.push_back(record != nullptr ? record->status : ::Status::Locked);
  // Mix must keep the size and order of built, because builtStatuses is read by position
  // afterwards.
  ListQueries::Mix(built, saved);
  for (std::size_t position = 0; position < built.size(); ++position) {
    const std::shared_ptr<LevelData>& record = built[position];
    if (record == nullptr) continue;
    record->levelIndex = static_cast<int>(position);
    // Yesterday's day, saved as Open and never completed, becomes Locked again, and today's, saved
    // as Locked, becomes Open.
    if (record->status == ::Status::Locked || record->status == ::Status::Open) record->status = builtStatuses[position];
    if (!record->completeStats) record->completeStats.emplace();
    if (!record->rewards) record->rewards.emplace();
  }
}

void LevelDataGroup::Initialize() {
  levelDatas = BuildList(Engine::LocalNow());
  const std::string saved = Fenra::PrefsHelper::GetGameModeLevelDatas(gameMode, groupID, "");
  if (saved != "-") {
    const auto parsed = Fenra::Classes::ParseJsonText<LevelDataList>(saved);
    if (parsed.has_value()) {
      MergeSaved(levelDatas, *parsed);
    } else {
      const std::string key = Fenra::PrefsHelper::GameModeLevelDatasKey(gameMode, groupID, "");
      // The unreadable text is set aside before Save below writes the new list.
      const std::string backup = Fenra::PrefsHelper::KeepUnreadable(key, saved);
      Engine::Log::Error("DailyChallenge level list under '{}' is unreadable; kept as '{}', built afresh", key, backup);
    }
  }
  Save();
}

}  // namespace Fenra::GameMode::DailyChallenge
