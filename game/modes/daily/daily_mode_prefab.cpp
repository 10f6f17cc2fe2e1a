/*
 * Describes the daily mode to the generic frame builder and lets that put it together: one
 * function per screen adds the backdrop, the screen component and its buttons. Each screen
 * function returns the base type the frame works with; the play and fail ones also hand out the
 * daily type through a reference, which ends up in DailyModeParts. The buttons call base class
 * methods on their screen, apart from the one that finishes the day. The progress list is made
 * separately, on the data store's node.
 */
#include "game/modes/daily/daily_mode_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/modes/daily/fail_canvas.h"
#include "game/modes/daily/game_mode.h"
#include "game/modes/daily/initial_canvas.h"
#include "game/modes/daily/level_data_group.h"
#include "game/modes/daily/play_canvas.h"
#include "game/modes/daily/success_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/util/guard.h"

#include <functional>
#include <string>
#include <utility>

namespace Fenra::GameMode::DailyChallenge {
namespace {

constexpr const char* kBackground = "sprites/backgrounds/play.png";

// A captioned button on a new child of the screen, calling the action on the screen while it exists.
template <class Screen>
void AddScreenButton(Engine::Node* screen, Screen* target, std::string name, Engine::Vector2 offset,
                     Engine::Vector2 size, Engine::Color face, std::string caption, void (Screen::*action)()) {
  Engine::Node* node = Prefab::AddCenteredNode(screen, std::move(name), offset, size);
  auto* button = Prefab::MakeCaptionedButton(node, face, std::move(caption), 56);
  const Engine::WeakRef<Screen> self(target);
  button->AddClickListener([self, action] {
    if (Screen* shown = self.Get()) (shown->*action)();
  });
}

void AddBackdrop(Engine::Node* screen) {
  screen->AddComponent<Engine::UI::Image>(kBackground)->SetColor(Prefab::kUntinted);
}

Fenra::GameMode::InitialCanvas* BuildInitialScreen(Engine::Node* screen) {
  AddBackdrop(screen);
  auto* initial = screen->AddComponent<InitialCanvas>();
  // The template argument is written out because the component is the daily type while the method
  // belongs to the base; deducing Screen from both would conflict.
  AddScreenButton<Fenra::GameMode::InitialCanvas>(screen, initial, "BackButton", {-420, 840}, {160, 120},
                                                  Prefab::kBackButton, "<", &Fenra::GameMode::InitialCanvas::OnClickBack);
  return initial;
}

Fenra::GameMode::PlayCanvas* BuildPlayScreen(Engine::Node* screen, PlayCanvas*& made) {
  AddBackdrop(screen);
  made = screen->AddComponent<PlayCanvas>();
  AddScreenButton<Fenra::GameMode::PlayCanvas>(screen, made, "BackButton", {-420, 840}, {160, 120}, Prefab::kBackButton,
                                               "<", &Fenra::GameMode::PlayCanvas::OnClickBack);
  AddScreenButton<PlayCanvas>(screen, made, "CompleteButton", {0, -600}, {600, 160}, Prefab::kRewardedButton,
                              "COMPLETE", &PlayCanvas::FakeSuccess);
  return made;
}

// One of the placeholder result screens' three stacked buttons.
template <class Screen>
struct StackedButton {
  const char* name;
  Engine::Color face;
  const char* caption;
  // A method of the base screen, so the table does not depend on the daily class that is built.
  void (Screen::*action)();
};

// A placeholder result screen on the node: a dark backdrop, the screen component and its three
// buttons stacked in the lower half, top to bottom.
template <class Base, class Screen>
Screen* BuildResultScreen(Engine::Node* screen, const StackedButton<Base> (&buttons)[3]) {
  screen->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kScreenDark);
  auto* made = screen->AddComponent<Screen>();
  // The centres are at -200, -400 and -600; with a height of 160 the buttons stand 40 apart and
  // the last one ends at -680.
  float y = -200;
  for (const StackedButton<Base>& button : buttons) {
    // Naming Base converts the new component to its base type, which the type of the action
    // requires.
    AddScreenButton<Base>(screen, made, button.name, {0, y}, {600, 160}, button.face, button.caption, button.action);
    y -= 200;
  }
  return made;
}

Fenra::GameMode::SuccessCanvas* BuildSuccessScreen(Engine::Node* screen) {
  using Base = Fenra::GameMode::SuccessCanvas;
  auto* success = BuildResultScreen<Base, SuccessCanvas>(
      screen, {{"NextButton", Prefab::kPrimaryButton, ">", &Base::OnClickNext},
               {"SubmitButton", Prefab::kRewardedButton, "OK", &Base::OnClickSubmit},
               {"MainMenuButton", Prefab::kSecondaryButton, "Close", &Base::OnClickMainMenu}});
  Prefab::AddLabel(Prefab::AddCenteredNode(screen, "Title", {0, 400}, {900, 160}), "Level Complete", 84,
                   Prefab::kTextOnDark);
  return success;
}

Fenra::GameMode::FailCanvas* BuildFailScreen(Engine::Node* screen, FailCanvas*& made) {
  using Base = Fenra::GameMode::FailCanvas;
  made = BuildResultScreen<Base, FailCanvas>(
      screen, {{"RestartButton", Prefab::kPrimaryButton, "Play", &Base::OnClickRestart},
               {"OkButton", Prefab::kRewardedButton, "OK", &Base::OnClickOk},
               {"MainMenuButton", Prefab::kSecondaryButton, "Close", &Base::OnClickMainMenu}});
  Engine::Node* label = Prefab::AddCenteredNode(screen, "DemoText", {0, 200}, {1000, 200});
  // Left empty here: the fail canvas fills it after each show with the text from its DemoText
  // override.
  made->demoText = Prefab::AddPlainLabel(label, "", 64, Prefab::kTextOnDark);
  return made;
}

}  // namespace

DailyModeParts BuildDailyMode(Engine::Node* modesNode) {
  if (modesNode == nullptr) return Fenra::Guard::Fail("BuildDailyMode", "the modes' node is missing", DailyModeParts{});
  DailyModeParts parts;
  Fenra::GameMode::ModeDefinition definition;
  definition.nodeName = "DailyChallengeGameMode";
  definition.gameMode = ::Enums::GameMode::GameMode::DailyChallenge;
  // Inside this namespace GameMode is the daily controller class, which is why the enum and the
  // base types are written with their full names.
  definition.controller = Fenra::GameMode::ControllerOf<GameMode>();
  definition.initial = BuildInitialScreen;
  // This builder and the fail one write into the local parts by reference, so BuildModeFrame has
  // to run them before it returns; a copy kept for later would refer to a variable that is gone.
  definition.play = [&parts](Engine::Node* screen) { return BuildPlayScreen(screen, parts.play); };
  definition.success = BuildSuccessScreen;
  definition.fail = [&parts](Engine::Node* screen) { return BuildFailScreen(screen, parts.fail); };
  parts.frame = Fenra::GameMode::BuildModeFrame(modesNode, definition);
  // Without a controller the whole result is dropped, so a caller never gets screen pointers
  // beside a missing controller.
  if (parts.frame.controller == nullptr) return DailyModeParts{};
  return parts;
}

LevelDataGroup* AddDailyLevelDataGroup(Engine::Node* databaseNode) {
  if (databaseNode == nullptr) {
    return Fenra::Guard::Fail("AddDailyLevelDataGroup", "the data store's node is missing", nullptr);
  }
  // Each call adds another child with its own list, so call it once per data store. The
  // component's constructor sets the mode and the group.
  return databaseNode->AddChild("DailyChallengeLevelDataGroup")->AddComponent<LevelDataGroup>();
}

}  // namespace Fenra::GameMode::DailyChallenge
