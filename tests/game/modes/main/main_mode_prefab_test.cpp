#include "game/modes/main/main_mode_prefab.h"

#include "engine/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/modes/main/game_mode.h"
#include "game/modes/main/play_canvas.h"
#include "game/modes/main/success_animation.h"
#include "game/modes/main/success_canvas.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_manager_prefab.h"
#include "game/tutorial/tutorial_step.h"
#include "game/tutorial/tutorial_part.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Fenra::GameMode::Main::MainModeParts;
using Fenra::GameMode::Main::MainPlayCanvasParts;

// The whole Main mode under a modes' node, beside the tutorial overlay.
class MainModePrefabTest : public UITestSupport::UIFixture {
 protected:
  MainModePrefabTest() {
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    modes_ = AddFull(canvas_, "GameModes");
    main_ = Fenra::GameMode::Main::BuildMainMode(modes_);
    tutorial_ = Fenra::BuildTutorialManager(canvas_);
  }
  ~MainModePrefabTest() override { Engine::PrefsStore::SetCurrent(previousStore_); }

  int StepsWithId(const std::string& id) const {
    return static_cast<int>(std::count_if(tutorial_->tutorialSteps.begin(), tutorial_->tutorialSteps.end(),
                                          [&id](const Fenra::TutorialStep& step) { return step.id == id; }));
  }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  Engine::Node* modes_ = nullptr;
  MainModeParts main_;
  Fenra::TutorialManager* tutorial_ = nullptr;
};

TEST_F(MainModePrefabTest, TheModeHoldsTheMainScreensAndThePlayScreenPlaysItsEndBanner) {
  ASSERT_NE(dynamic_cast<Fenra::GameMode::Main::GameMode*>(main_.frame.controller), nullptr);
  EXPECT_EQ(main_.frame.root->Path(), "Canvas/GameModes/MainGameMode");
  EXPECT_NE(dynamic_cast<Fenra::GameMode::Main::SuccessCanvas*>(main_.frame.success), nullptr);
  ASSERT_NE(main_.play.canvas, nullptr);
  EXPECT_EQ(main_.play.canvas, main_.frame.play);
  // The parts other builders reach, where the scripts tap them.
  const std::string screen = "Canvas/GameModes/MainGameMode/PlayCanvas/Screen/";
  EXPECT_EQ(main_.play.answerSamples->Path(), screen + "AnswerSamples");
  EXPECT_EQ(main_.play.wordButtons->Path(), screen + "WordButtons");
  EXPECT_EQ(main_.play.hintsGroup->Path(), screen + "HintsGroup");

  // The banner sits on top of the play screen, hidden, and the level end shows it.
  ASSERT_NE(main_.endBanner, nullptr);
  Engine::Node* bannerNode = main_.endBanner->GetNode();
  Engine::Node* playScreen = main_.play.canvas->GetNode();
  EXPECT_EQ(bannerNode->Parent(), playScreen);
  EXPECT_EQ(bannerNode->SiblingIndex(), static_cast<int>(playScreen->ChildCount()) - 1);
  EXPECT_FALSE(bannerNode->ActiveSelf());
  ASSERT_TRUE(main_.play.canvas->showEndAnimation);
  Engine::Task<void> end = main_.play.canvas->showEndAnimation(0);
  EXPECT_TRUE(bannerNode->ActiveSelf());
  EXPECT_TRUE(RunUntilDone(end, 10));
}

TEST_F(MainModePrefabTest, TutorialStepsRaiseThePartsTheySpeakOfAboveTheOverlay) {
  // A step the overlay already has keeps what it has and is not added twice.
  Fenra::TutorialStep& known = tutorial_->tutorialSteps.emplace_back();
  known.id = "level_step_3";
  known.canCloseWithBlackArea = true;
  Engine::Node* knownObjects = AddFull(canvas_, "KnownStepObjects");
  knownObjects->SetActive(false);
  known.objects = knownObjects;
  Fenra::GameMode::Main::BindMainTutorial(main_.play, tutorial_);

  struct Binding {
    Engine::Node* part;
    std::vector<std::string> steps;
  };
  const Binding bindings[] = {
      {main_.play.answerSamples, {"level_step_2", "level_step_4", "level_step_7"}},
      {main_.play.wordButtons, {"level_step_3", "level_step_6", "level_step_8"}},
      {main_.play.hintsGroup,
       {"hint_remove_step_1", "hint_double_step_1", "hint_extra_step_1", "hint_fifty_fifty_step_1"}},
  };
  const int overlay = tutorial_->GetNode()->GetComponent<Engine::UI::Canvas>()->SortingOrder();
  for (const Binding& binding : bindings) {
    SCOPED_TRACE(binding.part->Name());
    auto* canvas = binding.part->GetComponent<Engine::UI::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->SortingOrder(), overlay);
    EXPECT_FALSE(canvas->OverrideSorting()) << "raised only while a step shows";
    EXPECT_NE(binding.part->GetComponent<Engine::UI::GraphicRaycaster>(), nullptr);
    const Fenra::TutorialPart* named = Fenra::TutorialPart::Find(binding.part->Name());
    ASSERT_NE(named, nullptr) << "found by the name the step table uses";
    EXPECT_EQ(named->canvas.Get(), canvas);
    for (const std::string& id : binding.steps) {
      SCOPED_TRACE(id);
      EXPECT_EQ(StepsWithId(id), 1);
      Fenra::TutorialStep* step = tutorial_->FindStep(id);
      ASSERT_NE(step, nullptr);
      ASSERT_EQ(step->canvas.size(), 1u);
      EXPECT_EQ(step->canvas[0].Get(), canvas);
    }
  }
  EXPECT_TRUE(tutorial_->FindStep("level_step_3")->canCloseWithBlackArea);
  EXPECT_EQ(log_.CountErrors(), 0);

  // A word step lifts the word buttons over the overlay and leaves the cards under it.
  Engine::Task<void> shown = tutorial_->ShowTutorial("level_step_3", false);
  EXPECT_TRUE(shown.IsCompleted());
  EXPECT_TRUE(main_.play.wordButtons->GetComponent<Engine::UI::Canvas>()->OverrideSorting());
  EXPECT_FALSE(main_.play.answerSamples->GetComponent<Engine::UI::Canvas>()->OverrideSorting());
}

TEST_F(MainModePrefabTest, MissingPartsAndAMissingTutorialAreLoggedAndTheRestIsBound) {
  MainPlayCanvasParts partial;
  partial.hintsGroup = main_.play.hintsGroup;
  Fenra::GameMode::Main::BindMainTutorial(partial, tutorial_);
  EXPECT_TRUE(log_.Contains("the play screen has no AnswerSamples", Engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("the play screen has no WordButtons", Engine::LogLevel::Error));
  EXPECT_EQ(tutorial_->FindStep("level_step_2"), nullptr);
  ASSERT_NE(tutorial_->FindStep("hint_remove_step_1"), nullptr);
  EXPECT_EQ(tutorial_->FindStep("hint_remove_step_1")->canvas.size(), 1u);

  log_.Clear();
  Fenra::GameMode::Main::BindMainTutorial(main_.play, nullptr);
  EXPECT_TRUE(log_.Contains("there is no tutorial", Engine::LogLevel::Error));
  EXPECT_EQ(main_.play.answerSamples->GetComponent<Engine::UI::Canvas>(), nullptr);
}

}  // namespace
