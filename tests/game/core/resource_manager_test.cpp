/*
 * Tests how ResourceManager finds level content and sprite paths, reading from fixture folders or
 * temporary ones. Creating the component loads the level groups from the current resource store,
 * so a store must be set before the node is built. Level lookups go from game mode, group ID and
 * the language stored in the preferences to a group, then to one of its paths by a wrapped index.
 * Sprite lookups build a path and return it only if the asset exists. Failures give null or
 * nullopt and an error whose exact text several tests compare.
 */
#include "game/core/resource_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "game/core/prefs_helper.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

namespace {

using Enums::GameMode::GameMode;
using Fenra::PrefsHelper;
using Fenra::ResourceManager;
using Fenra::Editor::LevelResourceGroup;

constexpr int kTurkish = 37;
constexpr int kEnglish = 10;

// The fixture assets: tests/fixtures, laid out as the assets folder is (levels/groups.json, ...).
// Found beside the assets folder CTest names, else from this file's path (which a compiler cache
// may have made relative to the build folder).
std::filesystem::path FixtureRoot() {
  // An empty variable counts as unset. The fixtures are found from the parent of the named folder,
  // so x/assets leads to x/tests/fixtures. The value must not end in a slash, because parent_path
  // would then remove only the slash.
  if (const char* assets = std::getenv("TALLYQUEST_ASSETS_DIR"); assets != nullptr && *assets != '\0') {
    return std::filesystem::path(assets).parent_path() / "tests" / "fixtures";
  }
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fixtures";
}

class ResourceManagerTest : public ::testing::Test {
 protected:
  // The order matters: the preference store must be current before the language is written to it,
  // and the resource store before AddComponent, which reads the groups asset at once.
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    Engine::ResourceStore::SetCurrent(&assets_);
    PrefsHelper::SetSelectedLanguage(kEnglish);
    manager_ = host_->CreateNode("Resources")->AddComponent<ResourceManager>();
  }
  // Clears both globals while the stores still exist. The members are destroyed after this, and
  // the static pointers would otherwise outlive them.
  void TearDown() override {
    Engine::ResourceStore::SetCurrent(nullptr);
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  // The question of the level content found, or "none".
  std::string Question(GameMode mode, const std::string& group, int index) {
    const auto resource = manager_->GetLevelResource(mode, group, index);
    if (resource == nullptr) return "none";
    // at throws when the content has no question, so a broken fixture fails the test instead of
    // passing as "none".
    return resource->content.at("question").get<std::string>();
  }

  TestSupport::TestHost host_;
  Engine::PrefsStore prefs_;
  Engine::ResourceStore assets_{FixtureRoot()};
  ResourceManager* manager_ = nullptr;
};

TEST_F(ResourceManagerTest, ReadsTheGroupsAssetWhenCreated) {
  EXPECT_EQ(ResourceManager::Instance(), manager_);
  // Ties the test to the fixture file: adding a group there changes this count and the one in the
  // unreadable-asset test below.
  ASSERT_EQ(manager_->resourceGroups.size(), 5u);
  const LevelResourceGroup& history = manager_->resourceGroups[0];
  EXPECT_EQ(history.gameMode, GameMode::ZazirAvEzi);
  EXPECT_EQ(history.language, kEnglish);
  EXPECT_EQ(history.groupID, "History");
  EXPECT_EQ(history.levelMode, "ZazirAvEzi History");
  ASSERT_TRUE(history.levelResourcePaths.has_value());
  EXPECT_EQ(history.levelResourcePaths->size(), 4u);
}

TEST_F(ResourceManagerTest, LoadsTheContentOfTheSelectedLanguagesGroup) {
  PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(Question(GameMode::ZazirAvEzi, "Sports", 0), "Spor sorusu 1");
  // The language is switched on a manager that has already loaded its groups, so it must be read
  // at each lookup and not remembered from creation.
  PrefsHelper::SetSelectedLanguage(kEnglish);
  EXPECT_EQ(Question(GameMode::ZazirAvEzi, "Sports", 0), "Sports question 1");
}

TEST_F(ResourceManagerTest, FallsBackToEnglishWhenTheLanguageHasNoGroup) {
  PrefsHelper::SetSelectedLanguage(kTurkish);
  // The fixture has no Turkish History group, so the English one answers. Index 2 is the third
  // path, hence question 3.
  EXPECT_EQ(Question(GameMode::ZazirAvEzi, "History", 2), "History question 3");
}

TEST_F(ResourceManagerTest, LevelIndexCyclesThroughTheGroup) {
  struct Case {
    int index;
    const char* question;
  };
  // The group has four paths, so the index is taken modulo 4: 4 gives 0, 7 gives 3, and 105 = 26 *
  // 4 + 1 gives 1, which is question 2.
  for (const Case& c : {Case{0, "History question 1"}, Case{3, "History question 4"}, Case{4, "History question 1"},
                        Case{7, "History question 4"}, Case{105, "History question 2"}}) {
    EXPECT_EQ(Question(GameMode::ZazirAvEzi, "History", c.index), c.question) << c.index;
  }
  const auto resource = manager_->GetLevelResource(GameMode::ZazirAvEzi, "History", 6);
  ASSERT_NE(resource, nullptr);
  // The resource carries the wrapped index, 6 modulo 4 = 2, and not the one that was asked for.
  EXPECT_EQ(resource->index, 2);
}

TEST_F(ResourceManagerTest, NoGroupInEitherLanguageLogsTheModeGroupAndIndex) {
  TestSupport::CaptureLog log;
  PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(manager_->GetLevelResource(GameMode::ZazirAvEzi, "Movies", 12), nullptr);
  EXPECT_EQ(manager_->GetLevelResource(GameMode::Main, "History", 3), nullptr);  // group ID must match too
  // Comparing the whole list pins the number, order and wording of the errors. The index is logged
  // as requested, 12 and not a wrapped one.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                              "Level Content Not Found  Game Mode : ZazirAvEzi Group ID : Movies Level Index : 12",
                              "Level Content Not Found  Game Mode : Main Group ID : History Level Index : 3",
                          }));
}

TEST_F(ResourceManagerTest, EmptyGroupOrNegativeIndexLogsTheLanguageAndIndex) {
  TestSupport::CaptureLog log;
  // The group is found but has no paths, so the lookup must stop before taking an index modulo
  // zero.
  EXPECT_EQ(manager_->GetLevelResource(GameMode::Main, "", 5), nullptr);
  PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(manager_->GetLevelResource(GameMode::ZazirAvEzi, "History", -1), nullptr);
  // A group was found in both cases, so the message differs from the one for a missing group. The
  // second line says Turkish although History exists in English only: it names the selected
  // language, not that of the group used.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                              "Level Content Not FoundLanguage : English Index : 5",
                              "Level Content Not FoundLanguage : Turkish Index : -1",
                          }));
}

TEST_F(ResourceManagerTest, MissingOrMalformedContentAssetGivesNone) {
  TestSupport::CaptureLog log;
  EXPECT_EQ(manager_->GetLevelResource(GameMode::FastFame, "", 0), nullptr);
  EXPECT_EQ(manager_->GetLevelResource(GameMode::FastFame, "", 1), nullptr);
  // One error for each of the two failed lookups, with null returned and nothing thrown to the
  // caller.
  EXPECT_EQ(log.CountErrors(), 2);
}

TEST(LevelResourceGroupTest, PathAtIndexModuloTheCount) {
  Engine::PrefsStore prefs;
  // This test has no fixture, so it installs a preference store itself and removes it at the end,
  // before the local store is destroyed.
  Engine::PrefsStore::SetCurrent(&prefs);
  LevelResourceGroup group;
  group.levelResourcePaths.emplace();
  for (int i = 0; i < 100; ++i) group.levelResourcePaths->push_back("level_" + std::to_string(i));
  EXPECT_EQ(group.GetLevelContentPath(103), "level_3");
  EXPECT_EQ(group.GetLevelContentPath(99), "level_99");
  EXPECT_EQ(group.GetLevelContentPath(100), "level_0");
  TestSupport::CaptureLog log;
  // A list that is absent, as opposed to empty, must also give nullopt and the usual error.
  group.levelResourcePaths.reset();
  EXPECT_EQ(group.GetLevelContentPath(0), std::nullopt);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Level Content Not FoundLanguage : English Index : 0"}));
  Engine::PrefsStore::SetCurrent(nullptr);
}

TEST(LevelResourceGroupTest, ConstructionDefaultIsEnglishMain) {
  const LevelResourceGroup group;
  EXPECT_EQ(group.language, kEnglish);
  EXPECT_EQ(group.gameMode, GameMode::Main);
  EXPECT_FALSE(group.levelResourcePaths.has_value());
}

TEST_F(ResourceManagerTest, UnreadableGroupsAssetKeepsTheGroups) {
  TestSupport::TempDirectory root("groups");
  Engine::ResourceStore temp(root.Path());
  Engine::ResourceStore::SetCurrent(&temp);
  std::filesystem::create_directories(root / "levels");
  TestSupport::CaptureLog log;
  // The texts are an object where a list is expected, a gameMode of 9, an entry without a
  // gameMode, and a groupID that is a number.
  for (const char* text :
       {"{}", "[{\"gameMode\": 9}]", "[{\"language\": 10}]", "[{\"gameMode\": 0, \"groupID\": 4}]"}) {
    // Opening the file drops the previous text, and the temporary stream closes at the end of this
    // statement, so the content is on disk before the load below reads it.
    std::ofstream(root / "levels/groups.json") << text;
    EXPECT_FALSE(manager_->LoadResourceGroups("levels/groups.json")) << text;
    // Still the five groups read from the fixture in SetUp. A failed load must therefore not clear
    // or partly replace the list.
    EXPECT_EQ(manager_->resourceGroups.size(), 5u) << text;
  }
  EXPECT_EQ(log.CountErrors(), 4);
}

// Sprites: the asset sprites/<path>.png under a temporary assets root.
class ResourceManagerSpriteTest : public ResourceManagerTest {
 protected:
  void SetUp() override {
    // The base set-up comes first so that the manager can read its groups from the fixtures. The
    // temporary root has no groups asset, so it becomes current only afterwards.
    ResourceManagerTest::SetUp();
    Engine::ResourceStore::SetCurrent(&spriteAssets_);
  }
  void AddSprite(const std::string& path) {
    const auto file = root_ / ResourceManager::SpriteAssetPath(path);
    std::filesystem::create_directories(file.parent_path());
    // The content is not a real image, which is enough because the lookups return a path and do
    // not decode the file.
    std::ofstream(file) << "png";
  }

  TestSupport::TempDirectory root_{"sprites"};
  // Declared after root_ because its initializer needs the path of that folder, and members are
  // built in order of declaration.
  Engine::ResourceStore spriteAssets_{root_.Path()};
};

TEST_F(ResourceManagerSpriteTest, EachLookupBuildsItsPathShape) {
  using Lookup = std::function<std::optional<std::string>(const ResourceManager&)>;
  struct Case {
    Lookup lookup;
    const char* path;
  };
  // The path returned has neither the sprites folder nor the .png ending. For items the item
  // type's name comes first and the given text second, as in Hint_Remove_Buy_Big, although the
  // arguments are passed the other way round.
  const Case cases[] = {
      {[](const ResourceManager& m) { return m.GetAvatarMiniSprite("7"); }, "Avatars/Mini/7"},
      {[](const ResourceManager& m) { return m.GetAvatarSelectionSprite("7"); }, "Avatars/Selection/7"},
      {[](const ResourceManager& m) { return m.GetBadgeSprite(SpriteSize::Small, "3"); }, "Badges/Small/3"},
      {[](const ResourceManager& m) { return m.GetBadgeSprite(SpriteSize::Micro, "0"); }, "Badges/Micro/0"},
      {[](const ResourceManager& m) { return m.GetBadgeSprite(SpriteSize::Mini, "1"); }, "Badges/Mini/1"},
      {[](const ResourceManager& m) { return m.GetBadgeSprite(SpriteSize::Big, "8"); }, "Badges/Big/8"},
      {[](const ResourceManager& m) { return m.GetItemSprite("Buy_Big", ItemType::Hint_Remove); },
       "Items/Hint_Remove_Buy_Big"},
      {[](const ResourceManager& m) { return m.GetItemSprite("Buy_Small", ItemType::Hint_Fifty_Fifty); },
       "Items/Hint_Fifty_Fifty_Buy_Small"},
      {[](const ResourceManager& m) { return m.GetLeaderboardSampleBGSprite(LeaderboardTab::Geography); },
       "Leaderboard/Background/Geography"},
      {[](const ResourceManager& m) { return m.GetLeaderboardSampleScoreBGSprite(LeaderboardTab::Current); },
       "Leaderboard/Score/Current"},
  };
  for (const Case& c : cases) {
    // Asking before the file exists also shows that a miss is not remembered: the same lookup must
    // succeed right after AddSprite.
    EXPECT_EQ(c.lookup(*manager_), std::nullopt) << c.path << " before the sprite exists";
    AddSprite(c.path);
    EXPECT_EQ(c.lookup(*manager_), c.path);
  }
}

TEST_F(ResourceManagerSpriteTest, IdentifierCannotLeaveTheSpritesFolder) {
  TestSupport::CaptureLog log;
  // The file really exists where the path would lead: three steps up from sprites/Avatars/Mini is
  // the root. A nullopt therefore comes from refusing the identifier, not from a missing file, and
  // the logged error confirms it.
  std::ofstream(root_ / "secret.png") << "png";
  EXPECT_EQ(manager_->GetAvatarMiniSprite("../../../secret"), std::nullopt);
  EXPECT_TRUE(log.Contains("refused", Engine::LogLevel::Error));
}

TEST(ResourceManagerAssetsTest, ShippedGroupsAssetReads) {
  TestSupport::TestHost host;
  Engine::ResourceStore assets(Engine::ResourceStore::DefaultRoot());
  Engine::ResourceStore::SetCurrent(&assets);
  // The log has to be capturing before the component is created, since that is when the groups are
  // read and a malformed entry would be reported.
  TestSupport::CaptureLog log;
  host->CreateNode("Resources")->AddComponent<ResourceManager>();
  EXPECT_EQ(log.CountErrors(), 0);
  Engine::ResourceStore::SetCurrent(nullptr);
}

}  // namespace
