#pragma once

#include "game/data/enums.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Fenra::Editor {

// The level content assets of one (game mode, language, group), in level order. Authored data,
// read from the groups asset (see ResourceManager); JSON keys are the member names, gameMode and
// language as numbers.
struct LevelResourceGroup {
  ::Enums::GameMode::GameMode gameMode = ::Enums::GameMode::GameMode::Main;
  // The platform's system-language number of the content.
  int language = 10;
  // Empty for Main, FastFame and DailyChallenge; a category name for ZazirAvEzi.
  std::string groupID;
  // An authoring label; the game does not read it.
  std::string levelMode;
  // Asset paths of the level content, in level order; none when the list is missing.
  std::optional<std::vector<std::string>> levelResourcePaths;

  // The path of level index, cycling through the list (index modulo the count). None, with the
  // error "Level Content Not FoundLanguage : <saved language's name> Index : <index>", when the
  // list is missing or empty or the index is negative.
  std::optional<std::string> GetLevelContentPath(int index) const;
};

void from_json(const nlohmann::ordered_json& j, LevelResourceGroup& value);

// The name of a system-language number as the platform spells it ("Turkish", "English", ...);
// the number itself for one the game does not support.
std::string LanguageName(int language);

}  // namespace Fenra::Editor
