/*
 * Builds a mode's node tree from a definition and checks both the finished frame and the refusals.
 * WheelMode() supplies a valid definition with a controller, a play and a fail screen, and
 * BuildModeFrame() turns it into a root with four canvases, each holding a screen. The
 * parameterized test damages one field of that same definition per case and expects an empty
 * frame, no leftover nodes and a logged reason. The captured log serves both sides: a good build
 * must leave it without errors.
 */
#include "game/modes/mode_prefab.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/modes/fail_canvas.h"
#include "game/modes/game_mode.h"
#include "game/modes/initial_canvas.h"
#include "game/modes/play_canvas.h"
#include "game/modes/success_canvas.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

using Fenra::GameMode::ModeDefinition;
using Fenra::GameMode::ModeFrame;
using Mode = Enums::GameMode::GameMode;

// These empty subclasses exist for their types: a dynamic_cast to one of them succeeds only if the
// mode's own factory or builder made the object.
class WheelController final : public Fenra::GameMode::GameMode {};
class WheelPlayCanvas final : public Fenra::GameMode::PlayCanvas {};
class WheelFailCanvas final : public Fenra::GameMode::FailCanvas {};

// A mode that brings its own controller, play and fail screens, and leaves the entry and result
// screens to the frame.
ModeDefinition WheelMode() {
  ModeDefinition definition;
  definition.nodeName = "WheelGameMode";
  definition.gameMode = Mode::FastFame;
  definition.controller = Fenra::GameMode::ControllerOf<WheelController>();
  definition.play = [](Engine::Node* screen) -> Fenra::GameMode::PlayCanvas* {
    // The extra child is a trace of this builder: the test later looks for it under the play
    // screen's node, which shows that the builder received the node that ended up in the frame.
    screen->AddChild("Wheel");
    return screen->AddComponent<WheelPlayCanvas>();
  };
  definition.fail = [](Engine::Node* screen) -> Fenra::GameMode::FailCanvas* {
    return screen->AddComponent<WheelFailCanvas>();
  };
  return definition;
}

class ModePrefabTest : public UITestSupport::UIFixture {
 protected:
  // Every call adds another GameModes node, so a test that needs the parent again must keep the
  // pointer.
  Engine::Node* Modes() { return AddFull(canvas_, "GameModes"); }

  TestSupport::CaptureLog log_;
};

TEST_F(ModePrefabTest, FourInactiveCanvasesInOrderEachWithItsScreenAndSorting) {
  const ModeFrame frame = Fenra::GameMode::BuildModeFrame(Modes(), WheelMode());
  // A fatal check, because the lines below dereference the controller and the root.
  ASSERT_NE(frame.controller, nullptr);
  EXPECT_EQ(frame.root->Path(), "Canvas/GameModes/WheelGameMode");
  EXPECT_NE(dynamic_cast<WheelController*>(frame.controller), nullptr);
  EXPECT_EQ(frame.controller->GetNode(), frame.root);
  EXPECT_EQ(frame.controller->gameMode, Mode::FastFame);

  struct Expected {
    const char* name;
    Engine::Node* canvas;
    Fenra::GameMode::GameModeCanvas* screen;
    int sortingOrder;
  };
  // Row order is the expected child order, as row i is compared with Child(i). The entry and play
  // canvases share one sorting order, the two result canvases the other.
  const Expected expected[] = {
      {"InitialCanvas", frame.initialCanvas, frame.initial, Fenra::GameMode::kScreenSortingOrder},
      {"PlayCanvas", frame.playCanvas, frame.play, Fenra::GameMode::kScreenSortingOrder},
      {"SuccessCanvas", frame.successCanvas, frame.success, Fenra::GameMode::kResultSortingOrder},
      {"FailCanvas", frame.failCanvas, frame.fail, Fenra::GameMode::kResultSortingOrder},
  };
  // The count is settled first so that Child(i) stays in range in the loop.
  ASSERT_EQ(frame.root->ChildCount(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.name);
    ASSERT_NE(e.canvas, nullptr);
    ASSERT_NE(e.screen, nullptr);
    EXPECT_EQ(frame.root->Child(i), e.canvas);
    EXPECT_EQ(e.canvas->Name(), e.name);
    EXPECT_FALSE(e.canvas->ActiveSelf());
    const auto* canvas = e.canvas->GetComponent<Engine::UI::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), e.sortingOrder);
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_NE(e.canvas->GetComponent<Engine::UI::GraphicRaycaster>(), nullptr);
    // For the play row this gives Canvas/GameModes/WheelGameMode/PlayCanvas/Screen: the screen
    // component sits on a child of the canvas node, not on the canvas itself.
    EXPECT_EQ(e.screen->GetNode()->Path(), frame.root->Path() + "/" + e.name + "/Screen");
    EXPECT_EQ(e.screen->ParentCanvas(), e.canvas);
    EXPECT_EQ(e.screen->GameModeManager(), frame.controller);
    EXPECT_FALSE(e.screen->IsActive());
  }
  // The mode's own screens and what they built, the plain base screens for the others.
  EXPECT_NE(dynamic_cast<WheelPlayCanvas*>(frame.play), nullptr);
  EXPECT_NE(frame.play->GetNode()->FindChild("Wheel"), nullptr);
  EXPECT_NE(dynamic_cast<WheelFailCanvas*>(frame.fail), nullptr);
  // typeid compares the exact dynamic type, whereas a dynamic_cast would also accept a class
  // derived from the base screen.
  EXPECT_EQ(typeid(*frame.initial), typeid(Fenra::GameMode::InitialCanvas));
  EXPECT_EQ(typeid(*frame.success), typeid(Fenra::GameMode::SuccessCanvas));
  // The controller must refer to the very same screens that the frame hands back.
  EXPECT_EQ(frame.controller->initialCanvas.Get(), frame.initial);
  EXPECT_EQ(frame.controller->playCanvas.Get(), frame.play);
  EXPECT_EQ(frame.controller->successCanvas.Get(), frame.success);
  EXPECT_EQ(frame.controller->failCanvas.Get(), frame.fail);
  // Each canvas covers the modes' node.
  const Engine::Rect modes = Engine::UI::RectTransform::Of(frame.root->Parent())->WorldRect();
  for (const Expected& e : expected) {
    const Engine::Rect rect = Engine::UI::RectTransform::Of(e.screen->GetNode())->WorldRect();
    EXPECT_EQ(rect.width, modes.width);
    EXPECT_EQ(rect.height, modes.height);
  }
  EXPECT_EQ(log_.CountErrors(), 0);
}

// A definition the frame cannot build from: nothing is left in the scene, and why is logged.
struct Broken {
  const char* name;
  // A plain function pointer is enough, since the lambdas in the cases capture nothing.
  void (*breakIt)(ModeDefinition& definition);
  const char* logged;
};

// Takes the scene, the log and Modes() from the ordinary fixture and adds only the parameter.
class ModePrefabBrokenTest : public ModePrefabTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(ModePrefabBrokenTest, BuildsNothingAndLogsWhy) {
  const Broken& c = GetParam();
  ModeDefinition definition = WheelMode();
  c.breakIt(definition);
  Engine::Node* modes = Modes();
  const ModeFrame frame = Fenra::GameMode::BuildModeFrame(modes, definition);
  // A frame passes before the children are counted, so a removal that waits for the next frame has
  // taken effect.
  host_.Frame();
  EXPECT_EQ(frame.root, nullptr);
  EXPECT_EQ(frame.controller, nullptr);
  EXPECT_EQ(frame.play, nullptr);
  EXPECT_EQ(modes->ChildCount(), 0u);
  EXPECT_TRUE(log_.Contains(c.logged, Engine::LogLevel::Error)) << c.logged;
}

// The first two cases leave a required entry empty, while the others supply one that returns null,
// and the two kinds are logged differently. The last lambda names each test after its case, so
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModePrefabBrokenTest,
    ::testing::Values(
        Broken{"NoController", [](ModeDefinition& d) { d.controller = {}; }, "WheelGameMode: no controller factory"},
        Broken{"NoPlayBuilder", [](ModeDefinition& d) { d.play = {}; }, "WheelGameMode: no play screen builder"},
        Broken{"ControllerFactoryGivesNone",
               [](ModeDefinition& d) { d.controller = [](Engine::Node*) -> Fenra::GameMode::GameMode* { return nullptr; }; },
               "the controller factory gave no controller"},
        Broken{"PlayBuilderGivesNone",
               [](ModeDefinition& d) { d.play = [](Engine::Node*) -> Fenra::GameMode::PlayCanvas* { return nullptr; }; },
               "the play screen builder gave no screen"},
        Broken{"SuccessBuilderGivesNone",
               [](ModeDefinition& d) {
                 // WheelMode() leaves this builder unset, which yields the plain success screen. A
                 // builder that is set but returns null gets no such fallback and fails the whole
                 // build.
                 d.success = [](Engine::Node*) -> Fenra::GameMode::SuccessCanvas* { return nullptr; };
               },
               "the success screen builder gave no screen"}),
    [](const ::testing::TestParamInfo<Broken>& testCase) { return std::string(testCase.param.name); });

TEST_F(ModePrefabTest, WithoutAParentNothingIsBuilt) {
  // The definition is valid here, so the missing parent is the only reason to refuse.
  const ModeFrame frame = Fenra::GameMode::BuildModeFrame(nullptr, WheelMode());
  EXPECT_EQ(frame.controller, nullptr);
  EXPECT_TRUE(log_.Contains("BuildModeFrame() --> the parent is missing", Engine::LogLevel::Error));
}

}  // namespace
