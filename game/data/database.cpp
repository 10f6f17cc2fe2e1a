#include "game/data/database.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/core/remote_config_manager.h"
#include "game/modes/level_data_group.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace Fenra::Database {
namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<std::int32_t> ParseInt(std::string_view part) {
  while (!part.empty() && IsWhite(part.front())) part.remove_prefix(1);
  while (!part.empty() && IsWhite(part.back())) part.remove_suffix(1);
  if (!part.empty() && part.front() == '+') {
    part.remove_prefix(1);
    if (!part.empty() && part.front() == '-') return std::nullopt;
  }
  if (part.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

}  // namespace

void Database::OnSingletonAwake() { GetNode()->SetDontDestroyOnLoad(true); }

GameMode::LevelDataGroup* Database::GetLevelDataGroup(::Enums::GameMode::GameMode gameMode,
                                                      const std::string& groupID) const {
  const Engine::Node* node = GetNode();
  if (node == nullptr) return nullptr;
  for (GameMode::LevelDataGroup* group : node->GetComponentsInChildren<GameMode::LevelDataGroup>(false)) {
    if (group->gameMode == gameMode && group->groupID == groupID) return group;
  }
  return nullptr;
}

std::shared_ptr<Classes::LevelData> Database::NextLevel(::Enums::GameMode::GameMode gameMode,
                                                        const std::string& groupID) const {
  GameMode::LevelDataGroup* group = GetLevelDataGroup(gameMode, groupID);
  if (group == nullptr) {
    Engine::Log::Error("Level Data Not Found Game Mode : {} Group ID : {} Next Level", ::Enums::GameMode::ToString(gameMode),
                       groupID);
    return nullptr;
  }
  return group->NextLevel();
}

Classes::ItemPrice Database::GetConsumablePrice(ItemType type) const {
  const RemoteConfigManager* config = RemoteConfigManager::Instance();
  if (config == nullptr) {
    Engine::Log::Error("GetConsumablePrice: the remote configuration is not available");
    return {};
  }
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

std::optional<Classes::ItemPrice> Database::ParseConsumablePrice(std::string_view text) {
  std::vector<std::int32_t> parts;
  while (true) {
    const auto comma = text.find(',');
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
