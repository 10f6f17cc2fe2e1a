// The race entry button on the real game: offline, its tap shows the connection-failed notice.
#include "app/application.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/popups/connection_failed_canvas.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kRaceButton = "MainMenu/MenuCanvas/HomePage/RivaZezEruverezurButton";

TEST(RaceButtonRunTest, OfflineTheRaceButtonsTapShowsTheConnectionFailedNotice) {
  TestSupport::TempDirectory dir("race-button-run");
  App::Options options = AppTests::HeadlessOptions(dir.Path());
  options.offline = true;
  // Inside the race event's built-in window, which an offline run keeps.
  options.now = Engine::DateTime::Make(2024, 6, 1, 9, 0, 0);
  auto app = std::make_unique<App::Application>(options);
  std::string error;
  ASSERT_TRUE(app->Start(error)) << error;
  // The race module saves the level the button shows from; here it is the first level.
  Engine::PrefsStore::Current()->SetInt(Fenra::PrefKeys::RfpLevel, 0);

  const App::ScriptRunner::Result reached = AppTests::RunScript(*app, "until-menu 10000\n");
  ASSERT_TRUE(reached.ok) << reached.message;
  Engine::Node* button = app->GetHost().Find(kRaceButton);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->ActiveInHierarchy()) << "the arrival brought the race button in";
  const Fenra::ConnectionFailedCanvas* notice = Fenra::ConnectionFailedCanvas::Instance();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->IsShowing());

  const App::ScriptRunner::Result tapped =
      AppTests::RunScript(*app, "tap " + std::string(kRaceButton) + "\nrun 1500\nexpect-state Main\n");
  ASSERT_TRUE(tapped.ok) << tapped.message;
  EXPECT_TRUE(notice->IsShowing());

  const App::ScriptRunner::Result closed = AppTests::RunScript(*app, "back\nrun 1000\nexpect-state Main\n");
  ASSERT_TRUE(closed.ok) << closed.message;
  EXPECT_FALSE(notice->IsShowing());
}

}  // namespace
