/*
 * Drives the Main mode through whole visits: the game manager switches state, the mode picks a
 * level record and shows the play screen, a result screen follows, and the player goes on or
 * returns to the main menu. Tests end a level by calling the play screen directly, since a plain
 * play canvas stands in for the word game. They then compare the mode's state, the active parent
 * canvases and the records in the progress group. Time has to be advanced after each transition
 * before its outcome is read.
 */
#include "game/modes/main/game_mode.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/resource_manager.h"
#include "game/modes/fail_canvas.h"
#include "game/modes/initial_canvas.h"
#include "game/modes/main/fail_canvas.h"
#include "game/modes/main/initial_canvas.h"
#include "game/modes/main/level_data_group.h"
#include "game/modes/main/level_resource.h"
#include "game/modes/main/main_mode_prefab.h"
#include "game/modes/play_canvas.h"
#include "game/modes/success_canvas.h"
#include "tests/game/data/database_test_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using DatabaseTests::Mode;
using Fenra::GameMode::Main::LevelResource;

// The Main mode's frame as its prefab builds it (with the plain play and result screens), over the data
// store with the Main progress list, the shipped level content and a game manager that never runs
// its start-up.
class MainModeTest : public DatabaseTests::DatabaseFixture {
 protected:
  MainModeTest() {
    game_ = host_->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
    // Has to happen before the first host frame, or the manager's start-up could run.
    game_->SetEnabled(false);
    game_->gameState = GameState::Main;
    resources_manager_ = host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    group_ = Fenra::GameMode::Main::AddMainLevelDataGroup(storeNode_);
    // The builder leaves the choice of play screen to this callback. The base class is enough
    // here, because the tests call Success, Fail and OnClickBack themselves.
    frame_ = Fenra::GameMode::Main::BuildMainModeFrame(&host_->SceneRoot(), [](Engine::Node* screen) {
      return screen->AddComponent<Fenra::GameMode::PlayCanvas>();
    });
    mode_ = dynamic_cast<Fenra::GameMode::Main::GameMode*>(frame_.controller);
    // One frame lets the new components settle. The log is cleared after it, so error counts in
    // the tests start from zero.
    host_.Frame();
    log_.Clear();
  }

  // Goes through the mode's own link, so the tests act on the screen the controller drives.
  Fenra::GameMode::PlayCanvas* Play() const { return mode_->playCanvas.Get(); }
  Fenra::GameMode::SuccessCanvas* Success() const { return mode_->successCanvas.Get(); }
  Engine::Node* CanvasNode(const char* name) const { return mode_->GetNode()->FindChild(name); }

  // The parent canvases that are active, joined by blanks.
  std::string ActiveScreens() const {
    // The names are tried in a fixed order, so play and fail together would read "PlayCanvas
    // FailCanvas", and no active screen gives an empty text. A screen under an inactive parent
    // does not count.
    std::string names;
    for (const char* name : {"InitialCanvas", "PlayCanvas", "SuccessCanvas", "FailCanvas"}) {
      if (!CanvasNode(name)->ActiveInHierarchy()) continue;
      if (!names.empty()) names += ' ';
      names += name;
    }
    return names;
  }

  // The mode is chosen before the state changes, so it is already set when the change takes
  // effect. The half second lets the screens finish switching.
  void Enter() {
    game_->gameMode = Mode::Main;
    game_->SetGameState(GameState::GameMode);
    host_.Advance(0.5);
  }

  // The question of the content the play screen holds ("none" without readable content).
  std::string Question() const {
    const auto content = LevelResource::Of(Play()->levelResource);
    return content == nullptr ? "none" : content->question;
  }

  Fenra::GameManager* game_ = nullptr;
  Fenra::ResourceManager* resources_manager_ = nullptr;
  Fenra::GameMode::Main::LevelDataGroup* group_ = nullptr;
  Fenra::GameMode::ModeFrame frame_;
  Fenra::GameMode::Main::GameMode* mode_ = nullptr;
};

TEST_F(MainModeTest, TheFirstEntryGoesStraightToPlayWithLevelZeroAndFiveUnsavedRecords) {
  ASSERT_NE(mode_, nullptr);
  std::vector<GameModeState> states;
  // Declared after the vector it fills, so it is destroyed first and its callback cannot reach a
  // dead vector.
  const auto subscription = mode_->onStateChanged.Subscribe([&states](GameModeState s) { states.push_back(s); });
  bool initialShown = false;
  // Remembers a single sighting, so a start screen that flashes up for one frame is caught even if
  // it is gone at the end.
  const auto watch = [this, &initialShown] { initialShown = initialShown || CanvasNode("InitialCanvas")->ActiveSelf(); };
  game_->gameMode = Mode::Main;
  game_->SetGameState(GameState::GameMode);
  // Steps frame by frame instead of calling Enter, which would advance half a second without a
  // look in between.
  for (int i = 0; i < 30; ++i) {
    watch();
    host_.Frame();
  }
  EXPECT_FALSE(initialShown);
  EXPECT_EQ(mode_->state, GameModeState::Play);
  EXPECT_EQ(ActiveScreens(), "PlayCanvas");
  ASSERT_NE(Play()->levelData, nullptr);
  EXPECT_EQ(Play()->levelData->levelID, "0");
  EXPECT_EQ(Play()->levelData->levelIndex, 0);
  EXPECT_NE(Question(), "none");
  EXPECT_EQ(mode_->playingGroup, "");
  // The five records exist in the group while the stored text is still "-" and not a list. The
  // success test below shows the list being written.
  EXPECT_EQ(group_->levelDatas.size(), 5u);
  EXPECT_EQ(Fenra::PrefsHelper::GetGameModeLevelDatas(Mode::Main, "", ""), "-");
  EXPECT_EQ(log_.CountErrors(), 0);
  // Both the entry and the play state reported, in either order.
  ASSERT_EQ(states.size(), 2u);
  EXPECT_NE(std::find(states.begin(), states.end(), GameModeState::Play), states.end());
}

TEST_F(MainModeTest, ASuccessIsStoredAndShownAndSubmitReturnsToTheMainMenu) {
  Enter();
  // The plain play canvas works out no stats, so one is added by hand to follow it from the record
  // into the stored list.
  auto stat = std::make_shared<Fenra::Classes::LevelCompleteStat>();
  stat->statName = "Point";
  stat->count = 60;
  Play()->levelData->completeStats->push_back(stat);
  Play()->Success();
  host_.Advance(0.5);
  EXPECT_EQ(mode_->state, GameModeState::Success);
  EXPECT_EQ(ActiveScreens(), "SuccessCanvas");
  ASSERT_NE(Success()->levelData, nullptr);
  EXPECT_EQ(Success()->levelData->status, Status::Completed);
  EXPECT_EQ(group_->levelDatas[0]->status, Status::Completed);
  // Parsed back from the stored text, so this proves the save itself and not just the record in
  // memory. All five records are written, not only the one played.
  const auto saved = Fenra::Classes::ParseJsonText<DatabaseTests::LevelDataList>(
      Fenra::PrefsHelper::GetGameModeLevelDatas(Mode::Main, "", ""));
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->size(), 5u);
  EXPECT_EQ((*saved)[0]->status, Status::Completed);
  ASSERT_EQ((*saved)[0]->completeStats->size(), 1u);
  EXPECT_EQ((*saved)[0]->completeStats->front()->count, 60);

  Success()->OnClickSubmit();
  host_.Advance(0.5);
  EXPECT_EQ(game_->GameState(), GameState::Main);
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  EXPECT_EQ(ActiveScreens(), "");
  // Hiding the screens is not enough: the mode must also have stopped listening when it is left.
  EXPECT_FALSE(mode_->ListensToRequests());
}

TEST_F(MainModeTest, NextAfterTheFifthStoredLevelAppendsFiveAndServesTheSixth) {
  Enter();
  std::vector<int> served;
  // Each round notes the level, wins it and presses next. The first four rounds move on within the
  // five stored records. After index 4 none is left, so the list grows from 5 to 10 and index 5 is
  // served.
  for (int level = 0; level < 5; ++level) {
    served.push_back(Play()->levelData->levelIndex);
    Play()->Success();
    host_.Advance(0.5);
    // Asserted, because pressing next outside the success state would make the later rounds
    // meaningless.
    ASSERT_EQ(mode_->state, GameModeState::Success);
    Success()->OnClickNext();
    host_.Advance(0.5);
    ASSERT_EQ(mode_->state, GameModeState::Play);
  }
  EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Play()->levelData->levelIndex, 5);
  EXPECT_EQ(Play()->levelData->levelID, "5");
  EXPECT_EQ(group_->levelDatas.size(), 10u);
  EXPECT_EQ(ActiveScreens(), "PlayCanvas");
  EXPECT_EQ(game_->GameState(), GameState::GameMode);
}

TEST_F(MainModeTest, BackLeavesTheLevelClosedAndTheSameLevelIsServedAgain) {
  Enter();
  // Kept from the first visit, because the same level ID alone would not show that the same
  // question comes back.
  const std::string question = Question();
  ASSERT_NE(question, "none");
  Play()->OnClickBack();
  host_.Advance(0.5);
  EXPECT_EQ(game_->GameState(), GameState::Main);
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  // Closed rather than Completed, which is why the second entry finds this record again instead of
  // moving to level 1.
  EXPECT_EQ(group_->levelDatas[0]->status, Status::Closed);

  Enter();
  EXPECT_EQ(mode_->state, GameModeState::Play);
  EXPECT_EQ(Play()->levelData->levelID, "0");
  EXPECT_EQ(Question(), question);
}

TEST_F(MainModeTest, AFailedLevelShowsThePlaceholderFailScreen) {
  Enter();
  Play()->Fail();
  host_.Advance(0.5);
  EXPECT_EQ(mode_->state, GameModeState::Failed);
  EXPECT_EQ(ActiveScreens(), "FailCanvas");
  auto* fail = dynamic_cast<Fenra::GameMode::Main::FailCanvas*>(mode_->failCanvas.Get());
  ASSERT_NE(fail, nullptr);
  EXPECT_EQ(fail->demoText->GetText(), "Fail State");
  // A failed level ends with the same status as one left by the back button.
  EXPECT_EQ(group_->levelDatas[0]->status, Status::Closed);
}

// A level that cannot be played sends the player back to the main menu, with a log.
struct Unplayable {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture. They get the fixture as
  // its base type, since the derived class is declared further down.
  void (*breakIt)(MainModeTest*);
  const char* logged;
};

// The helpers are public because the table's lambdas call them from outside the class.
class MainModeUnplayableTest : public MainModeTest, public ::testing::WithParamInterface<Unplayable> {
 public:
  void ClearContent() { resources_manager_->resourceGroups.clear(); }
  void RemoveGroup() {
    // A deactivated group is not found by the store.
    group_->GetNode()->SetActive(false);
  }
};

TEST_P(MainModeUnplayableTest, ReturnsToTheMainMenuWithAnError) {
  const Unplayable& c = GetParam();
  // The break must come before the entry, which is when the mode looks for a level and its
  // content.
  c.breakIt(this);
  Enter();
  EXPECT_EQ(game_->GameState(), GameState::Main);
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  EXPECT_EQ(ActiveScreens(), "");
  EXPECT_FALSE(mode_->ListensToRequests());
  EXPECT_TRUE(log_.Contains(c.logged, Engine::LogLevel::Error)) << c.logged;
  EXPECT_TRUE(log_.Contains("back to the main menu", Engine::LogLevel::Error));
  // The record is read only when the group is still active. With the group switched off there may
  // be no records, and index 0 would be out of range.
  if (group_->GetNode()->ActiveSelf()) {
    EXPECT_EQ(group_->levelDatas[0]->status, Status::Closed);
  }
}

// The casts hold because these cases run only on MainModeUnplayableTest. The last argument turns
// each row's name into the test's suffix, so names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainModeUnplayableTest,
    ::testing::Values(Unplayable{"NoContent",
                                 [](MainModeTest* test) { static_cast<MainModeUnplayableTest*>(test)->ClearContent(); },
                                 "Level Content Not Found"},
                      Unplayable{"NoProgressList",
                                 [](MainModeTest* test) { static_cast<MainModeUnplayableTest*>(test)->RemoveGroup(); },
                                 "there is no Main level to play"}),
    [](const ::testing::TestParamInfo<Unplayable>& testCase) { return std::string(testCase.param.name); });

TEST_F(MainModeTest, ThePrefabLinksEachScreenToItsCanvasAndNeedsAPlayScreen) {
  ASSERT_NE(mode_, nullptr);
  EXPECT_EQ(frame_.root->Name(), "MainGameMode");
  EXPECT_EQ(mode_->gameMode, Mode::Main);
  EXPECT_EQ(mode_->initialCanvas->ParentCanvas(), CanvasNode("InitialCanvas"));
  EXPECT_EQ(mode_->playCanvas->ParentCanvas(), CanvasNode("PlayCanvas"));
  EXPECT_EQ(mode_->successCanvas->ParentCanvas(), CanvasNode("SuccessCanvas"));
  EXPECT_EQ(mode_->failCanvas->ParentCanvas(), CanvasNode("FailCanvas"));
  EXPECT_NE(dynamic_cast<Fenra::GameMode::Main::InitialCanvas*>(mode_->initialCanvas.Get()), nullptr);
  EXPECT_EQ(Play()->GameModeManager(), mode_);
  EXPECT_EQ(ActiveScreens(), "");

  // Two ways to have no play screen: no callback at all, and a callback that returns null. Both
  // must give a frame without a controller.
  EXPECT_EQ(Fenra::GameMode::Main::BuildMainModeFrame(&host_->SceneRoot(), {}).controller, nullptr);
  EXPECT_EQ(Fenra::GameMode::Main::BuildMainModeFrame(&host_->SceneRoot(),
                                                      [](Engine::Node*) {
                                                        return static_cast<Fenra::GameMode::PlayCanvas*>(nullptr);
                                                      })
                .controller,
            nullptr);
  // The log was cleared after the fixture's own build, so these two errors belong to the two
  // refused builds.
  EXPECT_EQ(log_.CountErrors(), 2);
}

}  // namespace
