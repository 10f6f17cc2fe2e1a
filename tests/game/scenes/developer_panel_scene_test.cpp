/*
 * Builds the main scene with developer mode on or off, and checks that the developer panel exists
 * just when the mode is on and that its level button works on the scene's own level list. The mode
 * is global and decides what the build adds, so it is set before the scene is built and switched
 * off afterwards.
 */
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/input_field.h"
#include "game/core/developer_mode.h"
#include "game/data/wallet.h"
#include "game/menus/developer/development_build.h"
#include "game/modes/main/level_data_group.h"
#include "game/scenes/scenes.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

// The main scene as the game builds it, with developer mode as the parameter says.
class DeveloperPanelSceneTest : public ::testing::TestWithParam<bool> {
 protected:
  DeveloperPanelSceneTest() {
    Engine::PrefsStore::SetCurrent(&prefs_);
    Fenra::Database::Wallet::Wallet::Unload();
    Fenra::DeveloperMode::Set(GetParam());
    Fenra::Scenes::BuildMainScene(host_.Get());
  }
  ~DeveloperPanelSceneTest() override {
    Fenra::DeveloperMode::Set(false);
    Fenra::Database::Wallet::Wallet::Unload();
    // Members are destroyed after this body, so the global pointer is cleared before the store it
    // points to goes away.
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  Engine::PrefsStore prefs_;
  TestSupport::FakePlatform platform_;
  TestSupport::TestHost host_;
};

INSTANTIATE_TEST_SUITE_P(DeveloperMode, DeveloperPanelSceneTest, ::testing::Bool());

TEST_P(DeveloperPanelSceneTest, TheSceneHoldsThePanelOnlyInDeveloperMode) {
  const Engine::Node* panel = host_->Find("DevelopmentBuild");
  EXPECT_EQ(panel != nullptr, GetParam());
  if (panel != nullptr) {
    EXPECT_NE(panel->GetComponent<Fenra::Developer::DevelopmentBuild>(), nullptr);
  }
}

// A fixture type of its own lets these tests be instantiated with true alone, as they need the
// panel.
class DeveloperPanelSceneOnTest : public DeveloperPanelSceneTest {};

INSTANTIATE_TEST_SUITE_P(On, DeveloperPanelSceneOnTest, ::testing::Values(true));

TEST_P(DeveloperPanelSceneOnTest, ThePanelsLevelButtonReachesTheScenesMainLevelList) {
  auto* panel = host_->Find("DevelopmentBuild")->GetComponent<Fenra::Developer::DevelopmentBuild>();
  ASSERT_NE(panel, nullptr);
  panel->levelInputField.Get()->SetText("3");
  panel->OnClickSetLevel();
  auto* levels = host_->Find("Database/MainLevelDataGroup")->GetComponent<Fenra::GameMode::Main::LevelDataGroup>();
  ASSERT_NE(levels, nullptr);
  const auto open = levels->GetFirstLevelData(Status::Open);
  ASSERT_NE(open, nullptr);
  // The field takes a level number counted from 1, while levelIndex counts from 0: entering 3
  // makes index 2 the first open level.
  EXPECT_EQ(open->levelIndex, 2);
}

}  // namespace
