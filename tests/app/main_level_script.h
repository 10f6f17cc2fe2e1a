#pragma once

// Scripts that play Main levels on the real game from their content files, and a fixture that
// runs a new player's game against the loopback server.

#include "app/application.h"
#include "engine/data_directory.h"
#include "tests/app/app_fixture.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace AppTests {

inline constexpr const char* kMainClaimButton = "GameModes/MainGameMode/SuccessCanvas/Screen/ClaimButton";

// The source tree (the parent of the assets the tests read).
inline std::filesystem::path SourceDir() {
  const char* assets = std::getenv("TALLYQUEST_ASSETS_DIR");
  return assets != nullptr ? std::filesystem::path(assets).parent_path() : std::filesystem::current_path();
}

// The file's text; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) { return Engine::ReadFile(file).value_or(""); }

// The answers of a Main content file: the cards best first, and the decoys in file order.
struct MainLevel {
  std::string question;
  std::vector<std::string> cards;
  std::vector<std::string> decoys;
};

inline MainLevel ReadMainLevel(const std::filesystem::path& file) {
  const nlohmann::json content = nlohmann::json::parse(ReadText(file), nullptr, false);
  MainLevel level;
  if (!content.is_object()) return level;
  level.question = content.value("question", "");
  std::vector<std::pair<int, std::string>> rated;
  for (const auto& answer : content.value("answers", nlohmann::json::array())) {
    const int rate = answer.value("rate", 0);
    const std::string text = answer.value("text", "");
    if (rate > 0) rated.emplace_back(rate, text);
    if (rate == 0) level.decoys.push_back(text);
  }
  std::stable_sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [rate, text] : rated) level.cards.push_back(text);
  return level;
}

// Plays a level from the Main button to the success screen: the top card, a decoy, then the next
// cards until the moves run out. The first wrong pick brings a tutorial step that a tap on the
// overlay closes.
inline std::string MainLevelToItsEnd(const MainLevel& level) {
  if (level.cards.size() < 2 || level.decoys.empty()) {
    ADD_FAILURE() << "the level needs two cards and a decoy";
    return {};
  }
  std::string script = "run 2000\ntap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 4000\n";
  script += "tap-text " + level.cards[0] + "\nrun 8000\n";
  script += "tap-text " + level.decoys[0] + "\nrun 3000\ntap TutorialManager/BlackScreen\nrun 6000\n";
  for (std::size_t i = 1; i + 1 < level.cards.size(); ++i) script += "tap-text " + level.cards[i] + "\nrun 8000\n";
  return script + "run 6000\n";
}

// The same level played on to the claim and back on the main menu, past the ranks popup.
inline std::string LevelWithAWrongPick(const MainLevel& level) {
  const std::string toItsEnd = MainLevelToItsEnd(level);
  if (toItsEnd.empty()) return {};
  return toItsEnd + "tap " + std::string(kMainClaimButton) + "\nrun 6000\nexpect-state Main\n" +
         kCloseRanksPopup;
}

// A new player's run of the real game against the loopback server, with remote values from a file:
// led into the tutorial level at the first arrival, greeted no further afterwards.
class LoopbackMainRunTest : public ::testing::Test {
 protected:
  explicit LoopbackMainRunTest(const std::string& name) : dir_(name), started_(server_.Start()) {}

  void StartGame(const nlohmann::json& remoteValues, const nlohmann::json& settings = nlohmann::json::object()) {
    ASSERT_TRUE(started_);
    const auto remote = dir_.Path() / "remote.json";
    std::ofstream(remote) << remoteValues.dump();
    App::Options options = FreshHeadlessOptions(dir_.Path() / "data");
    options.settingsFile = WriteLoopbackSettings(dir_.Path(), server_, remote, settings);
    SeedReturningPlayer(dir_.Path() / "data", *options.now, false);
    app_ = std::make_unique<App::Application>(options);
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
  }
  void TearDown() override {
    if (app_) app_->Shutdown();
  }

  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }
  // How many analytics events of that name, with those parameters among theirs, the run has logged.
  int EventCount(const std::string& name, const nlohmann::json& parameters = nlohmann::json::object()) const {
    return AppTests::AnalyticsEventCount(dir_.Path() / "data", name, parameters);
  }

  TestSupport::TempDirectory dir_;
  TestSupport::LoopbackGameServer server_;
  bool started_ = false;
  std::unique_ptr<App::Application> app_;
};

}  // namespace AppTests
