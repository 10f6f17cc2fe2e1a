// The DailyChallenge list and its reward strip on the real game, with the local clock at
// 2024-01-15: the list the running game builds and saves, and the claim of a day's reward through
// a strip entry of a calendar placed in the running game.
#include "app/application.h"
#include "engine/host.h"
#include "engine/node.h"
#include "game/core/prefs_helper.h"
#include "game/data/database.h"
#include "game/data/level_list_extensions.h"
#include "game/modes/daily/calendar_prefab.h"
#include "game/modes/daily/reward_sample.h"
#include "game/modes/daily/rewards.h"
#include "game/ui/prefab/layout.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Fenra::Classes::LevelData;
using Fenra::Classes::LevelDataList;
using Mode = Enums::GameMode::GameMode;

class DailyChallengeRunTest : public ::testing::Test {
 protected:
  DailyChallengeRunTest() : dir_("daily-challenge"), options_(OnTheFifteenth(dir_.Path())), app_(options_) {}

  static App::Options OnTheFifteenth(const std::filesystem::path& dir) {
    App::Options options = AppTests::HeadlessOptions(dir);
    options.now = Engine::DateTime::Make(2024, 1, 15, 9, 0, 0);
    return options;
  }

  static std::shared_ptr<LevelData> SavedDay(const std::string& levelID) {
    const auto saved = Fenra::Classes::ParseJsonText<LevelDataList>(
        Fenra::PrefsHelper::GetGameModeLevelDatas(Mode::DailyChallenge, "", ""));
    if (!saved.has_value()) return nullptr;
    for (const auto& record : *saved) {
      if (record != nullptr && record->levelID == levelID) return record;
    }
    return nullptr;
  }

  TestSupport::TempDirectory dir_;
  App::Options options_;
  App::Application app_;
};

TEST_F(DailyChallengeRunTest, TheListOfTheFifteenthOfJanuaryAndAClaimThroughTheStripReachTheSavedList) {
  std::string error;
  ASSERT_TRUE(app_.Start(error)) << error;
  ASSERT_TRUE(AppTests::ReachMain(app_));
  Fenra::Database::Database* database = Fenra::Database::Database::Instance();
  ASSERT_NE(database, nullptr);
  const std::optional<LevelDataList> list = database->GetLevelDatas(Mode::DailyChallenge, "");
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 151u);
  EXPECT_EQ((*list)[150]->levelID, "2024/4/29/0/0/0");
  EXPECT_EQ((*list)[0]->levelID, "2023/12/1/0/0/0");

  // Day 5 of January played and completed, as the data store records a played day.
  const std::string day5 = "2024/1/5/0/0/0";
  LevelData completed;
  Fenra::Extensions::Database::ExtensionMethods::Clone(completed, database->GetLevelData(Mode::DailyChallenge, "", day5).get());
  completed.status = Status::Completed;
  database->UpdateLevelStatus(Mode::DailyChallenge, "", completed, true);
  ASSERT_NE(SavedDay(day5), nullptr);
  ASSERT_FALSE(SavedDay(day5)->rewards->front()->hasTake);

  // The calendar as a page would place it, over everything else.
  Engine::Node* page = Fenra::Prefab::BuildRootCanvas(app_.GetHost(), "DailyCalendarPage", 200);
  const Fenra::GameMode::DailyChallenge::CalendarParts calendar = Fenra::GameMode::DailyChallenge::BuildCalendar(page);
  ASSERT_NE(calendar.calendar, nullptr);
  const App::ScriptRunner::Result opened = AppTests::RunScript(app_, "run 500\n");
  ASSERT_TRUE(opened.ok) << opened.message;
  ASSERT_EQ(calendar.rewards->samples.size(), 28u);

  // Day 5 of January is the list's 36th day.
  const App::ScriptRunner::Result claimed =
      AppTests::RunScript(app_, "tap DailyCalendarPage/DailyCalendar/RewardStrip/Content/Reward35\nrun 200\n");
  ASSERT_TRUE(claimed.ok) << claimed.message;
  const auto saved = SavedDay(day5);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->status, Status::Completed);
  EXPECT_TRUE(saved->rewards->front()->hasTake);
  EXPECT_FALSE(SavedDay("2024/1/10/0/0/0")->rewards->front()->hasTake);
}

}  // namespace
