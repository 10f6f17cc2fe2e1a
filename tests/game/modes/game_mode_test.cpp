/*
 * Runs a mode controller with its four screens frame by frame and checks which screen is active,
 * which game state changes follow and which controller operations are reached. A test writes the
 * chosen mode into the game manager and commits a state; the controller reacts to that commit, and
 * while it is shown it also listens to requests. The fixture collects what happens in shared
 * lists: commits_, states_, the animation trace and the controller's calls. Tests that enter the
 * mode more than once, or that look at one step alone, clear these lists first so that earlier
 * entries do not count.
 */
#include "game/modes/game_mode.h"

#include "engine/node.h"
#include "game/core/game_manager.h"
#include "game/modes/fail_canvas.h"
#include "game/modes/initial_canvas.h"
#include "game/modes/play_canvas.h"
#include "game/modes/success_canvas.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Fenra::Classes::LevelData;
using Mode = Enums::GameMode::GameMode;

// A controller that records which of its operations the screens reach. Selection, success and
// failure are only recorded (the base would need a data store); the others also run the base.
class RecordingMode final : public Fenra::GameMode::GameMode {
 public:
  // One entry per operation, in call order. An operation whose base calls another one leaves two
  // entries, as Submit does with "Submit", "MainMenu".
  std::vector<std::string> calls;

  // A null record is written as "none" and a record without an ID as an empty text; record "7" in
  // group "G" gives "OnSelectLevel G 7".
  void OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) override {
    calls.push_back("OnSelectLevel " + groupID + " " + (levelData ? levelData->levelID.value_or("") : "none"));
  }
  void OnLevelSuccess(const LevelData& levelData) override {
    // The status is written as its number, so the entry also shows whether the screen changed it
    // before reporting: Completed is 2, Closed is 1.
    calls.push_back("OnLevelSuccess " + std::to_string(static_cast<int>(levelData.status)));
  }
  void OnLevelFailed(const LevelData& levelData) override {
    calls.push_back("OnLevelFailed " + std::to_string(static_cast<int>(levelData.status)));
  }
  // Stops at the record like the three overrides above; the base is not called.
  void NextLevel() override { calls.push_back("NextLevel"); }
  void MainMenu() override {
    // Recorded before the base runs, so that operations the base calls in turn are listed after
    // this one.
    calls.push_back("MainMenu");
    GameMode::MainMenu();
  }
  void Back() override {
    calls.push_back("Back");
    GameMode::Back();
  }
  void Submit() override {
    calls.push_back("Submit");
    GameMode::Submit();
  }
};

// A fail screen whose Initialize only runs a hook; the base version is not called. The tests do
// the counting in the hook, and without a hook the call does nothing.
class CountingFailCanvas final : public Fenra::GameMode::FailCanvas {
 public:
  std::function<void()> onInitialize;
  void Initialize() override {
    if (onInitialize) onInitialize();
  }
};

std::shared_ptr<LevelData> Record(const std::string& id, int index, Status status) {
  auto record = std::make_shared<LevelData>();
  record->levelID = id;
  record->levelIndex = index;
  record->status = status;
  // Both optionals get a default value, so code that reads the statistics or rewards of this
  // record finds them present.
  record->completeStats.emplace();
  record->rewards.emplace();
  return record;
}

// A controller with four screens, each on a screen node under its own (inactive) parent canvas,
// each with a 0.2 s show and hide animation; a game manager that never runs its start-up.
class GameModeTest : public UITestSupport::UIFixture {
 protected:
  GameModeTest() {
    game_ = host_->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
    game_->SetEnabled(false);
    // Written by hand because the start-up does not run, and before the subscription below, so
    // commits_ begins empty.
    game_->gameState = GameState::Main;
    commitSubscription_ = game_->onGameStateChange.Subscribe([this](GameState, GameState to) { commits_.push_back(to); });

    Engine::Node* modeNode = AddFull(canvas_, "Mode");
    mode_ = modeNode->AddComponent<RecordingMode>();
    // The controller answers only to commits made while this mode is the chosen one; see the test
    // that enters with FastFame.
    mode_->gameMode = Mode::Main;
    initial_ = AddScreen<Fenra::GameMode::InitialCanvas>(modeNode, "initial");
    play_ = AddScreen<Fenra::GameMode::PlayCanvas>(modeNode, "play");
    success_ = AddScreen<Fenra::GameMode::SuccessCanvas>(modeNode, "success");
    fail_ = AddScreen<CountingFailCanvas>(modeNode, "fail");
    // The controller must have its screens before the frame at the end of this constructor, in
    // which it starts.
    mode_->initialCanvas = initial_;
    mode_->playCanvas = play_;
    mode_->successCanvas = success_;
    mode_->failCanvas = fail_;
    stateSubscription_ = mode_->onStateChanged.Subscribe([this](GameModeState state) { states_.push_back(state); });
    host_.Frame();  // the controller starts and subscribes to the commits
  }

  // Builds one screen below the mode node, which is how the screen finds its controller. The name
  // is the prefix of everything the tests look up: "play" gives the trace entries "play show
  // start" and "play hide end", and "play" in ActiveScreens.
  template <class T>
  T* AddScreen(Engine::Node* modeNode, const std::string& name) {
    Engine::Node* parentCanvas = AddFull(modeNode, name + "Canvas", true);
    auto* screen = AddFull(parentCanvas, name + "Screen")->AddComponent<T>();
    screen->SetParentCanvas(parentCanvas);
    // The animations hang on the outer canvas rather than under the screen's parent canvas, so
    // switching that canvas off does not switch them off with it.
    screen->SetShowAnimations({Ref(AddAnimation(canvas_, name + " show", 0.2f))});
    screen->SetHideAnimations({Ref(AddAnimation(canvas_, name + " hide", 0.2f))});
    parentCanvas->SetActive(false);
    canvases_.push_back({name, parentCanvas});
    return screen;
  }

  // The names of the parent canvases that are active, joined by blanks.
  std::string ActiveScreens() const {
    std::string names;
    for (const auto& [name, node] : canvases_) {
      // A canvas below an inactive ancestor counts as not shown, even if its own flag is set.
      if (!node->ActiveInHierarchy()) continue;
      if (!names.empty()) names += ' ';
      names += name;
    }
    return names;
  }

  // Frames for the given seconds; fails when two screens are ever active at once.
  void RunChecked(double seconds) {
    // The cast drops a fraction of a frame, so the time run is never longer than asked for.
    const int frames = static_cast<int>(seconds / TestSupport::TestHost::kFrame);
    for (int i = 0; i < frames; ++i) {
      host_.Frame();
      // Names are joined by a blank, so finding one means that two screens are up. A failure here
      // ends this loop only; the calling test goes on.
      ASSERT_EQ(ActiveScreens().find(' '), std::string::npos) << "at once: " << ActiveScreens();
    }
  }

  // The choice is written before the commit, so it is in place when the commit's handlers run. One
  // second is enough for a 0.5 s mode animation followed by the 0.2 s show of the initial screen.
  void Enter(Mode chosen = Mode::Main) {
    game_->gameMode = chosen;
    game_->SetGameState(GameState::GameMode);
    RunChecked(1.0);
  }

  // Changes the state on the controller directly, without a request or a commit, and runs the
  // operation to its end. The frames after it would reveal a screen that comes up late.
  void RunState(GameModeState state) {
    Engine::Task<void> task = mode_->SetState(state);
    ASSERT_TRUE(RunUntilDone(task));
    RunChecked(0.1);
  }

  // How many times an entry is in the animation trace.
  int TraceCount(const std::string& entry) const {
    return static_cast<int>(std::count(trace_.begin(), trace_.end(), entry));
  }

  // Position of an entry in the animation trace (-1 when absent).
  int TraceIndex(const std::string& entry) const {
    // Gives the first match only. An entry that is repeated later is not seen unless trace_ is
    // cleared in between.
    for (std::size_t i = 0; i < trace_.size(); ++i) {
      if (trace_[i] == entry) return static_cast<int>(i);
    }
    return -1;
  }

  TestSupport::CaptureLog log_;
  Fenra::GameManager* game_ = nullptr;
  RecordingMode* mode_ = nullptr;
  Fenra::GameMode::InitialCanvas* initial_ = nullptr;
  Fenra::GameMode::PlayCanvas* play_ = nullptr;
  Fenra::GameMode::SuccessCanvas* success_ = nullptr;
  CountingFailCanvas* fail_ = nullptr;
  std::vector<std::pair<std::string, Engine::Node*>> canvases_;
  std::vector<GameState> commits_;
  std::vector<GameModeState> states_;
  // Members are destroyed in reverse order, so both subscriptions go before commits_ and states_,
  // which their handlers write to.
  Engine::Subscription commitSubscription_;
  Engine::Subscription stateSubscription_;
};

TEST_F(GameModeTest, WalksHiddenInitialPlaySuccessHiddenShowingOneScreenAtATime) {
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  Enter();
  EXPECT_EQ(mode_->state, GameModeState::Initial);
  EXPECT_EQ(ActiveScreens(), "initial");
  EXPECT_TRUE(mode_->ListensToRequests());

  RunState(GameModeState::Play);
  EXPECT_EQ(ActiveScreens(), "play");
  // The previous screen has finished hiding before the next one starts showing.
  EXPECT_LT(TraceIndex("initial hide end"), TraceIndex("play show start"));
  // A missing entry has index -1, which would satisfy the comparison above; this check rules that
  // out.
  EXPECT_GE(TraceIndex("initial hide end"), 0);

  RunState(GameModeState::Success);
  EXPECT_EQ(ActiveScreens(), "success");

  // This is a request and not a commit: the controller first hides its screen and then commits
  // Main itself.
  game_->GameStateRequest(GameState::Main);
  RunChecked(1.0);
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  EXPECT_EQ(ActiveScreens(), "");
  EXPECT_EQ(game_->GameState(), GameState::Main);
  // The request adds no entry of its own; only the entry into the mode and the commit at the end
  // of the hide are listed.
  EXPECT_EQ(commits_, (std::vector<GameState>{GameState::GameMode, GameState::Main}));
  EXPECT_FALSE(mode_->ListensToRequests());
  EXPECT_EQ(game_->gameMode, Mode::Main);
  // The starting Hidden is not published; the first entry comes from the change to Initial.
  EXPECT_EQ(states_, (std::vector<GameModeState>{GameModeState::Initial, GameModeState::Play, GameModeState::Success,
                                                 GameModeState::Hidden}));
}

TEST_F(GameModeTest, ACommitWithAnotherModeChosenLeavesItHiddenAndDeaf) {
  Enter(Mode::FastFame);
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  EXPECT_EQ(ActiveScreens(), "");
  EXPECT_FALSE(mode_->ListensToRequests());
  // Not even a change to Hidden is published, since the mode was never shown.
  EXPECT_TRUE(states_.empty());
}

TEST_F(GameModeTest, EnteringTwiceLeavesExactlyOneRequestSubscription) {
  Enter();
  game_->GameStateRequest(GameState::Main);
  RunChecked(1.0);
  ASSERT_EQ(game_->GameState(), GameState::Main);
  // The request subscription lives only while the mode is shown. If the hide kept it, the second
  // entry below would leave two handlers and each request would be handled twice.
  EXPECT_EQ(game_->onGameStateChangeRequest.HandlerCount(), 0u);
  Enter();
  EXPECT_EQ(game_->onGameStateChangeRequest.HandlerCount(), 1u);
  EXPECT_EQ(ActiveScreens(), "initial");
}

TEST_F(GameModeTest, IgnoresAModeRequestWhileShownAndCommitsMainOncePerMainRequest) {
  Enter();
  game_->GameModeRequest(Mode::Main);
  RunChecked(1.0);
  EXPECT_EQ(mode_->state, GameModeState::Initial);
  EXPECT_EQ(ActiveScreens(), "initial");
  // The ignored mode request must not cause a commit either, so the entry is still the only one.
  EXPECT_EQ(commits_, (std::vector<GameState>{GameState::GameMode}));

  game_->GameStateRequest(GameState::Main);
  game_->GameStateRequest(GameState::Main);  // a second press while the first is leaving
  RunChecked(1.0);
  // The second request neither restarts the leave nor adds another Main.
  EXPECT_EQ(commits_, (std::vector<GameState>{GameState::GameMode, GameState::Main}));
}

TEST_F(GameModeTest, TheLeaveCommitsMainOnlyAfterTheHideAnimations) {
  auto* hide = AddAnimation(canvas_, "mode hide", 0.5f);
  mode_->onHideAnimations = {Ref(hide)};
  Enter();
  game_->GameStateRequest(GameState::Main);
  // 0.4 s is within the 0.5 s hide animation, so the game state must still be GameMode; the next
  // second covers the rest.
  RunChecked(0.4);
  EXPECT_EQ(game_->GameState(), GameState::GameMode);
  RunChecked(1.0);
  EXPECT_EQ(game_->GameState(), GameState::Main);
  EXPECT_EQ(hide->Ends(), 1);
}

TEST_F(GameModeTest, AnotherCommitHidesAShownMode) {
  Enter();
  // A direct commit, with no request before it: the controller has to notice by itself that the
  // game has gone elsewhere.
  game_->SetGameState(GameState::Loading);
  RunChecked(1.0);
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  EXPECT_EQ(ActiveScreens(), "");
  EXPECT_FALSE(mode_->ListensToRequests());
}

// Which controller operation each screen action reaches in the state that binds it.
struct Wiring {
  // The state the mode must be in when the action is pressed; the bindings differ from state to
  // state.
  GameModeState state;
  const char* action;
  // Takes the base fixture because the derived one is declared further down; each function casts
  // to it.
  std::function<void(GameModeTest*)> press;
  // The exact operations in order. An empty list means that the action reaches none in this state.
  std::vector<std::string> calls;
};

// The parameter is an index into Wirings(). The accessors are public because the press functions
// are no members of the fixture and cannot reach its protected screens.
class GameModeWiringTest : public GameModeTest, public ::testing::WithParamInterface<int> {
 public:
  void Press(const Wiring& wiring) { wiring.press(this); }
  Fenra::GameMode::InitialCanvas* Initial() const { return initial_; }
  Fenra::GameMode::PlayCanvas* Play() const { return play_; }
  Fenra::GameMode::SuccessCanvas* Success() const { return success_; }
  CountingFailCanvas* Fail() const { return fail_; }
};

const std::vector<Wiring>& Wirings() {
  // Built on the first call and kept, so a reference to a row stays valid for the whole test.
  static const std::vector<Wiring> wirings = {
      {GameModeState::Initial, "initial back", [](GameModeTest* t) {
         static_cast<GameModeWiringTest*>(t)->Initial()->OnClickBack();
       }, {"MainMenu"}},
      {GameModeState::Initial, "initial select", [](GameModeTest* t) {
         static_cast<GameModeWiringTest*>(t)->Initial()->onSelectLevel("G", Record("7", 7, Status::Closed));
       }, {"OnSelectLevel G 7"}},
      {GameModeState::Play, "play success", [](GameModeTest* t) {
         auto* play = static_cast<GameModeWiringTest*>(t)->Play();
         play->levelData = Record("1", 1, Status::Closed);
         // The record starts as Closed (1) and the screen marks it Completed before it reports,
         // hence the 2.
         play->Success();
       }, {"OnLevelSuccess 2"}},
      {GameModeState::Play, "play fail", [](GameModeTest* t) {
         auto* play = static_cast<GameModeWiringTest*>(t)->Play();
         play->levelData = Record("1", 1, Status::Closed);
         // A failure leaves the status alone, so the Closed record is reported as 1.
         play->Fail();
       }, {"OnLevelFailed 1"}},
      {GameModeState::Play, "play back", [](GameModeTest* t) { static_cast<GameModeWiringTest*>(t)->Play()->OnClickBack(); },
       {"Back"}},
      {GameModeState::Play, "play restart (unbound)", [](GameModeTest* t) {
         static_cast<GameModeWiringTest*>(t)->Play()->OnClickRestart();
       }, {}},
      {GameModeState::Success, "success next", [](GameModeTest* t) {
         static_cast<GameModeWiringTest*>(t)->Success()->OnClickNext();
       }, {"NextLevel"}},
      {GameModeState::Success, "success submit", [](GameModeTest* t) {
         // The base Submit goes on to MainMenu, which is overridden too and so adds the second
         // entry.
         static_cast<GameModeWiringTest*>(t)->Success()->OnClickSubmit();
       }, {"Submit", "MainMenu"}},
      {GameModeState::Success, "success main menu", [](GameModeTest* t) {
         static_cast<GameModeWiringTest*>(t)->Success()->OnClickMainMenu();
       }, {"MainMenu"}},
      {GameModeState::Failed, "fail buttons (unbound)", [](GameModeTest* t) {
         auto* fail = static_cast<GameModeWiringTest*>(t)->Fail();
         fail->OnClickRestart();
         fail->OnClickMainMenu();
         fail->OnClickOk();
       }, {}},
  };
  return wirings;
}

TEST_P(GameModeWiringTest, AScreenActionReachesTheBoundControllerOperation) {
  const Wiring& wiring = Wirings()[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(wiring.action);
  Enter();
  // Enter already ends in Initial, so only the other states need a change.
  if (wiring.state != GameModeState::Initial) RunState(wiring.state);
  // Drops whatever was called on the way into the state; only the press is to be compared.
  mode_->calls.clear();
  Press(wiring);
  // No frame runs between the press and this check, so the action must reach the controller at
  // once and not through a later update.
  EXPECT_EQ(mode_->calls, wiring.calls);
}

// The range excludes its end: 0 to 9 for the ten rows of Wirings(). A new row is not run until the
// end is raised, and an end above the row count would index past the list.
INSTANTIATE_TEST_SUITE_P(Actions, GameModeWiringTest, ::testing::Range(0, 10));

TEST_F(GameModeTest, BackOnThePlayScreenReturnsToTheInitialScreenInsideTheMode) {
  Enter();
  RunState(GameModeState::Play);
  play_->OnClickBack();
  RunChecked(1.0);
  EXPECT_EQ(mode_->state, GameModeState::Initial);
  EXPECT_EQ(ActiveScreens(), "initial");
  // Unlike MainMenu, Back stays inside the mode: the game state does not change and the controller
  // goes on listening.
  EXPECT_EQ(game_->GameState(), GameState::GameMode);
  EXPECT_TRUE(mode_->ListensToRequests());
}

TEST_F(GameModeTest, ShowAnimationsAreWaitedForOnlyWhenAsked) {
  for (const bool wait : {true, false}) {
    SCOPED_TRACE(wait ? "waiting" : "not waiting");
    // The two rounds use different names so that their trace entries cannot be mixed up.
    auto* show = AddAnimation(canvas_, wait ? "mode show waited" : "mode show", 0.5f);
    mode_->onShowAnimations = {Ref(show)};
    mode_->waitOnShowAnimations = wait;
    trace_.clear();
    Enter();
    const int showEnd = TraceIndex(wait ? "mode show waited end" : "mode show end");
    const int initialStart = TraceIndex("initial show start");
    // Both entries must exist before they are compared, as a missing one would count as -1 and
    // seem to come first.
    ASSERT_GE(showEnd, 0);
    ASSERT_GE(initialStart, 0);
    if (wait) {
      // Waiting: the mode's animation ends after 0.5 s and only then does the initial screen
      // start.
      EXPECT_LT(showEnd, initialStart);
    } else {
      // Not waiting: the initial screen starts while the mode's animation is still playing.
      EXPECT_GT(showEnd, initialStart);
    }
    // Leaves the mode again, so that the second round also enters from Hidden.
    game_->GameStateRequest(GameState::Main);
    RunChecked(1.0);
    ASSERT_EQ(mode_->state, GameModeState::Hidden);
  }
}

TEST_F(GameModeTest, PlayScreenReportsItsOwnCopyCompletedOnSuccessAndUnchangedOnFail) {
  for (const bool succeed : {true, false}) {
    SCOPED_TRACE(succeed ? "success" : "fail");
    const auto original = Record("3", 3, Status::Closed);
    play_->SetLevelData(Mode::Main, "", *original);
    // The screen keeps a copy rather than the given record; otherwise Success would mark the
    // caller's record as Completed.
    ASSERT_NE(play_->levelData, original);
    std::vector<Status> reported;
    // These take the place of whatever was bound before. The mode is not entered here, so the
    // screen is tested without its controller.
    play_->onSuccess = [&reported](const LevelData& d) { reported.push_back(d.status); };
    play_->onFailed = [&reported](const LevelData& d) { reported.push_back(d.status); };
    if (succeed) {
      play_->Success();
    } else {
      play_->Fail();
    }
    const Status expected = succeed ? Status::Completed : Status::Closed;
    EXPECT_EQ(reported, std::vector<Status>{expected});
    EXPECT_EQ(play_->levelData->status, expected);
    EXPECT_EQ(original->status, Status::Closed);
    EXPECT_EQ(play_->levelData->levelID, "3");
  }
}

// A state operation still hiding the screens when the mode hides, and an entry still playing its
// show animations when it does, stop there: no screen of theirs shows after the hide.
TEST_F(GameModeTest, AnOperationSupersededByTheHideShowsNoScreen) {
  Enter();
  RunState(GameModeState::Play);
  trace_.clear();
  // The task is kept and no frame runs before the request, so the operation is still waiting for
  // the 0.2 s hide of the play screen when the mode leaves.
  Engine::Task<void> success = mode_->SetState(GameModeState::Success);  // hiding the play screen
  game_->GameStateRequest(GameState::Main);
  RunChecked(1.5);
  // The superseded operation must still finish; it returns early instead of waiting forever.
  EXPECT_TRUE(success.IsCompleted());
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  EXPECT_EQ(ActiveScreens(), "");
  EXPECT_EQ(TraceIndex("success show start"), -1);
  EXPECT_EQ(game_->GameState(), GameState::Main);

  auto* show = AddAnimation(canvas_, "mode show", 0.5f);
  mode_->onShowAnimations = {Ref(show)};
  game_->gameMode = Mode::Main;
  game_->SetGameState(GameState::GameMode);
  // 0.2 s is within the mode's 0.5 s show animation. The entry has to wait for that animation, or
  // the initial screen would already have started by now.
  RunChecked(0.2);
  game_->SetGameState(GameState::Main);  // another commit while the entry still animates
  RunChecked(1.5);
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  EXPECT_EQ(ActiveScreens(), "");
  EXPECT_EQ(TraceIndex("initial show start"), -1);
}

// SetStates issued one after another before the first has resumed from its wait, the last one
// back at the first one's target: only the last run goes on, so its screen shows once.
struct Overtaking {
  // Also becomes part of the test's name, so it may hold only letters and digits and must be
  // unique in the suite.
  const char* name;
  // The state the mode is in before; Hidden: not entered, with a 0.5 s show animation.
  GameModeState from;
  // The last target repeats the first, so a run cannot tell from the state alone that it was
  // overtaken. With Play, Initial, Play the first run wakes to find the mode in Play, just as it
  // had set it, and must still give up.
  std::vector<GameModeState> targets;
  // The name given to AddScreen, used both for the active screen and as the prefix of its trace
  // entry.
  const char* screen;
};

// GoogleTest finds this function by argument type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const Overtaking& c, std::ostream* os) { *os << c.name; }

class GameModeOvertakingTest : public GameModeTest, public ::testing::WithParamInterface<Overtaking> {};

TEST_P(GameModeOvertakingTest, OnlyTheLatestRunOfAStateShowsItsScreen) {
  const Overtaking& c = GetParam();
  if (c.from == GameModeState::Hidden) {
    // The first run needs something to wait for. With no screen up there is no hide, so the mode's
    // own show animation takes that part.
    mode_->onShowAnimations = {Ref(AddAnimation(canvas_, "mode show", 0.5f))};
  } else {
    Enter();
    if (c.from != GameModeState::Initial) RunState(c.from);
  }
  // The way into the starting state shows screens as well, and those entries would spoil the count
  // below.
  trace_.clear();
  std::vector<Engine::Task<void>> runs;
  // No frame runs between the calls, so each run is still at its first wait when the next one
  // starts. The vector keeps all the tasks alive until they are checked.
  for (const GameModeState target : c.targets) runs.push_back(mode_->SetState(target));
  RunChecked(1.5);
  for (const Engine::Task<void>& run : runs) EXPECT_TRUE(run.IsCompleted());
  EXPECT_EQ(mode_->state, c.targets.back());
  EXPECT_EQ(ActiveScreens(), c.screen);
  // The final state and the active screen would look right even if two runs had shown the screen;
  // only the count tells them apart.
  EXPECT_EQ(TraceCount(std::string(c.screen) + " show start"), 1) << "an overtaken run showed its screen too";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GameModeOvertakingTest,
    ::testing::Values(
        Overtaking{"PlayInitialPlayWhileTheEntryScreenHides", GameModeState::Initial,
                   {GameModeState::Play, GameModeState::Initial, GameModeState::Play}, "play"},
        Overtaking{"SuccessPlaySuccessWhileThePlayScreenHides", GameModeState::Play,
                   {GameModeState::Success, GameModeState::Play, GameModeState::Success}, "success"},
        Overtaking{"InitialHiddenInitialWhileTheEntryAnimates", GameModeState::Hidden,
                   {GameModeState::Initial, GameModeState::Hidden, GameModeState::Initial}, "initial"}),
    [](const ::testing::TestParamInfo<Overtaking>& param) { return std::string(param.param.name); });

TEST_F(GameModeTest, AResultReportedOnceTheModeHasLeftPlayIsIgnored) {
  Enter();
  RunState(GameModeState::Play);
  game_->GameStateRequest(GameState::Main);
  RunChecked(1.0);
  ASSERT_EQ(mode_->state, GameModeState::Hidden);
  mode_->calls.clear();
  log_.Clear();
  play_->levelData = Record("1", 1, Status::Closed);
  // The mode is hidden but the screen can still report. The controller must drop the result before
  // it reaches OnLevelSuccess or OnLevelFailed, leaving only a warning.
  play_->Success();
  play_->Fail();
  EXPECT_TRUE(mode_->calls.empty());
  int ignored = 0;
  for (const auto& line : log_.Lines()) {
    // Both the level and a part of the text must match, so other warnings do not count.
    if (line.level == Engine::LogLevel::Warning && line.message.find("no longer being played") != std::string::npos) {
      ++ignored;
    }
  }
  EXPECT_EQ(ignored, 2) << "the success and the failure are each logged";
}

TEST_F(GameModeTest, TheScreensWorkEndsAtEveryStateChangeAndWhenANewLevelOrResultIsSet) {
  Enter();
  RunState(GameModeState::Play);
  // The handle stays tied to the work that was current when it was taken, so it can be asked later
  // whether that work has ended.
  const Fenra::GameMode::GameModeCanvas::Work picks = play_->CurrentWork();
  RunState(GameModeState::Success);
  EXPECT_TRUE(picks.Ended()) << "the level's work went on into its result";
  RunState(GameModeState::Play);
  const Fenra::GameMode::GameModeCanvas::Work level = play_->CurrentWork();
  const Fenra::GameMode::GameModeCanvas::Work result = success_->CurrentWork();
  EXPECT_FALSE(level.Ended());
  game_->GameStateRequest(GameState::Main);
  // Checked with no frame after the request, while the hide animation has yet to play.
  EXPECT_TRUE(level.Ended()) << "ended as the hide starts, not once it is over";
  EXPECT_TRUE(result.Ended());
  RunChecked(1.0);

  const Fenra::GameMode::GameModeCanvas::Work next = play_->CurrentWork();
  // A hidden screen has current work too; it is new work, not the one that ended with the hide.
  EXPECT_FALSE(next.Ended());
  play_->SetLevelData(Mode::Main, "", *Record("2", 2, Status::Closed));
  EXPECT_TRUE(next.Ended());
  const Fenra::GameMode::GameModeCanvas::Work shown = success_->CurrentWork();
  success_->SetLevelData(*Record("2", 2, Status::Completed));
  EXPECT_TRUE(shown.Ended());
}

TEST_F(GameModeTest, FailScreenInitializesAfterItsShowHasEnded) {
  std::vector<std::string> order;
  // Notes the newest trace entry at the moment Initialize runs. One entry "fail show end"
  // therefore proves both the order and that it ran once.
  fail_->onInitialize = [this, &order] { order.push_back(trace_.empty() ? "" : trace_.back()); };
  Enter();
  RunState(GameModeState::Failed);
  EXPECT_EQ(ActiveScreens(), "fail");
  EXPECT_EQ(order, std::vector<std::string>{"fail show end"});
}

TEST_F(GameModeTest, FailScreenDoesNotInitializeWhenTheModeMovesOnDuringItsShow) {
  int initialized = 0;
  fail_->onInitialize = [&initialized] { ++initialized; };
  Enter();
  Engine::Task<void> failed = mode_->SetState(GameModeState::Failed);
  // Stops as soon as the show has started, so that the change below falls in the middle of it.
  ASSERT_TRUE(host_->RunUntil([this] { return TraceIndex("fail show start") >= 0; }, 2, TestSupport::TestHost::kFrame));
  ASSERT_EQ(TraceIndex("fail show end"), -1);
  RunState(GameModeState::Initial);
  RunChecked(1.0);
  EXPECT_TRUE(failed.IsCompleted());
  EXPECT_EQ(ActiveScreens(), "initial");
  // The show is not cut short. Its end is the moment at which Initialize would have run, so
  // without this check a count of 0 would prove nothing.
  EXPECT_GE(TraceIndex("fail show end"), 0) << "the fail screen's show must have run out";
  EXPECT_EQ(initialized, 0) << "the fail screen initialized for a state the mode had left";
}

TEST_F(GameModeTest, ScreensFindTheirControllerAbove) {
  EXPECT_EQ(play_->GameModeManager(), mode_);
  EXPECT_EQ(fail_->GameModeManager(), mode_);
  // Placed beside the mode node instead of below it, so the search upwards finds no controller.
  auto* stray = AddFull(canvas_, "Stray")->AddComponent<Fenra::GameMode::PlayCanvas>();
  EXPECT_EQ(stray->GameModeManager(), nullptr);
}

TEST_F(GameModeTest, AMissingScreenIsLoggedAndTheOthersStillHide) {
  Enter();
  // Removed after the entry, so that the hide meets a gap among the screens while the initial one
  // is still up.
  mode_->failCanvas = nullptr;
  RunState(GameModeState::Hidden);
  EXPECT_EQ(ActiveScreens(), "");
  EXPECT_TRUE(log_.Contains("the fail canvas is missing", Engine::LogLevel::Error));
}

}  // namespace
