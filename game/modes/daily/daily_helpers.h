#pragma once

#include "game/data/classes.h"

#include <memory>
#include <string>
#include <string_view>

// Small lookups the calendar's parts share.
namespace Fenra::GameMode::DailyChallenge {

// The text in the selected language; the text itself when no localisation manager exists.
std::string Translated(const std::string& text);

// The day's own record in the data store's DailyChallenge list (not a copy). Null, logged under
// the operation, without a data store or when the list has no such day.
std::shared_ptr<Fenra::Classes::LevelData> FindDay(const std::string& levelID, std::string_view operation);

// The day of the month of a day's levelID ("2023/12/5/0/0/0" gives 5).
int DayOfMonth(const std::string& levelID);

}  // namespace Fenra::GameMode::DailyChallenge
