// Leaving the Main mode while a level ends: nothing of the old level's end may reach its success,
// the level-end screen or the level served after it.
// The data store's fixture first: its headers name ::Enums, which Fenra::Enums (button.h) would hide.
#include "tests/game/data/database_test_fixture.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "game/core/game_manager.h"
#include "game/core/resource_manager.h"
#include "game/modes/hint_button.h"
#include "game/modes/main/answer_sample.h"
#include "game/modes/main/game_mode.h"
#include "game/modes/main/level_data_group.h"
#include "game/modes/main/main_mode_prefab.h"
#include "game/modes/main/play_canvas.h"
#include "game/modes/main/play_canvas_prefab.h"
#include "game/modes/main/play_canvas_rules.h"
#include "game/modes/main/word_button.h"
#include "game/modes/success_canvas.h"
#include "game/ui/base/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DatabaseTests::Mode;
using Fenra::GameMode::Main::PlayCanvas;
using Fenra::GameMode::Main::WordButton;

constexpr double kEndAnimationSeconds = 3;

// The Main mode as its prefab builds it, with the Main play screen and the plain result screen,
// over the data store with the Main progress list and the shipped level content. The play screen's
// end animation takes 3 s and counts its starts and finishes.
class MainLevelEndTest : public DatabaseTests::DatabaseFixture {
 protected:
  MainLevelEndTest() {
    game_ = host_->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
    game_->SetEnabled(false);
    game_->gameState = GameState::Main;
    host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    group_ = Fenra::GameMode::Main::AddMainLevelDataGroup(storeNode_);
    const Fenra::GameMode::ModeFrame frame =
        Fenra::GameMode::Main::BuildMainModeFrame(&host_->SceneRoot(), [this](Engine::Node* screen) {
          PlayCanvas* play = Fenra::GameMode::Main::BuildMainPlayCanvas(screen).canvas;
          play->showEndAnimation = [this](int) { return EndAnimation(this); };
          return play;
        });
    mode_ = dynamic_cast<Fenra::GameMode::Main::GameMode*>(frame.controller);
    successes_ = mode_->onStateChanged.Subscribe([this](GameModeState state) {
      if (state == GameModeState::Success) ++successStates_;
    });
    host_.Frame();
    log_.Clear();
  }

  // Coroutine parameters by value; the fixture outlives every run.
  static Engine::Task<void> EndAnimation(MainLevelEndTest* test) {
    ++test->endAnimationStarts_;
    co_await Engine::DelayMs(kEndAnimationSeconds * 1000);
    ++test->endAnimationEnds_;
  }

  PlayCanvas* Play() const { return static_cast<PlayCanvas*>(mode_->playCanvas.Get()); }
  bool SuccessShown() const { return mode_->GetNode()->FindChild("SuccessCanvas")->ActiveSelf(); }

  // Enters the mode and runs until the level's words can be picked.
  void Enter() {
    game_->gameMode = Mode::Main;
    game_->SetGameState(GameState::GameMode);
    ASSERT_TRUE(host_->RunUntil([this] { return WordsReady(); }, 10, TestSupport::TestHost::kFrame))
        << "the level's words never became clickable";
  }

  bool WordsReady() const {
    if (mode_->state != GameModeState::Play || Play()->hasComplete || Play()->PickRunning()) return false;
    for (const auto& entry : Play()->wordButtons) {
      const WordButton* button = entry.Get();
      if (button->GetNode()->ActiveInHierarchy() && button->canClick) return true;
    }
    return false;
  }

  // Picks every card in order, the last pick starting the level end.
  void PickEveryCard() {
    std::vector<std::string> cards;
    for (const auto& entry : Play()->answerSamples) {
      if (entry->GetNode()->ActiveInHierarchy()) cards.push_back(entry->word);
    }
    ASSERT_FALSE(cards.empty());
    for (const std::string& card : cards) {
      WordButton* button = nullptr;
      for (const auto& entry : Play()->wordButtons) {
        if (entry->GetNode()->ActiveInHierarchy() && entry->word == card) button = entry.Get();
      }
      ASSERT_NE(button, nullptr) << card;
      button->onClick.Invoke(button);
      ASSERT_TRUE(host_->RunUntil([this] { return !Play()->PickRunning(); }, 20, TestSupport::TestHost::kFrame));
    }
    ASSERT_TRUE(Play()->hasComplete) << "the last pick did not start the level end";
  }

  void LeaveToMainMenu() {
    game_->GameStateRequest(GameState::Main);
    ASSERT_TRUE(host_->RunUntil([this] { return game_->GameState() == GameState::Main; }, 5,
                                TestSupport::TestHost::kFrame));
  }

  // The first Main level was neither stored nor shown as a result.
  void ExpectLevelNotRecorded() {
    EXPECT_EQ(successStates_, 0);
    EXPECT_FALSE(SuccessShown());
    EXPECT_EQ(mode_->successCanvas->levelData, nullptr);
    ASSERT_FALSE(group_->levelDatas.empty());
    EXPECT_EQ(group_->levelDatas[0]->status, Status::Closed);
    EXPECT_EQ(Fenra::PrefsHelper::GetGameModeLevelDatas(Mode::Main, "", ""), "-");
    EXPECT_EQ(Fenra::PrefsHelper::PerfectCount(), 0);
  }

  Fenra::GameManager* game_ = nullptr;
  Fenra::GameMode::Main::LevelDataGroup* group_ = nullptr;
  Fenra::GameMode::Main::GameMode* mode_ = nullptr;
  Engine::Subscription successes_;
  int successStates_ = 0;
  int endAnimationStarts_ = 0;
  int endAnimationEnds_ = 0;
};

TEST_F(MainLevelEndTest, FromTheStartOfTheLevelEndEveryButtonOfThePlayScreenIsOff) {
  Enter();
  int backs = 0;
  Play()->onClickBack = [&backs] { ++backs; };
  PickEveryCard();
  // The pick sequence turned the buttons on again before the end started; later work (a booster
  // finishing, say) must not either.
  Play()->CanClickButtons(true);
  // At the end's start, during its animation and during its last wait (seconds after the pick).
  double elapsed = 0;
  for (const double seconds : {0.0, 1.0, kEndAnimationSeconds + 0.5}) {
    SCOPED_TRACE(seconds);
    host_.Advance(seconds - elapsed);
    elapsed = seconds;
    ASSERT_EQ(mode_->state, GameModeState::Play) << "the level was reported too early for this check";
    for (auto* button : Play()->GetNode()->GetComponentsInChildren<Fenra::UI::Base::Button>(true)) {
      EXPECT_FALSE(button->canClick) << button->GetNode()->Path();
    }
    for (const auto& entry : Play()->wordButtons) EXPECT_FALSE(entry->canClick) << entry->word;
    for (const auto& entry : Play()->hintButtons) EXPECT_FALSE(entry->GetNode()->ActiveSelf());
    Play()->OnClickBack();
    EXPECT_EQ(backs, 0) << "back reached the controller during the level end";
  }
  ASSERT_TRUE(host_->RunUntil([this] { return SuccessShown(); }, 20, TestSupport::TestHost::kFrame));
  EXPECT_EQ(group_->levelDatas[0]->status, Status::Completed);
  EXPECT_EQ(game_->GameState(), GameState::GameMode);
}

// Moments of the level end at which the mode is made to leave.
struct LeaveMoment {
  const char* name;
  // Real seconds after the last pick.
  double after;
};

class MainLevelEndLeaveTest : public MainLevelEndTest, public ::testing::WithParamInterface<LeaveMoment> {};

TEST_P(MainLevelEndLeaveTest, AHiddenModesEndNeverReachesItsSuccess) {
  Enter();
  PickEveryCard();
  host_.Advance(GetParam().after);
  ASSERT_EQ(mode_->state, GameModeState::Play);
  LeaveToMainMenu();
  host_.Advance(20);
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  EXPECT_EQ(game_->GameState(), GameState::Main);
  EXPECT_FALSE(mode_->GetNode()->FindChild("PlayCanvas")->ActiveSelf());
  ExpectLevelNotRecorded();
  EXPECT_LE(endAnimationStarts_, 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, MainLevelEndLeaveTest,
                         ::testing::Values(LeaveMoment{"AtItsStart", 0}, LeaveMoment{"DuringTheEndAnimation", 1.5},
                                           LeaveMoment{"DuringTheLastWait", kEndAnimationSeconds + 0.5}),
                         [](const ::testing::TestParamInfo<LeaveMoment>& testCase) {
                           return std::string(testCase.param.name);
                         });

// The mode moves on while a pick runs (to its result screen here): the pick stops at its next
// step, so it neither scores nor turns the play screen's buttons back on.
TEST_F(MainLevelEndTest, AStateChangeDuringAPickStopsThePick) {
  Enter();
  WordButton* pressed = nullptr;
  for (const auto& entry : Play()->wordButtons) {
    if (entry->GetNode()->ActiveInHierarchy() && entry->rate > 0) pressed = entry.Get();
  }
  ASSERT_NE(pressed, nullptr);
  pressed->onClick.Invoke(pressed);
  host_.Frames(2);
  ASSERT_TRUE(Play()->PickRunning());
  Engine::Task<void> result = mode_->SetState(GameModeState::Success);
  host_.Advance(5);
  EXPECT_TRUE(result.IsCompleted());
  EXPECT_EQ(mode_->state, GameModeState::Success);
  EXPECT_FALSE(Play()->PickRunning());
  EXPECT_EQ(Play()->Point(), Fenra::GameMode::Main::PlayCanvasRules::kStartPoint) << "the overtaken pick scored";
  EXPECT_EQ(pressed->wordButtonState, Fenra::GameMode::Main::WordButtonState::Active) << "the overtaken pick went on";
  for (const auto& entry : Play()->wordButtons) EXPECT_FALSE(entry->canClick) << entry->word;
}

TEST_F(MainLevelEndTest, ALateSuccessForALevelNoLongerPlayedChangesNothing) {
  Enter();
  LeaveToMainMenu();
  host_.Advance(1);
  log_.Clear();
  Play()->Success();
  host_.Advance(2);
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  EXPECT_EQ(game_->GameState(), GameState::Main);
  ExpectLevelNotRecorded();
  EXPECT_TRUE(log_.Contains("no longer being played", Engine::LogLevel::Warning));
}

TEST_F(MainLevelEndTest, AQuickReEntryServesTheSameLevelAfreshAndTheOldEndNeverTouchesIt) {
  Enter();
  PickEveryCard();
  host_.Advance(0.5);
  LeaveToMainMenu();
  ASSERT_EQ(endAnimationEnds_, 0) << "the old end must still be running at the re-entry";
  Enter();
  const int reEntered = endAnimationStarts_;
  // Well past every wait the old end had left.
  host_.Advance(kEndAnimationSeconds + 5);
  EXPECT_EQ(mode_->state, GameModeState::Play);
  EXPECT_FALSE(Play()->hasComplete);
  EXPECT_TRUE(Play()->userAnswers.empty());
  EXPECT_EQ(Play()->Point(), Fenra::GameMode::Main::PlayCanvasRules::kStartPoint);
  EXPECT_EQ(Play()->levelData->levelIndex, 0);
  EXPECT_EQ(endAnimationStarts_, reEntered) << "an end animation started for the new level";
  ExpectLevelNotRecorded();

  // The new level still plays to its own end, reported once.
  PickEveryCard();
  ASSERT_TRUE(host_->RunUntil([this] { return SuccessShown(); }, 20, TestSupport::TestHost::kFrame));
  host_.Advance(3);
  EXPECT_EQ(successStates_, 1);
  EXPECT_EQ(group_->levelDatas[0]->status, Status::Completed);
}

}  // namespace
