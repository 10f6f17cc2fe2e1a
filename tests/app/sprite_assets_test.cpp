/*
 * Starts the whole game headless for each test, brings it to Main, and checks that the sprite
 * names the game uses lead to regular files on disk. Names come from three places: the live node
 * tree, the lookups of the resource manager fed with ids from the authored tables, and the sprite
 * fields of the reactions table. Each name goes through the path mapping of the window's sprite
 * cache, under the root of the current resource store. That store must therefore exist before any
 * name is resolved, which the fixture asserts.
 */
#include "app/application.h"

#include "engine/component.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_emitter.h"
#include "game/core/game_manager.h"
#include "game/core/resource_manager.h"
#include "game/data/enums.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using AppTests::HeadlessOptions;
using AppTests::ReachMain;

// The file the window loads for a sprite name.
std::filesystem::path SpriteFile(const std::string& sprite) {
  return Engine::ResourceStore::Current()->Root() / Engine::Sdl::SpriteCache::AssetPath(sprite);
}

// Every sprite named by an image or particle emitter at or below the node, active or not, with the
// path of the first node that names it.
void CollectSprites(const Engine::Node& node, std::vector<std::pair<std::string, std::string>>& found) {
  // A component is either kind or neither, and an empty name is skipped. The node's own sprites
  // are added before those of its children, so a parent comes ahead of its descendants in the
  // list. The list may hold the same sprite many times.
  for (const auto& component : node.Components()) {
    std::string sprite;
    if (const auto* image = dynamic_cast<const Engine::UI::Image*>(component.get())) sprite = image->Sprite();
    if (const auto* emitter = dynamic_cast<const Engine::UI::ParticleEmitter*>(component.get())) {
      sprite = emitter->Sprite();
    }
    if (!sprite.empty()) found.emplace_back(sprite, node.Path());
  }
  for (const Engine::Node* child : node.Children()) CollectSprites(*child, found);
}

// A fresh game at Main, shared by the tests of this suite.
class SpriteAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.emplace(HeadlessOptions(dir_.Path()));
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    ASSERT_TRUE(ReachMain(*app_));
    // SpriteFile and Table use the current store without a null check, so a missing store has to
    // stop the test here.
    ASSERT_NE(Engine::ResourceStore::Current(), nullptr);
    resources_ = Fenra::ResourceManager::Instance();
    ASSERT_NE(resources_, nullptr);
  }

  // The JSON of an authored table, read through the game's resource store.
  nlohmann::ordered_json Table(const char* path) const {
    // A table that does not load becomes a null JSON value, which is neither an array nor an
    // object with keys. The callers' ASSERT lines then fail with a clear message.
    auto json = Engine::ResourceStore::Current()->LoadJson(path);
    return json.has_value() ? *json : nlohmann::ordered_json();
  }

  // Declared before app_, so the application is destroyed first, while the directory object it was
  // given a path from still exists.
  TestSupport::TempDirectory dir_{"sprites"};
  std::optional<App::Application> app_;
  const Fenra::ResourceManager* resources_ = nullptr;
};

TEST_F(SpriteAssetsTest, EverySpriteInTheSceneTreeIsAFile) {
  std::vector<std::pair<std::string, std::string>> sprites;
  CollectSprites(app_->GetHost().SceneRoot(), sprites);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(sprites.empty()) << "the scene at Main names no sprite at all";
  // Each sprite once, with the first node that shows it.
  std::map<std::string, std::string> distinct;
  // emplace leaves an existing key alone, so the first node in tree order stays as the one
  // reported.
  for (const auto& [sprite, where] : sprites) distinct.emplace(sprite, where);
  for (const auto& [sprite, where] : distinct) {
    EXPECT_TRUE(std::filesystem::is_regular_file(SpriteFile(sprite)))
        << where << " shows '" << sprite << "', which is not " << SpriteFile(sprite);
  }
  // The play screen's word buttons and answer cards are in the tree from the start.
  EXPECT_TRUE(distinct.contains("sprites/main/word_button.png"));
  EXPECT_TRUE(distinct.contains("sprites/main/card_hidden.png"));
}

TEST_F(SpriteAssetsTest, ResourceManagerFindsASpriteForEveryTableEntry) {
  const nlohmann::ordered_json avatars = Table("tables/avatars.json");
  const nlohmann::ordered_json ranks = Table("tables/ranks.json");
  ASSERT_TRUE(avatars.is_array());
  ASSERT_TRUE(ranks.is_array());
  ASSERT_GE(avatars.size(), 15u);
  ASSERT_FALSE(ranks.empty());

  // Pairs a readable label with the result, so a failure tells which table entry or enum value
  // lacks its picture.
  struct Lookup {
    std::string what;
    std::optional<std::string> sprite;
  };
  std::vector<Lookup> lookups;
  // The manager takes ids as text, so an avatarIndex of 7 is looked up as "7". Each avatar adds
  // two lookups, a mini and a selection one.
  for (const auto& avatar : avatars) {
    const std::string id = std::to_string(avatar.at("avatarIndex").get<int>());
    lookups.push_back({"mini avatar " + id, resources_->GetAvatarMiniSprite(id)});
    lookups.push_back({"selection avatar " + id, resources_->GetAvatarSelectionSprite(id)});
  }
  for (const auto& rank : ranks) {
    const std::string id = std::to_string(rank.at("rankID").get<int>());
    for (SpriteSize size : {SpriteSize::Micro, SpriteSize::Mini, SpriteSize::Small, SpriteSize::Big}) {
      lookups.push_back({"badge " + id + " size " + std::to_string(static_cast<int>(size)),
                         resources_->GetBadgeSprite(size, id)});
    }
  }
  // Walks the enum by number and relies on the values from Coin to PerfectAnswer having no gaps; a
  // value without a name stops the test. An item type added after PerfectAnswer needs a new upper
  // bound here to be covered.
  for (int type = static_cast<int>(ItemType::Coin); type <= static_cast<int>(ItemType::PerfectAnswer); ++type) {
    const auto item = static_cast<ItemType>(type);
    ASSERT_FALSE(ToString(item).empty()) << "item type " << type;
    for (const char* sizeID : {"Small", "Big", "Buy_Small", "Buy_Big"}) {
      lookups.push_back({"item " + std::string(ToString(item)) + " " + sizeID, resources_->GetItemSprite(sizeID, item)});
    }
  }
  // The same walk by number for the leaderboard tabs, with two lookups for each.
  for (int tab = static_cast<int>(LeaderboardTab::Current); tab <= static_cast<int>(LeaderboardTab::Geography); ++tab) {
    const auto board = static_cast<LeaderboardTab>(tab);
    lookups.push_back({"leaderboard background " + std::to_string(tab), resources_->GetLeaderboardSampleBGSprite(board)});
    lookups.push_back({"leaderboard score " + std::to_string(tab), resources_->GetLeaderboardSampleScoreBGSprite(board)});
  }

  // A set keeps one copy of each name, so its size equals the number of lookups only if every
  // lookup found a sprite and no two match. For example, 30 avatar lookups with one shared file
  // leave 29 names.
  std::set<std::string> distinct;
  for (const Lookup& lookup : lookups) {
    EXPECT_TRUE(lookup.sprite.has_value()) << lookup.what << " has no sprite";
    // EXPECT does not end the test, so a missing sprite is skipped before it is dereferenced and
    // the remaining lookups are still checked.
    if (!lookup.sprite.has_value()) continue;
    EXPECT_TRUE(std::filesystem::is_regular_file(SpriteFile(*lookup.sprite))) << lookup.what;
    distinct.insert(*lookup.sprite);
  }
  // Each lookup names its own picture: no two entries share a file by accident.
  EXPECT_EQ(distinct.size(), lookups.size()) << "some lookups share a file or found none";
}

TEST_F(SpriteAssetsTest, EveryReactionCharacterHasItsPicture) {
  const nlohmann::ordered_json reactions = Table("tables/reactions.json");
  ASSERT_TRUE(reactions.contains("characters"));
  const nlohmann::ordered_json& characters = reactions.at("characters");
  ASSERT_FALSE(characters.empty());
  for (const auto& character : characters) {
    // A character without a sprite field gets the fallback text here instead of an exception, so
    // the loop goes on to the others.
    const std::string sprite = character.value("sprite", "");
    EXPECT_TRUE(std::filesystem::is_regular_file(SpriteFile(sprite)))
        << character.value("character", "?") << ": '" << sprite << "'";
  }
}

}  // namespace
