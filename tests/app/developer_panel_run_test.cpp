// The testers' panel in a scripted headless run of the real game, with and without developer mode.

#include "app/application.h"

#include "engine/host.h"
#include "engine/input.h"
#include "engine/node.h"
#include "game/data/enums.h"
#include "game/modes/main/level_data_group.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The real game offline on its main menu, its settings file turning developer mode on or off.
class DeveloperPanelRunTest : public ::testing::TestWithParam<bool> {
 protected:
  // The members initialise in declaration order, which this relies on: the directory, then the
  // options pointing into it, then the application taking them.
  DeveloperPanelRunTest() : options_(Options(dir_.Path(), GetParam())), app_(options_) {}

  void SetUp() override {
    // Input state is static and outlives a test, so it is cleared on both sides of each run.
    Engine::Input::Reset();
    std::string error;
    ASSERT_TRUE(app_.Start(error)) << error;
    ASSERT_TRUE(AppTests::ReachMain(app_));
  }
  void TearDown() override { Engine::Input::Reset(); }

  // Static because it runs while the fixture is still being constructed.
  static App::Options Options(const std::filesystem::path& dir, bool developerMode) {
    App::Options options = AppTests::HeadlessOptions(dir);
    options.offline = true;
    const auto file = dir / "developer-settings.json";
    // The temporary stream closes at the end of the statement, so the settings are complete on
    // disk before the application reads them.
    std::ofstream(file) << (developerMode ? R"({"developerMode": true})" : R"({"developerMode": false})");
    options.settingsFile = file;
    return options;
  }

  TestSupport::TempDirectory dir_{"app_developer_panel"};
  App::Options options_;
  App::Application app_;
};

// Runs each test twice, with the parameter false and then true.
INSTANTIATE_TEST_SUITE_P(DeveloperMode, DeveloperPanelRunTest, ::testing::Bool());

TEST_P(DeveloperPanelRunTest, TheSpeedToggleIsThereToTapOnlyInDeveloperMode) {
  // Without developer mode the script itself must fail at the tap, so its result has to equal the
  // parameter.
  const auto result = AppTests::RunScript(app_, "tap DevelopmentBuild/Panel/SpeedToggle\nrun 100\n");
  EXPECT_EQ(result.ok, GetParam()) << result.message;
  EXPECT_DOUBLE_EQ(app_.GetHost().TimeScale(), GetParam() ? 2.5 : 1.0);
  if (!GetParam()) return;
  // A second tap returns the scale from 2.5 to 1.
  const auto back = AppTests::RunScript(app_, "tap DevelopmentBuild/Panel/SpeedToggle\n");
  ASSERT_TRUE(back.ok) << back.message;
  EXPECT_DOUBLE_EQ(app_.GetHost().TimeScale(), 1.0);
}

TEST_P(DeveloperPanelRunTest, TheTypedLevelOpensInTheMainListOnlyInDeveloperMode) {
  const Engine::Node* node = app_.GetHost().Find("Database/MainLevelDataGroup");
  ASSERT_NE(node, nullptr);
  auto* levels = node->GetComponent<Fenra::GameMode::Main::LevelDataGroup>();
  ASSERT_NE(levels, nullptr);
  // Copies the statuses out, so the later comparison is with the values from before the script,
  // not with records it may have changed.
  const auto statuses = [levels] {
    std::vector<Status> all;
    for (const auto& record : levels->GetLevelDatas()) all.push_back(record->status);
    return all;
  };
  const std::vector<Status> before = statuses();
  const auto result = AppTests::RunScript(
      app_, "tap DevelopmentBuild/Panel/LevelField\ntype 4\ntap DevelopmentBuild/Panel/SetLevelButton\nrun 100\n");
  EXPECT_EQ(result.ok, GetParam()) << result.message;
  if (!GetParam()) {
    // The failed script must also leave the list as it was.
    EXPECT_EQ(statuses(), before);
    return;
  }
  // The typed number counts from one and levelIndex from zero: typing 4 opens index 3, and index 4
  // is the first still closed.
  const auto open = levels->GetFirstLevelData(Status::Open);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->levelIndex, 3);
  EXPECT_EQ(levels->GetFirstLevelData(Status::Closed)->levelIndex, 4);
}

}  // namespace
