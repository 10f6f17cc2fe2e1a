/*
 * Drives the race screen from login to a seat in a room, checking the client's view against the
 * server's own record. The fixture starts the server first, writes its address and key into a
 * settings file, and builds the application from that. Server answers arrive on another thread, so
 * each wait alternates game frames with short sleeps. The test then opens the screen, joins,
 * compares room keys on both sides and goes back to the main menu.
 */
#include "app/application.h"

#include "engine/host.h"
#include "engine/input.h"
#include "game/data/game_server_manager.h"
#include "game/data/race/race_module.h"
#include "game/modes/race/rivazezeruverezur.h"
#include "game/ui/ui_element.h"
#include "tests/app/app_fixture.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using Fenra::UI::Modules::RaceModule;
using Fenra::UI::Modules::RivaZezEruverezur;

// The real game, headless, logged in to the loopback game server.
class RaceModuleAppTest : public ::testing::Test {
 protected:
  RaceModuleAppTest() : started_(server_.Start()), options_(Options()), app_(options_) {}

  App::Options Options() {
    App::Options options = AppTests::HeadlessOptions(dir_.Path());
    const nlohmann::json settings = {{"serverScheme", "http"},
                                     {"serverHost", "127.0.0.1"},
                                     {"serverPort", server_.Port()},
                                     {"serverKey", server_.ServerKey()}};
    const auto file = dir_.Path() / "test-settings.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the application is built.
    std::ofstream(file) << settings.dump();
    options.settingsFile = file;
    return options;
  }

  void SetUp() override {
    // A constructor can't use fatal assertions, so the result of the server's start is kept and
    // checked here.
    ASSERT_TRUE(started_);
    Engine::Input::Reset();
    std::string error;
    ASSERT_TRUE(app_.Start(error)) << error;
    ASSERT_TRUE(AppTests::ReachMain(app_));
  }
  void TearDown() override { Engine::Input::Reset(); }

  // Frames of the game until the condition holds; answers arrive on the server's thread, so this
  // also looks at the wall clock (ten seconds at most).
  bool RunUntil(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so one met on the last frame still counts. With
    // at least 1 ms of sleep per frame of 1/60 s, game time runs at most about 16.7 times as fast
    // as the wall clock.
    while (!condition()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      app_.GetHost().Advance(1.0 / 60, 1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Members are built in this order: Options() needs the started server's port and the directory,
  // and app_ needs the finished options.
  TestSupport::LoopbackGameServer server_;
  bool started_;
  TestSupport::TempDirectory dir_{"app_race"};
  App::Options options_;
  App::Application app_;
};

TEST_F(RaceModuleAppTest, TheRaceScreenOpensOnTheJoinPageAndTheJoinSeatsThePlayer) {
  ASSERT_TRUE(RunUntil([] {
    const RivaZezEruverezur* module = RivaZezEruverezur::Instance();
    return module != nullptr && module->TimerRunning();
  })) << "the race module did not read the room after the login";
  RaceModule* race = RaceModule::Current();
  ASSERT_EQ(race, RivaZezEruverezur::Instance());
  ASSERT_NE(race->CurrentRoom(), nullptr);
  // Before the join the room has the placeholder key "new"; afterwards it must carry the key of
  // the server's room.
  EXPECT_EQ(race->CurrentRoom()->key, "new");

  Engine::Task<void> shown = race->Show();
  // The task finishes only while frames advance, so it is polled through RunUntil.
  ASSERT_TRUE(RunUntil([&shown] { return shown.IsCompleted(); }));
  const RivaZezEruverezur* module = RivaZezEruverezur::Instance();
  ASSERT_TRUE(module->joinPage.Get()->IsActive());
  app_.GetHost().Advance(1.0, 1.0 / 60);

  const auto result = AppTests::RunScript(app_, "tap RivaZezEruverezurCanvas/JoinPage/Panel/JoinButton\nrun 100\n");
  ASSERT_TRUE(result.ok) << result.message;
  ASSERT_TRUE(RunUntil([module] { return module->racePage.Get()->IsActive(); })) << "no race page after the join";
  const std::string me = Fenra::Database::GameServerManager::Instance()->Account()->userId;
  // The seat is looked up on the server by the account's user id, which proves the join arrived
  // there and did not just change the page.
  const auto seated = server_.RoomOf(me);
  ASSERT_TRUE(seated.has_value());
  ASSERT_NE(race->CurrentRoom(), nullptr);
  EXPECT_EQ(race->CurrentRoom()->key, seated->key);

  const auto closed = AppTests::RunScript(app_, "run 3000\ntap RivaZezEruverezurCanvas/RacePage/Panel/BackButton\nrun 2000\nexpect-state Main\n");
  ASSERT_TRUE(closed.ok) << closed.message;
  EXPECT_FALSE(module->racePage.Get()->IsActive());
}

}  // namespace
