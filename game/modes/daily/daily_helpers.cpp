/*
 * Stateless lookups for the calendar's parts, going through a singleton or parsing a text; a
 * missing singleton gives the untranslated text or a logged null.
 */
#include "game/modes/daily/daily_helpers.h"

#include "game/core/localization_manager.h"
#include "game/data/database.h"
#include "game/data/time_extensions.h"
#include "game/util/guard.h"

namespace Fenra::GameMode::DailyChallenge {

std::string Translated(const std::string& text) {
  const LocalizationManager* localization = LocalizationManager::Instance();
  return localization != nullptr ? localization->GetTranslatedText(text) : text;
}

std::shared_ptr<Fenra::Classes::LevelData> FindDay(const std::string& levelID, std::string_view operation) {
  const Fenra::Database::Database* database = Fenra::Database::Database::Instance();
  if (database == nullptr) return Fenra::Guard::Fail(operation, "there is no data store", nullptr);
  std::shared_ptr<Fenra::Classes::LevelData> record =
      database->GetLevelData(::Enums::GameMode::GameMode::DailyChallenge, "", levelID);
  if (record == nullptr) return Fenra::Guard::Fail(operation, "the calendar has no day " + levelID, nullptr);
  return record;
}

// Reads the date text only and asks no data store, so a day without a record still gets its number
// for the caption.
int DayOfMonth(const std::string& levelID) {
  return ::Fenra::Extensions::Database::ExtensionMethods::ToTimeData(levelID).day;
}

}  // namespace Fenra::GameMode::DailyChallenge
