// A category question of the wheel on the real game, signed in to the loopback game server: the
// title, a right and a wrong answer with their points, the result's popularity and the category's
// leaderboard, and back before answering.
#include "app/application.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/prefs_helper.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/wheel/game_mode.h"
#include "game/modes/wheel/initial_canvas.h"
#include "game/modes/wheel/level_resource.h"
#include "game/modes/wheel/play_canvas.h"
#include "game/modes/wheel/word_button.h"
#include "game/modes/wheel/wheel_module.h"
#include "tests/app/app_fixture.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
namespace Wheel = Fenra::GameMode::ZazirAvEzi;
using Fenra::PrefsHelper;
using TestSupport::LoopbackGameServer;

constexpr const char* kWheelButton = "MainMenu/MenuCanvas/HomePage/WheelModeButton";
constexpr const char* kSpin = "GameModes/ZazirAvEziGameMode/InitialCanvas/Screen/SpinButton";
constexpr int kTurkish = 37;
constexpr int kEnglish = 10;

class WheelQuestionRunTest : public ::testing::Test {
 protected:
  WheelQuestionRunTest() : dir_("wheel-question") {}

  // The game on a Turkish device with English chosen, the wheel open from the first level, signed
  // in to the loopback server, on the wheel's screen with every tour landing on History.
  void SetUp() override {
    // The server has to run first, because its port and key are written into the settings the game
    // reads at start-up.
    ASSERT_TRUE(server_.Start());
    const std::filesystem::path remote = dir_.Path() / "remote.json";
    std::ofstream(remote) << R"({"ZazirAvEziLevel": 0})";
    std::filesystem::create_directories(dir_.Path() / "data");
    std::ofstream(dir_.Path() / "data" / "settings.json")
        << "{\"remoteConfigFile\": \"" << remote.string() << "\", \"serverPort\": " << server_.Port()
        << ", \"serverKey\": \"" << server_.ServerKey() << "\"}";
    App::Options options = AppTests::HeadlessOptions(dir_.Path() / "data");
    // Sets only the device's language; the player's choice is stored separately further down,
    // before the wheel is opened.
    options.language = kTurkish;
    app_ = std::make_unique<App::Application>(options);
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    Run("until-menu 10000\n");
    if (HasFatalFailure()) return;
    // The login is answered over a real connection, so it may come some frames after the menu.
    // Without it no score would reach the board that the tests read.
    ASSERT_TRUE(WaitFor([] {
      const Fenra::Database::GameServerManager* client = Fenra::Database::GameServerManager::Instance();
      return client != nullptr && client->clientActive;
    })) << "no login on the loopback server";
    PrefsHelper::SetSelectedLanguage(kEnglish);
    Run(std::string("tap ") + kWheelButton + "\nrun 3000\nexpect-state GameMode\n");
    if (HasFatalFailure()) return;
    controller_ = app_->GetHost().Find("GameModes/ZazirAvEziGameMode")->GetComponent<Wheel::GameMode>();
    ASSERT_NE(controller_, nullptr);
    auto* entry = app_->GetHost().Find("GameModes/ZazirAvEziGameMode/InitialCanvas/Screen")->GetComponent<Wheel::InitialCanvas>();
    ASSERT_NE(entry, nullptr);
    // Every tour can land only on History, so each spin leads to a question of that category.
    for (Wheel::WheelElement& element : entry->wheelModule.Get()->elements) {
      element.rates.assign(5, element.type == Wheel::WheelResult::History ? 1 : 0);
    }
  }

  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // Runs frames, giving the server real time to answer, until the condition holds; at most 20 s of
  // game time.
  bool WaitFor(const std::function<bool()>& condition) { return AppTests::WaitForServer(*app_, condition); }

  // Spins onto History and waits for its question.
  Wheel::PlayCanvas* SpinToTheQuestion() {
    // A fixed count to start from: the spin takes one, which leaves the 4 that the back test
    // expects.
    Items::SetCount(ItemType::Ticket, 5);
    Run(std::string("tap ") + kSpin + "\n");
    if (HasFatalFailure()) return nullptr;
    // This method returns a value, so ASSERT can't be used in it. A failed wait is recorded and
    // the method goes on, and callers check the returned pointer themselves.
    EXPECT_TRUE(WaitFor([this] { return controller_->state == GameModeState::Play; }));
    app_->GetHost().Advance(1.5, 1.0 / 60);
    // Gives null if the mode's canvas is of another type.
    return dynamic_cast<Wheel::PlayCanvas*>(controller_->playCanvas.Get());
  }

  // The button showing the question's right answer.
  static Wheel::WordButton* RightButton(const Wheel::PlayCanvas& play) {
    for (const Engine::WeakRef<Wheel::WordButton>& ref : play.wordButtons) {
      Wheel::WordButton* button = ref.Get();
      // The buttons are held by weak references, so one whose object is gone is passed over. The
      // match is by the word shown, not by position.
      if (button != nullptr && button->word == play.Content()->correctAnswer) return button;
    }
    return nullptr;
  }

  // The stored History record of the given index.
  std::optional<Fenra::Classes::LevelData> StoredRecord(int index) const {
    const auto records = Fenra::Database::Database::Instance()->GetLevelDatas(::Enums::GameMode::GameMode::ZazirAvEzi, "History");
    // No records at all and an index past the end both read as no record.
    if (!records || index >= static_cast<int>(records->size())) return std::nullopt;
    // Returns a copy, so the caller keeps the values as they were even if the game changes the
    // record later.
    return *(*records)[static_cast<std::size_t>(index)];
  }

  // No value means the record has no stats or none of that name, which the tests tell apart from a
  // stored 0.
  static std::optional<int> Point(const Fenra::Classes::LevelData& record) {
    if (!record.completeStats) return std::nullopt;
    for (const auto& stat : *record.completeStats) {
      if (stat != nullptr && stat->statName == "Point") return stat->count;
    }
    return std::nullopt;
  }

  // No value stands for a board that is missing or empty. Otherwise this is the score of the first
  // entry, which is enough with a single player signed in.
  std::optional<std::int64_t> HistoryScore() const {
    const auto records = server_.BoardContents("history");
    if (!records || records->empty()) return std::nullopt;
    return records->front().score;
  }

  // Declared first and so destroyed last: the game closes while its server is still there.
  LoopbackGameServer server_;
  TestSupport::TempDirectory dir_;
  std::unique_ptr<App::Application> app_;
  Wheel::GameMode* controller_ = nullptr;
};

TEST_F(WheelQuestionRunTest, ARightAnswerScoresTenIntoPopularityAndTheCategoryBoardAndReturnsToTheWheel) {
  Wheel::PlayCanvas* play = SpinToTheQuestion();
  ASSERT_NE(play, nullptr);
  // English chosen on a Turkish device: the title's i is a plain I.
  EXPECT_EQ(play->groupIDText.Get()->GetText(), "HISTORY");
  // Taken before the answer, so the test checks the gain of 10 and doesn't depend on the starting
  // balance.
  const int popularity = Items::Count(ItemType::PopularityPoint);
  Wheel::WordButton* right = RightButton(*play);
  ASSERT_NE(right, nullptr);
  Run("tap-text " + right->word + "\n");

  // The two waits are in the order of the states. Success has to be seen first, since Initial is
  // also the state before the spin.
  ASSERT_TRUE(WaitFor([this] { return controller_->state == GameModeState::Success; }));
  ASSERT_TRUE(WaitFor([this] { return controller_->state == GameModeState::Initial; }))
      << "the result screen did not return to the wheel by itself";
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), popularity + 10);
  const auto stored = StoredRecord(0);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->status, Status::Completed);
  EXPECT_EQ(Point(*stored), 10);
  // The score is sent to the server and may arrive after the wheel is back, so the board needs a
  // wait of its own.
  ASSERT_TRUE(WaitFor([this] { return HistoryScore().has_value(); })) << "no score on the history board";
  EXPECT_EQ(HistoryScore(), 10);
}

TEST_F(WheelQuestionRunTest, AWrongAnswerShowsTheRightOneAndScoresNothing) {
  Wheel::PlayCanvas* play = SpinToTheQuestion();
  ASSERT_NE(play, nullptr);
  Wheel::WordButton* right = RightButton(*play);
  ASSERT_NE(right, nullptr);
  std::string wrongWord;
  // Any wrong word will do; the loop ends up with the last one.
  for (const Engine::WeakRef<Wheel::WordButton>& ref : play->wordButtons) {
    if (ref.Get() != right) wrongWord = ref.Get()->word;
  }
  const int popularity = Items::Count(ItemType::PopularityPoint);
  // The first check falls into the pause after the wrong answer, the second comes after a further
  // "run 600", when the right button must have changed.
  Run("tap-text " + wrongWord + "\nrun 300\n");
  EXPECT_EQ(right->state, Wheel::WordButtonState::None) << "the right answer shows before its pause";
  Run("run 600\n");
  EXPECT_EQ(right->state, Wheel::WordButtonState::Correct);

  ASSERT_TRUE(WaitFor([this] { return controller_->state == GameModeState::Initial; }));
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), popularity);
  const auto stored = StoredRecord(0);
  ASSERT_TRUE(stored.has_value());
  // A wrong answer is still recorded, with 0 points, and the board gets an entry of 0 as well.
  // That differs from going back, which leaves the board empty.
  EXPECT_EQ(Point(*stored), 0);
  ASSERT_TRUE(WaitFor([this] { return HistoryScore().has_value(); }));
  EXPECT_EQ(HistoryScore(), 0);
}

TEST_F(WheelQuestionRunTest, BackBeforeAnsweringRecordsNothingAndKeepsTheSpentTicket) {
  Wheel::PlayCanvas* play = SpinToTheQuestion();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(Items::Count(ItemType::Ticket), 4);
  // The question had already opened, so leaving it doesn't return the ticket: 5 less 1 stays 4.
  Run("back\nrun 3000\nexpect-state Main\n");
  EXPECT_EQ(Items::Count(ItemType::Ticket), 4) << "the spin's ticket came back";
  const auto stored = StoredRecord(0);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->status, Status::Closed) << "the question comes again next time";
  EXPECT_FALSE(HistoryScore().has_value());
}

}  // namespace
