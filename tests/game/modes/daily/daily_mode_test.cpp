// The fixture first: see calendar_test.cpp.
// clang-format off
#include "tests/game/modes/daily/daily_fixture.h"
// clang-format on
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/modes/daily/daily_mode_prefab.h"
#include "game/modes/daily/fail_canvas.h"
#include "game/modes/daily/game_mode.h"
#include "game/modes/daily/initial_canvas.h"
#include "game/modes/daily/play_canvas.h"
#include "game/modes/daily/success_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DailyTests {
namespace {

namespace Daily = Fenra::GameMode::DailyChallenge;

// The mode built on a canvas, with a game manager that never runs its start-up, entered on
// 2024-01-15.
class DailyModeTest : public DailyFixture {
 protected:
  // The manager is switched off before the first frame, since a frame would otherwise run its
  // start-up, and its state is set to Main by hand. The mode is built after that, and one frame
  // runs before a test uses it.
  DailyModeTest() {
    game_ = host_->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
    game_->SetEnabled(false);
    game_->gameState = GameState::Main;
    Engine::Node* canvas = host_->CreateNode("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    canvas->AddComponent<Engine::UI::GraphicRaycaster>();
    parts_ = Daily::BuildDailyMode(canvas->AddChild("GameModes"));
    host_.Frame();
  }

  // The mode is chosen before the state changes, so whatever reacts to the new state already finds
  // DailyChallenge. The second that follows gives the screens time to change.
  void Enter() {
    game_->gameMode = Mode::DailyChallenge;
    game_->SetGameState(GameState::GameMode);
    host_.Advance(1.0);
  }
  void Run() { host_.Advance(1.0); }
  // Enters the mode and plays today's day.
  void PlayToday() {
    Enter();
    // The day is handed straight to the controller, so these tests need no calendar. The record
    // comes from the list itself, which is built on this first query.
    parts_.frame.controller->OnSelectLevel("", Day("2024/1/15/0/0/0"));
    Run();
  }
  GameModeState State() const { return parts_.frame.controller->state; }

  Fenra::GameManager* game_ = nullptr;
  Daily::DailyModeParts parts_;
};

TEST_F(DailyModeTest, TheModeStandsOnTheFrameWithItsOwnControllerAndScreens) {
  ASSERT_NE(parts_.frame.controller, nullptr);
  EXPECT_EQ(parts_.frame.root->Name(), "DailyChallengeGameMode");
  // The frame holds its parts by base type, so the casts check that the daily classes were really
  // put in. A generic controller or screen would give null.
  EXPECT_NE(dynamic_cast<Daily::GameMode*>(parts_.frame.controller), nullptr);
  EXPECT_EQ(parts_.frame.controller->gameMode, Mode::DailyChallenge);
  EXPECT_NE(dynamic_cast<Daily::InitialCanvas*>(parts_.frame.initial), nullptr);
  EXPECT_EQ(parts_.frame.play, parts_.play);
  EXPECT_NE(dynamic_cast<Daily::SuccessCanvas*>(parts_.frame.success), nullptr);
  EXPECT_EQ(parts_.frame.fail, parts_.fail);
  // The entry screen has nothing of its own but its back button.
  const Engine::Node* entry = parts_.frame.initial->GetNode();
  ASSERT_EQ(entry->ChildCount(), 1u);
  EXPECT_EQ(entry->Child(0)->Name(), "BackButton");
  EXPECT_NE(parts_.frame.play->GetNode()->FindChild("CompleteButton"), nullptr);
}

TEST_F(DailyModeTest, EnteringShowsTheEntryScreenWhoseBackReturnsToTheMainMenu) {
  Enter();
  EXPECT_EQ(State(), GameModeState::Initial);
  EXPECT_TRUE(parts_.frame.initial->IsActive());
  // Back has two effects to check: the mode hides itself, and the game manager goes back to the
  // main menu.
  parts_.frame.initial->OnClickBack();
  Run();
  EXPECT_EQ(State(), GameModeState::Hidden);
  EXPECT_EQ(game_->GameState(), GameState::Main);
  EXPECT_FALSE(parts_.frame.initial->IsActive());
}

TEST_F(DailyModeTest, ASelectedDayIsCompletedOnThePlayScreenStoredAndShowsTheResultScreen) {
  PlayToday();
  ASSERT_EQ(State(), GameModeState::Play);
  EXPECT_TRUE(parts_.play->IsActive());
  // Emptied after the day has started, so the warning check below covers only the storing of the
  // result. A daily record has no Point stat and must not be warned about.
  log_.Clear();
  parts_.play->FakeSuccess();
  Run();
  EXPECT_EQ(State(), GameModeState::Success);
  EXPECT_TRUE(parts_.frame.success->IsActive());
  // The completed status is checked in the group's record and again in the saved text, since
  // success has to survive a restart.
  EXPECT_EQ(Day("2024/1/15/0/0/0")->status, Status::Completed);
  EXPECT_EQ(Find(SavedList(), "2024/1/15/0/0/0")->status, Status::Completed);
  EXPECT_FALSE(log_.Contains("Point", Engine::LogLevel::Warning));
  // Next does nothing; submit leaves for the main menu.
  parts_.frame.success->OnClickNext();
  Run();
  // A full second has passed since the click on next, so a delayed change of screen would show
  // here too.
  EXPECT_EQ(State(), GameModeState::Success);
  parts_.frame.success->OnClickSubmit();
  Run();
  EXPECT_EQ(State(), GameModeState::Hidden);
  EXPECT_EQ(game_->GameState(), GameState::Main);
}

TEST_F(DailyModeTest, BackFromThePlayScreenReturnsToTheEntryScreen) {
  PlayToday();
  parts_.play->OnClickBack();
  Run();
  EXPECT_EQ(State(), GameModeState::Initial);
  // Leaving early stores nothing, so today's day stays open and can be started again.
  EXPECT_EQ(Day("2024/1/15/0/0/0")->status, Status::Open);
}

TEST_F(DailyModeTest, WithoutADayTheModeStaysOnItsEntryScreen) {
  Enter();
  // A null record must be ignored: there is no day to play, and moving on to the play screen would
  // leave it without one.
  parts_.frame.controller->OnSelectLevel("", nullptr);
  Run();
  EXPECT_EQ(State(), GameModeState::Initial);
}

TEST_F(DailyModeTest, AFailedDayShowsTheFailScreenWithItsDemoText) {
  PlayToday();
  parts_.play->Fail();
  Run();
  EXPECT_EQ(State(), GameModeState::Failed);
  EXPECT_TRUE(parts_.fail->IsActive());
  // The text is held by a weak reference, so it is checked before it is read. A missing label then
  // fails the test instead of crashing it.
  ASSERT_NE(parts_.fail->demoText.Get(), nullptr);
  EXPECT_EQ(parts_.fail->demoText.Get()->GetText(), "Daily Challenge Fail State");
  // A failure is not written to the day. It stays open, so the player can try again on the same
  // date.
  EXPECT_EQ(Day("2024/1/15/0/0/0")->status, Status::Open);
}

}  // namespace
}  // namespace DailyTests
