#pragma once

#include "game/core/level_resource_group.h"
#include "game/data/enums.h"
#include "game/data/level_resource.h"
#include "engine/singleton_behaviour.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Fenra {

// Finds the content asset of a level and the game's sprites, through Engine::ResourceStore::Current().
//
// The level groups are an asset, by default "levels/groups.json", read when the manager wakes: a
// JSON list of Editor::LevelResourceGroup objects. A level content asset is a JSON object at the
// path its group lists (a path relative to the assets root, as the store takes it); it loads as a
// LevelResource holding the asset's JSON for the mode to read.
//
// A sprite named by the path P is the asset "sprites/P.png"; the sprite operations give P when that
// asset exists, else none.
//
// The instance is the manager created last; it is cleared when that one is destroyed.
class ResourceManager final : public SingletonBehaviour<ResourceManager, SingleInstanceRule::LastWins> {
 public:
  static ResourceManager* Instance() { return instance; }

  // Scene data.
  std::string resourceGroupsPath = "levels/groups.json";
  std::vector<Editor::LevelResourceGroup> resourceGroups;

  // Replaces resourceGroups with the list of the asset at path. False, with an error log and the
  // list unchanged, when the asset is missing or not such a list.
  bool LoadResourceGroups(std::string_view path);

  // The content of level levelIndex of the selected language's group of (gameMode, groupID), or of
  // the English group when that language has none. None when there is no group (logged as
  // "Level Content Not Found  Game Mode : <mode> Group ID : <group> Level Index : <index>"), when the
  // group has no path for the index, or when the asset is missing or not a JSON object.
  std::shared_ptr<GameMode::LevelResource> GetLevelResource(::Enums::GameMode::GameMode gameMode,
                                                            const std::string& groupID, int levelIndex) const;

  // Sprite paths.
  std::optional<std::string> GetAvatarMiniSprite(const std::string& avatarID) const;
  std::optional<std::string> GetAvatarSelectionSprite(const std::string& avatarID) const;
  std::optional<std::string> GetBadgeSprite(SpriteSize size, const std::string& badgeID) const;
  std::optional<std::string> GetItemSprite(const std::string& sizeID, ItemType type) const;
  std::optional<std::string> GetLeaderboardSampleBGSprite(LeaderboardTab tab) const;
  std::optional<std::string> GetLeaderboardSampleScoreBGSprite(LeaderboardTab tab) const;

  // The asset path of the sprite named by path ("sprites/" + path + ".png").
  static std::string SpriteAssetPath(std::string_view path);
  // The member name of a tab ("Current", "History", ...), which names its row sprites; empty for
  // other values.
  static std::string_view LeaderboardTabName(LeaderboardTab tab);

 protected:
  void OnSingletonAwake() override;

 private:
  // path when its sprite asset exists, else none.
  static std::optional<std::string> LoadSprite(std::string path);
};

}  // namespace Fenra
