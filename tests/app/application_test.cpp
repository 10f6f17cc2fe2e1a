/*
 * Starts the whole application headless in a temporary directory and checks what a run installs,
 * what it saves and what it leaves behind. Saved state is read from the preferences database with
 * SQLite, past the game's own store, so a value counts only once it has reached the file. The
 * decoders, region lookup, data directory and developer mode are process-wide, so their tests look
 * both during a run and after it. Where the app sits in an inner block, leaving the block ends the
 * run before the later checks.
 */
#include "app/application.h"

#include "engine/data_directory.h"

#include "engine/host.h"
#include "engine/texture.h"
#include "engine/video/video_player.h"
#include "game/core/developer_mode.h"
#include "game/core/game_manager.h"
#include "platform/curl_region_lookup.h"
#include "tests/app/app_fixture.h"
#include "tests/support/fake_region_lookup.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_video.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The saved preferences as the file holds them: key -> value text.
std::map<std::string, std::string> ReadPrefsFile(const std::filesystem::path& file) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  // SQLite may hand back a handle even when opening fails, so the failure path closes it too;
  // closing null does nothing. Read-only mode also keeps a missing file from being created.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr);
  // If the query could not be prepared, the statement is null: the step does not answer SQLITE_ROW
  // and the caller gets an empty map.
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    // SQLite's text pointers last only until the next step, so both are copied into strings here;
    // NULL becomes empty text.
    rows[key != nullptr ? key : ""] = value != nullptr ? value : "";
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

using AppTests::HeadlessOptions;
using AppTests::ReachMain;

TEST(ApplicationTest, FirstRunToMainStoresTheFirstRunPreferences) {
  TestSupport::TempDirectory dir("app");
  {
    // The seeded player has a name, an avatar and a taken daily reward but no wallet, so the
    // tickets checked below come from the run itself.
    App::Options options = HeadlessOptions(dir.Path());
    options.language = 37;
    App::Application app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    ASSERT_TRUE(ReachMain(app));
    app.Shutdown();
  }
  auto prefs = ReadPrefsFile(dir.Path() / "prefs.sqlite");
  EXPECT_EQ(prefs["Music"], "1");
  EXPECT_EQ(prefs["Sound"], "1");
  EXPECT_EQ(prefs["SelectedLanguage"], "37");
  // A missing Wallet key reads as empty text, which parses to a discarded value and fails the
  // array check without throwing.
  auto wallet = nlohmann::json::parse(prefs["Wallet"], nullptr, false);
  ASSERT_TRUE(wallet.is_array()) << prefs["Wallet"];
  bool sawTicket = false;
  for (const auto& item : wallet) {
    if (item["type"] == 8) {
      sawTicket = true;
      EXPECT_EQ(item["value"], 5) << "first-run tickets from the remote TicketInitialMax";
      EXPECT_EQ(item["max"], 5);
    }
  }
  EXPECT_TRUE(sawTicket);
}

// A run installs the image and video decoders, headless too, and takes them away at its end.
TEST(ApplicationTest, InstallsTheDecodersForTheRun) {
  TestSupport::TempDirectory dir("app");
  const std::filesystem::path video = dir / "promo.avi";
  ASSERT_FALSE(TestSupport::TestVideo{}.Write(video).has_value());
  App::Application app(HeadlessOptions(dir.Path() / "data"));
  std::string error;
  ASSERT_TRUE(app.Start(error)) << error;
  ASSERT_NE(Engine::ImageDecoder::Current(), nullptr);
  ASSERT_NE(Engine::VideoDecoder::Current(), nullptr);
  std::string why;
  const auto stream = Engine::VideoDecoder::Current()->Open(video, &why);
  ASSERT_NE(stream, nullptr) << why;
  EXPECT_EQ(stream->Width(), 32);
  EXPECT_FALSE(Engine::ImageDecoder::Current()->Decode(std::vector<std::uint8_t>(64, 1), &why).has_value());
  app.Shutdown();
  EXPECT_EQ(Engine::ImageDecoder::Current(), nullptr);
  EXPECT_EQ(Engine::VideoDecoder::Current(), nullptr);
}

// What finds the data directory by itself (the tracking cache, the promotion videos) finds the
// run's --data-dir while the app runs, and the usual rules once it has gone.
TEST(ApplicationTest, TheRunsDataDirectoryIsTheOneEveryoneFinds) {
  TestSupport::TempDirectory dir("app");
  {
    App::Application app(HeadlessOptions(dir.Path() / "chosen"));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_EQ(Engine::ResolveDataDirectory(), dir.Path() / "chosen");
  }
  EXPECT_NE(Engine::ResolveDataDirectory(), dir.Path() / "chosen");
}

// The app installs the region lookup like its other services; offline it never asks the network
// (every lookup answers none), and a lookup a test installed first stays.
TEST(ApplicationTest, InstallsTheRegionLookupUnlessOneIsThereAlready) {
  TestSupport::TempDirectory dir("app");
  {
    App::Options options = HeadlessOptions(dir.Path());
    options.offline = true;
    App::Application app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    auto* lookup = dynamic_cast<Platform::CurlRegionLookup*>(Platform::RegionLookup::Current());
    ASSERT_NE(lookup, nullptr);
    std::promise<std::optional<Platform::RegionInfo>> answered;
    lookup->Lookup([&answered](std::optional<Platform::RegionInfo> answer) { answered.set_value(std::move(answer)); });
    std::future<std::optional<Platform::RegionInfo>> answer = answered.get_future();
    // The bounded wait turns an answer that never comes into a failure after 10 s, where get()
    // alone would block for good.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(answer.get().has_value());
  }
  EXPECT_EQ(Platform::RegionLookup::Current(), nullptr);

  TestSupport::FakeRegionLookup fake;
  {
    App::Application app(HeadlessOptions(dir.Path()));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_EQ(Platform::RegionLookup::Current(), &fake);
  }
  EXPECT_EQ(Platform::RegionLookup::Current(), &fake);
}

TEST(ApplicationTest, UnknownLocaleFallsBackToEnglish) {
  TestSupport::TempDirectory dir("app");
  {
    App::Options options = HeadlessOptions(dir.Path());
    options.language = 42;  // a language the game does not offer
    App::Application app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    ASSERT_TRUE(ReachMain(app));
  }
  EXPECT_EQ(ReadPrefsFile(dir.Path() / "prefs.sqlite")["SelectedLanguage"], "10");
}

TEST(ApplicationTest, PlayTimeCountsFocusedSecondsOnly) {
  TestSupport::TempDirectory dir("app");
  App::Application app(HeadlessOptions(dir.Path()));
  std::string error;
  ASSERT_TRUE(app.Start(error)) << error;
  ASSERT_TRUE(ReachMain(app));
  Engine::Host& host = app.GetHost();
  // Reads through a second connection while the game runs, so it sees only what has been flushed;
  // without a saved PlayTime std::stoi throws and the test fails.
  auto playTime = [&] { return std::stoi(ReadPrefsFile(dir.Path() / "prefs.sqlite")["PlayTime"]); };
  const int start = playTime();  // flushed at every tick
  host.Advance(10.0);
  // The saved total is a whole number and the start may fall between ticks, so one second either
  // way is allowed: from 3, a reading of 12 to 14 passes.
  EXPECT_NEAR(playTime() - start, 10, 1);
  host.NotifyFocus(false);
  // Read after the focus has gone, so that time credited on leaving belongs to the baseline and
  // the 10 s away must add exactly nothing.
  const int paused = playTime();
  host.Advance(10.0);
  EXPECT_EQ(playTime(), paused);
  host.NotifyFocus(true);
  host.Advance(5.0);
  // Counting the time away as well would give about 15 here, not 5.
  EXPECT_NEAR(playTime() - paused, 5, 1);
}

TEST(ApplicationTest, DeveloperModeIsOffUnlessASettingsLayerTurnsItOn) {
  struct Case {
    const char* what;
    std::optional<nlohmann::json> settings;  // the data directory's settings.json, if any
    bool on;
  };
  const std::vector<Case> cases = {
      {"the shipped default", std::nullopt, false},
      {"turned on", nlohmann::json{{"developerMode", true}}, true},
      {"turned off", nlohmann::json{{"developerMode", false}}, false},
      {"not a boolean", nlohmann::json{{"developerMode", "maybe"}}, false},
  };
  for (const Case& c : cases) {
    TestSupport::TempDirectory dir("app_developer_mode");
    // Written before the application is made, so that the start finds it; with nullopt there is no
    // such file and the shipped default decides.
    if (c.settings) std::ofstream(dir.Path() / "settings.json") << c.settings->dump();
    {
      App::Application app(HeadlessOptions(dir.Path()));
      std::string error;
      ASSERT_TRUE(app.Start(error)) << error;
      EXPECT_EQ(Fenra::DeveloperMode::IsOn(), c.on) << c.what;
    }
    // The flag is process-wide: left on by the "turned on" case, it could reach the cases after
    // it.
    EXPECT_FALSE(Fenra::DeveloperMode::IsOn()) << c.what << ": a finished run leaves it off";
  }
}

}  // namespace
