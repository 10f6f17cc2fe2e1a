#include "game/modes/main/main_mode_prefab.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/main/fail_canvas.h"
#include "game/modes/main/game_mode.h"
#include "game/modes/main/initial_canvas.h"
#include "game/modes/main/level_data_group.h"
#include "game/modes/play_canvas.h"
#include "game/modes/success_canvas.h"

namespace Fenra::GameMode::Main {
namespace {

using Engine::UI::RectTransform;

constexpr int kScreenSorting = 10;
constexpr int kResultSorting = 20;
constexpr Engine::Color kFailBackground{0.11f, 0.12f, 0.2f, 1};
constexpr Engine::Color kLabel{1, 1, 1, 1};

void LogError(std::string_view message) { Engine::Log::Operation(Engine::LogLevel::Error, "BuildMainMode", message); }

void Stretch(Engine::Node* node) { RectTransform::Of(node)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }

// An inactive full-screen canvas under the mode's node.
Engine::Node* AddCanvas(Engine::Node* mode, const char* name, int sortingOrder) {
  Engine::Node* node = mode->AddChild(name);
  Stretch(node);
  auto* canvas = node->AddComponent<Engine::UI::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  canvas->SetOverrideSorting(true);
  node->AddComponent<Engine::UI::GraphicRaycaster>();
  node->SetActive(false);
  return node;
}

// The node "Screen" covering the canvas.
Engine::Node* AddScreen(Engine::Node* canvas) {
  Engine::Node* screen = canvas->AddChild("Screen");
  Stretch(screen);
  return screen;
}

Fenra::GameMode::FailCanvas* AddFailScreen(Engine::Node* screen) {
  screen->AddComponent<Engine::UI::Image>()->SetColor(kFailBackground);
  auto* fail = screen->AddComponent<FailCanvas>();
  Engine::Node* label = screen->AddChild("DemoText");
  RectTransform::Of(label)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 200});
  auto* text = label->AddComponent<Engine::UI::Text>();
  text->SetFontSize(72);
  text->SetColor(kLabel);
  text->SetRaycastTarget(false);
  fail->demoText = text;
  return fail;
}

}  // namespace

GameMode* BuildMainMode(Engine::Node* parent, const PlayCanvasBuilder& buildPlayCanvas,
                        const SuccessCanvasBuilder& buildSuccessCanvas) {
  if (parent == nullptr) {
    LogError("the parent is missing");
    return nullptr;
  }
  if (!buildPlayCanvas) {
    LogError("no play screen builder was given");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild("MainGameMode");
  Stretch(root);
  auto* controller = root->AddComponent<GameMode>();
  controller->gameMode = ::Enums::GameMode::GameMode::Main;

  Engine::Node* initialCanvas = AddCanvas(root, "InitialCanvas", kScreenSorting);
  auto* initial = AddScreen(initialCanvas)->AddComponent<InitialCanvas>();
  initial->SetParentCanvas(initialCanvas);

  Engine::Node* playCanvas = AddCanvas(root, "PlayCanvas", kScreenSorting);
  Fenra::GameMode::PlayCanvas* play = buildPlayCanvas(AddScreen(playCanvas));

  Engine::Node* successCanvas = AddCanvas(root, "SuccessCanvas", kResultSorting);
  Engine::Node* successScreen = AddScreen(successCanvas);
  Fenra::GameMode::SuccessCanvas* success = buildSuccessCanvas
                                                ? buildSuccessCanvas(successScreen)
                                                : successScreen->AddComponent<Fenra::GameMode::SuccessCanvas>();

  if (play == nullptr || success == nullptr) {
    LogError(play == nullptr ? "the play screen builder gave no screen" : "the success screen builder gave no screen");
    Engine::Destroy(root);
    return nullptr;
  }
  play->SetParentCanvas(playCanvas);
  success->SetParentCanvas(successCanvas);

  Engine::Node* failCanvas = AddCanvas(root, "FailCanvas", kResultSorting);
  Fenra::GameMode::FailCanvas* fail = AddFailScreen(AddScreen(failCanvas));
  fail->SetParentCanvas(failCanvas);

  controller->initialCanvas = initial;
  controller->playCanvas = play;
  controller->successCanvas = success;
  controller->failCanvas = fail;
  return controller;
}

LevelDataGroup* AddMainLevelDataGroup(Engine::Node* databaseNode) {
  if (databaseNode == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "AddMainLevelDataGroup", "the data store's node is missing");
    return nullptr;
  }
  return databaseNode->AddChild("MainLevelDataGroup")->AddComponent<LevelDataGroup>();
}

}  // namespace Fenra::GameMode::Main
