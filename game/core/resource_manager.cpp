/*
 * Turns level and sprite requests into asset paths and checks or loads them through the current
 * resource store. For a level, the group table read at wake-up is searched by language, mode and
 * group ID, the group turns the index into a path, and the JSON found there moves into a new
 * LevelResource. Sprites skip the table: a getter joins folder and name, and one shared helper
 * tests that the asset exists. The store is looked up again on each request and loaded levels are
 * not kept here, so asking twice for a level loads its JSON twice.
 */
#include "game/core/resource_manager.h"

#include "engine/log.h"
#include "engine/resource_store.h"
#include "game/core/prefs_helper.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Fenra {
namespace {

// The language value of the fallback groups. It is compared directly with a group's language
// field, so the two must agree.
constexpr int kEnglish = 10;

// The text becomes a folder of the badge path, so it must match the asset tree: Big gives
// "Badges/Big/<id>".
std::string_view SpriteSizeName(SpriteSize size) {
  switch (size) {
    case SpriteSize::Micro: return "Micro";
    case SpriteSize::Mini: return "Mini";
    case SpriteSize::Small: return "Small";
    case SpriteSize::Big: return "Big";
  }
  return "";
}

}  // namespace

// Groups filled in before waking are kept. A missing store is passed over silently here, and a
// failed load only shows later, when level requests find no group.
void ResourceManager::OnSingletonAwake() {
  if (resourceGroups.empty() && Engine::ResourceStore::Current() != nullptr) LoadResourceGroups(resourceGroupsPath);
}

bool ResourceManager::LoadResourceGroups(std::string_view path) {
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) {
    Engine::Log::Error("ResourceManager::LoadResourceGroups() --> no resource store is installed");
    return false;
  }
  const auto json = store->LoadJson(path);
  if (!json.has_value()) return false;  // the store logged why
  if (!json->is_array()) {
    Engine::Log::Error("ResourceManager::LoadResourceGroups() --> '{}' is not a JSON list", path);
    return false;
  }
  try {
    // The new vector is built completely before the assignment, so one entry that throws rejects
    // the whole list and leaves the old one in place.
    resourceGroups = json->get<std::vector<Editor::LevelResourceGroup>>();
  } catch (const std::exception& e) {
    Engine::Log::Error("ResourceManager::LoadResourceGroups() --> '{}' cannot be read: {}", path, e.what());
    return false;
  }
  return true;
}

std::shared_ptr<GameMode::LevelResource> ResourceManager::GetLevelResource(::Enums::GameMode::GameMode gameMode,
                                                                           const std::string& groupID,
                                                                           int levelIndex) const {
  // Language, mode and ID must all match. With duplicates the earlier group in the list wins.
  const auto findGroup = [&](int language) {
    return std::find_if(resourceGroups.begin(), resourceGroups.end(), [&](const Editor::LevelResourceGroup& g) {
      return g.language == language && g.gameMode == gameMode && g.groupID == groupID;
    });
  };
  auto group = findGroup(PrefsHelper::SelectedLanguage());
  // The fallback works per group, not per level: when the selected language has the group but no
  // path for this index, English is not tried.
  if (group == resourceGroups.end()) group = findGroup(kEnglish);
  if (group == resourceGroups.end()) {
    Engine::Log::Error("Level Content Not Found  Game Mode : {} Group ID : {} Level Index : {}",
                       ::Enums::GameMode::ToString(gameMode), groupID, levelIndex);
    return nullptr;
  }
  const auto path = group->GetLevelContentPath(levelIndex);
  if (!path.has_value()) return nullptr;
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) {
    Engine::Log::Error("ResourceManager::GetLevelResource() --> no resource store is installed");
    return nullptr;
  }
  auto json = store->LoadJson(*path);
  if (!json.has_value()) return nullptr;  // the store logged why
  if (!json->is_object()) {
    Engine::Log::Error("ResourceManager::GetLevelResource() --> level content '{}' is not a JSON object", *path);
    return nullptr;
  }
  auto resource = std::make_shared<GameMode::LevelResource>();
  // The asset's own index when it has one, else the level's position in its group.
  const auto count = static_cast<int>(group->levelResourcePaths->size());
  // The remainder needs a non-empty path list. With 10 paths, level 12 gets index 2.
  resource->index = levelIndex % count;
  // Only a JSON integer overrides the position; a string or a fractional number such as 3.0 is
  // ignored.
  if (const auto it = json->find("index"); it != json->end() && it->is_number_integer()) {
    resource->index = it->get<int>();
  }
  resource->path = *path;
  // The move comes last because the index above is read out of the same JSON value.
  resource->content = std::move(*json);
  return resource;
}

std::string_view ResourceManager::LeaderboardTabName(LeaderboardTab tab) {
  switch (tab) {
    case LeaderboardTab::Current: return "Current";
    case LeaderboardTab::History: return "History";
    case LeaderboardTab::Science: return "Science";
    case LeaderboardTab::Movies: return "Movies";
    case LeaderboardTab::Sports: return "Sports";
    case LeaderboardTab::Geography: return "Geography";
  }
  return "";
}

// "Avatars/Mini/7" becomes "sprites/Avatars/Mini/7.png".
std::string ResourceManager::SpriteAssetPath(std::string_view path) { return "sprites/" + std::string(path) + ".png"; }

// Only existence is tested, no image is read. The short path is returned, so a caller that wants
// the file still has to apply SpriteAssetPath.
std::optional<std::string> ResourceManager::LoadSprite(std::string path) {
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) {
    Engine::Log::Error("ResourceManager() --> no resource store is installed for sprite '{}'", path);
    return std::nullopt;
  }
  if (!store->Exists(SpriteAssetPath(path))) return std::nullopt;
  return path;
}

std::optional<std::string> ResourceManager::GetAvatarMiniSprite(const std::string& avatarID) const {
  return LoadSprite("Avatars/Mini/" + avatarID);
}

std::optional<std::string> ResourceManager::GetAvatarSelectionSprite(const std::string& avatarID) const {
  return LoadSprite("Avatars/Selection/" + avatarID);
}

std::optional<std::string> ResourceManager::GetBadgeSprite(SpriteSize size, const std::string& badgeID) const {
  return LoadSprite("Badges/" + std::string(SpriteSizeName(size)) + "/" + badgeID);
}

// The type comes first in the file name and the size after the underscore, the reverse of the
// argument order. The size is free text here, not a SpriteSize.
std::optional<std::string> ResourceManager::GetItemSprite(const std::string& sizeID, ItemType type) const {
  return LoadSprite("Items/" + std::string(ToString(type)) + "_" + sizeID);
}

std::optional<std::string> ResourceManager::GetLeaderboardSampleBGSprite(LeaderboardTab tab) const {
  return LoadSprite("Leaderboard/Background/" + std::string(LeaderboardTabName(tab)));
}

// Uses the same tab name as the background getter under another folder, so a renamed tab affects
// both sets of assets.
std::optional<std::string> ResourceManager::GetLeaderboardSampleScoreBGSprite(LeaderboardTab tab) const {
  return LoadSprite("Leaderboard/Score/" + std::string(LeaderboardTabName(tab)));
}

}  // namespace Fenra
