/*
 * Builds the complete Main mode next to the tutorial overlay on one canvas and checks the points
 * where the two meet. The fixture constructor creates the whole node tree, so the tests start from
 * built screens and look at node paths, links and sorting. One test follows the end banner from
 * hidden to shown through the play screen's callback. The other follows a tutorial step as it
 * lifts a marked part over the overlay and lets it down again.
 */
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

#include <string>
#include <string_view>
#include <vector>

namespace {

using Fenra::GameMode::Main::MainModeParts;
using Fenra::GameMode::Main::MainPlayCanvasParts;

// The whole Main mode under a modes' node, beside the tutorial overlay.
class MainModePrefabTest : public UITestSupport::UIFixture {
 protected:
  MainModePrefabTest() {
    // Swapped before the two builds, so whatever they read through the current store comes from
    // this fixture's own store. The old pointer is kept for the destructor.
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    modes_ = AddFull(canvas_, "GameModes");
    main_ = Fenra::GameMode::Main::BuildMainMode(modes_);
    tutorial_ = Fenra::BuildTutorialManager(canvas_);
  }
  // The destructor body runs before the members are destroyed, so the current store no longer
  // points at store_ when store_ goes away.
  ~MainModePrefabTest() override { Engine::PrefsStore::SetCurrent(previousStore_); }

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
  // Indexes start at zero, so with four children the banner must be at 3. Adding another child to
  // the play screen after the banner breaks this.
  EXPECT_EQ(bannerNode->SiblingIndex(), static_cast<int>(playScreen->ChildCount()) - 1);
  EXPECT_FALSE(bannerNode->ActiveSelf());
  // Asserted, not just expected, because the next line calls it.
  ASSERT_TRUE(main_.play.canvas->showEndAnimation);
  Engine::Task<void> end = main_.play.canvas->showEndAnimation(0);
  // No frame has run since the call, so the banner must be switched on before the task first
  // waits.
  EXPECT_TRUE(bannerNode->ActiveSelf());
  EXPECT_TRUE(RunUntilDone(end, 10));
}

TEST_F(MainModePrefabTest, TheCardsWordsAndBoostersAreMarkedForTheStepsThatRaiseThem) {
  namespace Parts = Fenra::TutorialPartIds;
  struct Marked {
    Engine::Node* part;
    std::string_view name;
  };
  const Marked marked[] = {{main_.play.answerSamples, Parts::AnswerSamples},
                           {main_.play.wordButtons, Parts::WordButtons},
                           {main_.play.hintsGroup, Parts::HintsGroup}};
  // Read from the built overlay, so the comparison below follows a change of its order.
  const int overlay = tutorial_->GetNode()->GetComponent<Engine::UI::Canvas>()->SortingOrder();
  for (const Marked& expected : marked) {
    SCOPED_TRACE(std::string(expected.name));
    ASSERT_NE(expected.part, nullptr);
    auto* canvas = expected.part->GetComponent<Engine::UI::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->SortingOrder(), overlay);
    EXPECT_FALSE(canvas->OverrideSorting()) << "raised only while a step shows";
    EXPECT_NE(expected.part->GetComponent<Engine::UI::GraphicRaycaster>(), nullptr);
    // Steps name their parts by text, so the lookup by that name has to lead to the very canvas
    // whose sorting the step will switch.
    const Fenra::TutorialPart* named = Fenra::TutorialPart::Find(expected.name);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->canvas.Get(), canvas);
  }
  EXPECT_EQ(log_.CountErrors(), 0);

  // A word step lifts the word buttons over the overlay and leaves the cards under it.
  Fenra::TutorialStep& step = tutorial_->tutorialSteps.emplace_back();
  step.id = "level_step_3";
  step.raises = {std::string(Parts::WordButtons)};
  Engine::Node* objects = AddFull(canvas_, "StepObjects");
  objects->SetActive(false);
  step.objects = objects;
  Engine::Task<void> shown = tutorial_->ShowTutorial("level_step_3", false);
  // The show completes inside the call, so the sorting flags can be checked without running a
  // frame. The hide below is given time to finish.
  EXPECT_TRUE(shown.IsCompleted());
  EXPECT_TRUE(main_.play.wordButtons->GetComponent<Engine::UI::Canvas>()->OverrideSorting());
  EXPECT_FALSE(main_.play.answerSamples->GetComponent<Engine::UI::Canvas>()->OverrideSorting());
  Engine::Task<void> hidden = tutorial_->HideTutorial("level_step_3");
  EXPECT_TRUE(RunUntilDone(hidden, 10));
  EXPECT_FALSE(main_.play.wordButtons->GetComponent<Engine::UI::Canvas>()->OverrideSorting());
}

}  // namespace
