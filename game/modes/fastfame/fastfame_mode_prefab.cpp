/*
 * Builds the FastFame mode's screens in code and hands their builders to the shared mode frame.
 * BuildFastFameMode supplies the play and success builders, BuildFastFameModeFrame adds the entry
 * screen, the controller and, when none is given, the default fail screen. Each screen builder
 * attaches its canvas component to the node it receives and wires the child nodes into the
 * canvas's fields. The entry screen also returns its main pieces in a parts struct, so its caller
 * can reach them without searching the node tree.
 */
#include "game/modes/fastfame/fastfame_mode_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/skeletal_graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/modes/fastfame/fail_canvas.h"
#include "game/modes/fastfame/game_mode.h"
#include "game/modes/fastfame/initial_canvas.h"
#include "game/modes/fastfame/level_bar.h"
#include "game/modes/fastfame/level_data_group.h"
#include "game/modes/fastfame/multiplier_module.h"
#include "game/modes/fastfame/play_canvas.h"
#include "game/modes/fastfame/play_prefab.h"
#include "game/modes/fastfame/step_sample.h"
#include "game/modes/fastfame/success_canvas.h"
#include "game/modes/demo_fail_canvas_prefab.h"
#include "game/modes/fail_canvas.h"
#include "game/modes/play_canvas.h"
#include "game/modes/success_canvas.h"
#include "game/modes/success_popularity_module.h"
#include "game/modes/success_popularity_module_prefab.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <string>
#include <utility>

namespace Fenra::GameMode::FastFame {
namespace {

namespace Kit = ::Fenra::Prefab;
using Engine::Node;

// The screen's own colours.
constexpr Engine::Color kBackdrop{0.36f, 0.12f, 0.32f, 1};
constexpr Engine::Color kBarTrack{0.2f, 0.08f, 0.2f, 1};

// The streak bar: markers stand at each quarter of the bar, from its left end.
constexpr int kMarkerCount = 5;
constexpr float kBarWidth = 800;
// Five markers leave four gaps, so the spacing is 800 / 4 = 200.
constexpr float kMarkerSpacing = kBarWidth / (kMarkerCount - 1);

// The skins of the banner artwork and the clip it loops.
constexpr const char* kBannerSkins[] = {"EN", "FR", "ES", "TR"};
constexpr const char* kBannerClip = "idle";

StepSample* BuildMarker(Node* bar, int index) {
  // Positions count from the bar's centre: index 0 stands at -400, index 2 at 0 and index 4 at
  // 400.
  const float x = -kBarWidth / 2 + kMarkerSpacing * static_cast<float>(index);
  Node* node = Kit::AddCenteredNode(bar, "Step" + std::to_string(index + 1), {x, 0}, {120, 120});
  auto* marker = node->AddComponent<StepSample>();
  marker->passiveObject = Kit::AddPlainImage(node, "Passive", {0, 0}, {110, 110}, Kit::kRingBack, Kit::kRoundedSprite);
  marker->completedElement =
      Kit::AddFadingImage(node, "Completed", {0, 0}, {110, 110}, Kit::kAccentOrange, Kit::kRoundedSprite);
  Node* current = Kit::AddPlainImage(node, "Current", {0, 0}, {130, 130}, Kit::kGold, Kit::kRoundedSprite);
  // Starts hidden, so a fresh bar marks no step as current.
  current->SetActive(false);
  marker->currentObject = current;
  Node* label = Kit::AddCenteredNode(node, "Index", {0, 0}, {110, 110});
  marker->indexText = Kit::AddPlainLabel(label, std::to_string(index + 1), 52, Kit::kTextOnDark);
  return marker;
}

// Builds the bar and, beside it, the multiplier. The markers are recorded twice in the same
// left-to-right order: in the bar's stepSamples for its own use and in parts for the caller.
LevelBar* BuildLevelBar(Node* screen, FastFameInitialCanvasParts& parts) {
  // The node is 140 wider than the track because the end markers overhang it: the last one's
  // 130-wide Current image reaches 400 + 65 = 465, inside the node's half width of 470.
  Node* node = Kit::AddCenteredNode(screen, "LevelBar", {0, -120}, {kBarWidth + 140, 160});
  auto* bar = node->AddComponent<LevelBar>();
  Node* track = Kit::AddPlainImage(node, "Slider", {0, 0}, {kBarWidth, 36}, kBarTrack, Kit::kRoundedSprite);
  auto* slider = track->AddComponent<Engine::UI::Slider>();
  slider->SetMinValue(0);
  // On this 0 to 1 range the markers stand at 0, 0.25, 0.5, 0.75 and 1 of the track.
  slider->SetMaxValue(1);
  bar->slider = slider;
  for (int i = 0; i < kMarkerCount; ++i) {
    StepSample* marker = BuildMarker(node, i);
    bar->stepSamples.emplace_back(marker);
    parts.markers.push_back(marker);
  }

  // A child of the screen, not of the bar's node: BuildFastFameInitialCanvas later looks it up on
  // the screen by this name.
  Node* multiplier = Kit::AddCenteredNode(screen, "Multiplier", {0, -330}, {320, 160});
  auto* module = multiplier->AddComponent<MultiplierModule>();
  Node* count = Kit::AddCenteredNode(multiplier, "CountText", {0, 0}, {320, 160});
  module->countText = Kit::AddPlainLabel(count, "x1", 110, Kit::kGold);
  // This pulse scales the number alone; the entry screen adds a separate one on the whole
  // multiplier node.
  module->multiplierTextScaleAnimation = Kit::AddPulseAnimation(count, 1.3f, 0.3f);
  bar->multiplierModule = module;
  return bar;
}

Engine::UI::SkeletalGraphic* BuildBanner(Node* screen) {
  Node* node = Kit::AddCenteredNode(screen, "Banner", {0, 400}, {900, 520});
  auto* banner = node->AddComponent<Engine::UI::SkeletalGraphic>();
  banner->SetSkinNames({std::begin(kBannerSkins), std::end(kBannerSkins)});
  // The starting skin is one of the names listed just above; a change to kBannerSkins has to keep
  // the two in step.
  banner->SetSkin("EN");
  banner->SetAnimation(0, kBannerClip, true);
  banner->SetFreeze(false);
  return banner;
}

// Gives the frame the base-class pointer it expects and drops the other parts, which only direct
// callers of the builder use.
Fenra::GameMode::InitialCanvas* AddInitialScreen(Engine::Node* screen) {
  return BuildFastFameInitialCanvas(screen).canvas;
}

Fenra::GameMode::FailCanvas* AddFailScreen(Engine::Node* screen) { return BuildFastFameFailCanvas(screen); }

}  // namespace

// Builds the entry screen. A missing screen node is logged and gives default-made parts, so a
// caller has to check the parts before using them. The canvas is added before its children because
// the button listeners need a reference to it.
FastFameInitialCanvasParts BuildFastFameInitialCanvas(Engine::Node* screen) {
  if (screen == nullptr) return Guard::Fail("BuildFastFameInitialCanvas", "the screen node is missing", FastFameInitialCanvasParts{});
  FastFameInitialCanvasParts parts;
  screen->AddComponent<Engine::UI::Image>()->SetColor(kBackdrop);
  auto* canvas = screen->AddComponent<InitialCanvas>();
  parts.canvas = canvas;
  // The listeners hold this weak reference, not the raw pointer, so a tap after the canvas is gone
  // does nothing.
  const Engine::WeakRef<InitialCanvas> self(canvas);

  Node* title = Kit::AddCenteredNode(screen, "Title", {0, 760}, {900, 140});
  Kit::AddLabel(title, "Fast Fame", 96, Kit::kTextOnDark);
  canvas->bannerSkeleton = BuildBanner(screen);
  Node* hint = Kit::AddCenteredNode(screen, "Hint", {0, 80}, {960, 120});
  Kit::AddLabel(hint, "Win in a row to raise your multiplier!", 46, Kit::kTextOnDark);

  // The call also fills parts.markers; only the bar itself comes back as the result.
  parts.levelBar = BuildLevelBar(screen, parts);
  canvas->levelBar = parts.levelBar;
  // Has to run after BuildLevelBar, which makes this node. If the name were changed there,
  // multiplierAnimation would stay unset without any log.
  if (Node* multiplier = screen->FindChild("Multiplier")) {
    canvas->multiplierAnimation = Kit::AddPulseAnimation(multiplier, 1.15f, 0.4f);
  }

  parts.playButton = Kit::AddCenteredNode(screen, "PlayButton", {0, -640}, {560, 200});
  auto* play = Kit::MakeCaptionedButton(parts.playButton, Kit::kAccentOrange, "Play", 80);
  play->AddClickListener([self] {
    if (InitialCanvas* entry = self.Get()) entry->OnClickPlay();
  });
  // The fade is put on the finished button node, and the canvas keeps the fading element, while
  // parts keeps the node itself.
  canvas->playButton = Kit::MakeFadingElement(parts.playButton, 0.25f, 0.8f);

  parts.backButton = Kit::AddImage(screen, "BackButton", {-470, 880}, {110, 100}, Kit::kBackButton, Kit::kRoundedSprite);
  Kit::AddLabelChild(parts.backButton, "Label", "<", 64, Kit::kTextOnDark);
  parts.backButton->AddComponent<Fenra::UI::Base::Button>()->AddClickListener([self] {
    if (InitialCanvas* entry = self.Get()) entry->OnClickBack();
  });
  return parts;
}

// Attaches the success canvas and its backdrop, then builds the popularity module inside a slot
// node of its own, so the module can be moved or resized as one block. A missing screen node is
// logged and gives null.
SuccessCanvas* BuildFastFameSuccessCanvas(Engine::Node* screen) {
  if (screen == nullptr) return Guard::Fail("BuildFastFameSuccessCanvas", "the screen node is missing", nullptr);
  auto* canvas = screen->AddComponent<SuccessCanvas>();
  Kit::AddCoverImage(screen, "Background", Kit::kUntinted, "sprites/backgrounds/level_end.png");
  Node* title = Kit::AddCenteredNode(screen, "Title", {0, 640}, {900, 140});
  Kit::AddLabel(title, "Fast Fame", 96, Kit::kTextOnDark);
  Node* slot = Kit::AddCenteredNode(screen, "PopularityModuleSlot", {0, 200}, {900, 420});
  canvas->popularityModule = Fenra::GameMode::BuildSuccessPopularityModule(slot);
  return canvas;
}

FailCanvas* BuildFastFameFailCanvas(Engine::Node* screen) {
  if (screen == nullptr) return Guard::Fail("BuildFastFameFailCanvas", "the screen node is missing", nullptr);
  auto* fail = screen->AddComponent<FailCanvas>();
  // FastFame's FailCanvas derives from DemoFailCanvas, so the shared placeholder layout can fill
  // it, demoText included.
  Fenra::GameMode::LayOutDemoFailCanvas(screen, fail);
  return fail;
}

// Describes the mode to the shared frame builder. The entry screen and the controller are fixed,
// while the other screens can be swapped by passing another builder. Only an empty fail builder is
// replaced by a default; play and success are passed on as given.
Fenra::GameMode::ModeFrame BuildFastFameModeFrame(Engine::Node* parent, ScreenBuilder<Fenra::GameMode::PlayCanvas> play,
                                                  ScreenBuilder<Fenra::GameMode::SuccessCanvas> success,
                                                  ScreenBuilder<Fenra::GameMode::FailCanvas> fail) {
  Fenra::GameMode::ModeDefinition definition;
  definition.nodeName = "FastFameGameMode";
  definition.gameMode = ::Enums::GameMode::GameMode::FastFame;
  definition.controller = Fenra::GameMode::ControllerOf<GameMode>();
  definition.initial = AddInitialScreen;
  definition.play = std::move(play);
  definition.success = std::move(success);
  // The test runs before the move, so fail is still intact when it is checked. The default is
  // wrapped in a ScreenBuilder to give both branches the same type.
  definition.fail = fail ? std::move(fail) : ScreenBuilder<Fenra::GameMode::FailCanvas>(AddFailScreen);
  return Fenra::GameMode::BuildModeFrame(parent, definition);
}

// The usual set-up of the mode: the lambdas turn each concrete screen into its base type, and the
// fail builder is left to its default.
Fenra::GameMode::ModeFrame BuildFastFameMode(Engine::Node* modesNode) {
  return BuildFastFameModeFrame(
      modesNode,
      [](Engine::Node* screen) -> Fenra::GameMode::PlayCanvas* { return BuildFastFamePlayCanvas(screen); },
      [](Engine::Node* screen) -> Fenra::GameMode::SuccessCanvas* { return BuildFastFameSuccessCanvas(screen); });
}

// The group hangs under the data store's node, not the mode's, so it does not depend on the mode's
// screens being built. A missing node is logged and gives null.
LevelDataGroup* AddFastFameLevelDataGroup(Engine::Node* databaseNode) {
  if (databaseNode == nullptr) return Guard::Fail("AddFastFameLevelDataGroup", "the data store's node is missing", nullptr);
  return databaseNode->AddChild("FastFameLevelDataGroup")->AddComponent<LevelDataGroup>();
}

}  // namespace Fenra::GameMode::FastFame
