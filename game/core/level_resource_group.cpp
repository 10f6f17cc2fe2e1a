/*
 * Reads a group of level assets from JSON and picks the asset for a level. A gameMode out of range
 * throws while reading, whereas a failed lookup logs and gives none.
 */
#include "game/core/level_resource_group.h"

#include "engine/log.h"
#include "game/core/prefs_helper.h"

#include <stdexcept>

namespace Fenra::Editor {

std::optional<std::string> LevelResourceGroup::GetLevelContentPath(int index) const {
  // The negative test protects the cast below: -1 would become a huge unsigned number and pick an
  // unrelated path.
  if (!levelResourcePaths.has_value() || levelResourcePaths->empty() || index < 0) {
    Engine::Log::Error("Level Content Not FoundLanguage : {} Index : {}", LanguageName(PrefsHelper::SelectedLanguage()),
                       index);
    return std::nullopt;
  }
  const auto count = levelResourcePaths->size();
  // With 3 paths, index 7 gives entry 1.
  return (*levelResourcePaths)[static_cast<std::size_t>(index) % count];
}

void from_json(const nlohmann::ordered_json& j, LevelResourceGroup& value) {
  const int mode = j.at("gameMode").get<int>();
  // ZazirAvEzi is the upper bound, so a mode numbered above it is refused until this test is
  // changed.
  if (mode < 0 || mode > static_cast<int>(::Enums::GameMode::GameMode::ZazirAvEzi)) {
    throw std::out_of_range("gameMode " + std::to_string(mode) + " is no game mode");
  }
  value.gameMode = static_cast<::Enums::GameMode::GameMode>(mode);
  // Falls back to 10 when the key is absent; a null here throws, unlike in the texts below.
  value.language = j.value("language", 10);
  const auto text = [&j](const char* key) {
    const auto it = j.find(key);
    return it == j.end() || it->is_null() ? std::string() : it->get<std::string>();
  };
  value.groupID = text("groupID");
  value.levelMode = text("levelMode");
  value.levelResourcePaths.reset();
  if (const auto it = j.find("levelResourcePaths"); it != j.end() && !it->is_null()) {
    value.levelResourcePaths = it->get<std::vector<std::string>>();
  }
}

std::string LanguageName(int language) {
  switch (language) {
    case 37: return "Turkish";
    case 10: return "English";
    case 34: return "Spanish";
    case 14: return "French";
    case 28: return "Portuguese";
    case 21: return "Italian";
    case 15: return "German";
    default: return std::to_string(language);
  }
}

}  // namespace Fenra::Editor
