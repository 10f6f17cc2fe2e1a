/*
 * Builds the wheel mode: the entry screen with its turning wheel, the frame joining it to the
 * play, result and fail screens, and the category progress lists. BuildWheelMode passes the
 * question screen builders to BuildWheelModeFrame, which fills a mode definition and leaves the
 * assembly to the generic frame. The entry screen is made from the wheel table, one slice per row.
 * A slice's place on the wheel and the angle stored for it come from the same number, which keeps
 * the picture in step with the result of a spin.
 */
#include "game/modes/wheel/wheel_mode_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/fail_canvas.h"
#include "game/modes/play_canvas.h"
#include "game/modes/success_canvas.h"
#include "game/modes/wheel/game_mode.h"
#include "game/modes/wheel/initial_canvas.h"
#include "game/modes/wheel/level_data_group.h"
#include "game/modes/wheel/light_animation.h"
#include "game/modes/wheel/fail_canvas.h"
#include "game/modes/wheel/play_canvas.h"
#include "game/modes/wheel/question_prefab.h"
#include "game/modes/wheel/success_canvas.h"
#include "game/modes/wheel/wheel_module.h"
#include "game/modes/wheel/wheel_table.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

namespace Kit = Fenra::Prefab;
using Engine::Node;

constexpr Engine::Color kWheelBackground{0.23f, 0.13f, 0.38f, 1};
constexpr Engine::Color kWheelRim{0.36f, 0.2f, 0.55f, 1};
constexpr Engine::Color kWheelFace{0.96f, 0.93f, 0.99f, 1};
constexpr Engine::Color kShine{1, 1, 1, 0.35f};
// The category slices' marks, in WheelResult order (the paying slices show their item's icon).
constexpr Engine::Color kSliceColors[] = {
    {1, 0.82f, 0.2f, 1},    {0.82f, 0.45f, 0.25f, 1}, {1, 0.82f, 0.2f, 1},  {0.25f, 0.7f, 0.35f, 1},
    {0.86f, 0.29f, 0.45f, 1}, {0.25f, 0.55f, 0.9f, 1}, {0.98f, 0.56f, 0.2f, 1}, {0.2f, 0.7f, 0.72f, 1},
};

constexpr Engine::Vector2 kWheelOffset{0, 40};
// The side of the rim. The turning face is 780 wide, which leaves a ring of 60 pixels around it
// for the bulbs.
constexpr float kWheelSize = 900;
// Keeps a slice's content on the face: the icon's outer edge is at 290 + 35 + 55 = 380, inside the
// face's 390, and the label's inner edge at 290 - 60 - 30 = 200, clear of the hub's 70.
constexpr float kSliceRadius = 290;
// Bulbs 44 wide reach from 408 to 452, so they stay outside the turning face.
constexpr float kLightRadius = 430;

// The point at the angle, clockwise from the top, on a circle of the radius: a slice placed there
// stands under the pin when the wheel's z rotation equals the angle.
Engine::Vector2 OnCircle(float degrees, float radius) {
  // Sine gives x and cosine gives y, so 0 degrees is the top and angles grow clockwise: at radius
  // 290, 0 gives (0, 290) and 90 gives (290, 0).
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  return {radius * std::sin(radians), radius * std::cos(radians)};
}

std::string IconSprite(WheelResult type) {
  switch (type) {
    case WheelResult::Ticket:
      return "Items/Ticket_Small";
    case WheelResult::Coin:
      return "Items/Coin_Small";
    case WheelResult::Popularity:
      return "Items/PopularityPoint_Small";
    default:
      // The categories get the plain rounded shape, which BuildSlice tints with their colour.
      return Kit::kRoundedSprite;
  }
}

// Copies type, count, angle and weights out of the row, so these do not depend on the table once
// the slice is built.
WheelElement BuildSlice(Node* group, const WheelSliceRow& row) {
  WheelElement element;
  element.type = row.type;
  element.count = row.count;
  element.angle = row.angle;
  element.rates = row.rates;
  Node* slice = Kit::AddCenteredNode(group, "Slice" + std::string(WheelResultName(row.type)),
                                     OnCircle(row.angle, kSliceRadius), {220, 220});
  // Turned back by its own angle, so the slice stands upright under the pin: with the wheel at 90
  // degrees, a slice at 90 has 90 - 90 = 0 left.
  Engine::UI::RectTransform::Of(slice)->SetLocalEulerAngles({0, 0, -row.angle});
  // The colour table is indexed by the enum's value, so a change to the order of WheelResult must
  // be made there too. Only category slices read it.
  const auto colorIndex = static_cast<std::size_t>(row.type);
  Kit::AddPlainImage(slice, "Icon", {0, 35}, {110, 110},
                     IsCategory(row.type) ? kSliceColors[colorIndex] : Kit::kUntinted, IconSprite(row.type));
  Node* label = Kit::AddCenteredNode(slice, "Label", {0, -60}, {220, 60});
  // Coin and popularity slices get the plain label, whose text UpdateText replaces with the count;
  // the other kinds keep the row's label.
  element.text = IsCategory(row.type) || row.type == WheelResult::Ticket
                     ? Kit::AddLabel(label, row.label, 34, Kit::kTextOnLight)
                     : Kit::AddPlainLabel(label, row.label, 40, Kit::kTextOnLight);
  element.onSelectAnimation = Kit::AddPulseAnimation(slice, 1.15f, 0.3f);
  return element;
}

// The component is added before the node is switched off, and the element stays inactive until
// something shows it.
Fenra::UI::UIElement* AddHiddenElement(Node* node) {
  auto* element = node->AddComponent<Fenra::UI::UIElement>();
  node->SetActive(false);
  return element;
}

LightAnimation* BuildLights(Node* wheel, int count) {
  Node* lights = Kit::AddCenteredNode(wheel, "Lights", {0, 0}, {kWheelSize, kWheelSize});
  auto* animation = lights->AddComponent<LightAnimation>();
  for (int i = 0; i < count; ++i) {
    // Spreads the bulbs evenly from the top: 12 bulbs stand 30 degrees apart. With a count of 0
    // the loop body never runs, so nothing is divided by zero.
    const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
    Node* bulb = Kit::AddPlainImage(lights, "Light" + std::to_string(i), OnCircle(angle, kLightRadius), {44, 44},
                                    Kit::kGold, Kit::kRoundedSprite);
    animation->lights.emplace_back(AddHiddenElement(bulb));
  }
  return animation;
}

}  // namespace

// Fills the returned parts while it builds, so the caller gets direct handles to the main nodes.
// The canvas and wheel components are made early because the later steps store their references in
// them.
WheelInitialCanvasParts BuildWheelInitialCanvas(Node* screen, const WheelTable* table) {
  WheelInitialCanvasParts parts;
  if (screen == nullptr) return Guard::Fail("BuildWheelInitialCanvas", "there is no screen node", parts);
  auto* canvas = screen->AddComponent<InitialCanvas>();
  parts.canvas = canvas;
  Kit::Stretch(screen);
  Kit::AddImage(screen, "Background", {0, 0}, {1080, 1920}, kWheelBackground);

  // Header: the title over the wheel.
  Node* header = Kit::AddCenteredNode(screen, "Header", {0, 720}, {900, 180});
  Kit::AddLabelChild(header, "Title", "Spin the wheel!", 76, Kit::kTextOnDark);
  canvas->headerElement = Kit::MakeFadingElement(header);
  parts.header = header;

  // Leaves the mode.
  Node* back = Kit::AddImage(screen, "BackButton", {-470, 880}, {110, 100}, Kit::kBackButton, Kit::kRoundedSprite);
  Kit::AddLabelChild(back, "Label", "<", 64, Kit::kTextOnDark);
  // Both button listeners copy this weak reference, so a press after the screen is gone does
  // nothing.
  const Engine::WeakRef<InitialCanvas> self(canvas);
  back->AddComponent<Fenra::UI::Base::Button>()->AddClickListener([self] {
    if (InitialCanvas* entry = self.Get()) entry->OnClickBack();
  });
  parts.backButton = back;

  // The wheel: bulbs, the turning group with its slices, the shine, the hub and the pin.
  Node* wheelNode = Kit::AddCenteredNode(screen, "Wheel", kWheelOffset, {kWheelSize, kWheelSize});
  auto* wheel = wheelNode->AddComponent<WheelModule>();
  parts.wheel = wheel;
  Kit::AddPlainImage(wheelNode, "Rim", {0, 0}, {kWheelSize, kWheelSize}, kWheelRim, Kit::kRoundedSprite);
  // The lights node is made even without a table, then with no bulb, because the wheel module and
  // the shine below both need its animation.
  parts.lights = BuildLights(wheelNode, table != nullptr ? table->lights : 0);
  wheel->lightAnimation = parts.lights;

  Node* group = Kit::AddPlainImage(wheelNode, "WheelGroup", {0, 0}, {780, 780}, kWheelFace, Kit::kRoundedSprite);
  wheel->wheelGroup = Engine::UI::RectTransform::Of(group);
  parts.wheelGroup = group;
  if (table != nullptr) {
    // The elements keep the row order of the table, so an index into one fits the other.
    for (const WheelSliceRow& row : table->slices) wheel->elements.push_back(BuildSlice(group, row));
  } else {
    Guard::Fail("BuildWheelInitialCanvas", "there is no wheel table; the wheel has no slice");
  }

  // Shine, hub and pin hang on the wheel node and not on the group, so they stay still while the
  // slices turn beneath them.
  Node* shine = Kit::AddPlainImage(wheelNode, "Shine", {0, 0}, {780, 780}, kShine, Kit::kRoundedSprite);
  parts.lights->rotateShine = AddHiddenElement(shine);
  Kit::AddPlainImage(wheelNode, "Hub", {0, 0}, {140, 140}, Kit::kGold, Kit::kRoundedSprite);
  Node* pin = Kit::AddPlainImage(wheelNode, "Pin", {0, 430}, {70, 120}, Kit::kAccentOrange, Kit::kRoundedSprite);
  // Moves the pivot off the pin's middle, so scaling and turning act about a point nearer one end.
  Engine::UI::RectTransform::Of(pin)->SetPivot({0.5f, 0.8f});
  wheel->pinAnimation = Kit::AddPulseAnimation(pin, 1.1f, 0.2f);

  // The spin button.
  Node* spin = Kit::AddCenteredNode(screen, "SpinButton", {0, -720}, {560, 180});
  Kit::MakeCaptionedButton(spin, Kit::kPrimaryButton, "SPIN", 84)->AddClickListener([self] {
    if (InitialCanvas* entry = self.Get()) entry->OnClickSpin();
  });
  canvas->spinButton = Kit::MakeFadingElement(spin);
  parts.spinButton = spin;

  // Gives the canvas its wheel once the slices, lights and pin are all wired.
  canvas->wheelModule = wheel;
  return parts;
}

// Only describes the mode; BuildModeFrame does the building. The three screen builders are taken
// by value and moved on, so the caller's copies are not needed afterwards.
Fenra::GameMode::ModeFrame BuildWheelModeFrame(Node* parent, ScreenBuilder<Fenra::GameMode::PlayCanvas> play,
                                               ScreenBuilder<Fenra::GameMode::SuccessCanvas> success,
                                               ScreenBuilder<Fenra::GameMode::FailCanvas> fail) {
  Fenra::GameMode::ModeDefinition definition;
  definition.nodeName = "ZazirAvEziGameMode";
  definition.gameMode = ::Enums::GameMode::GameMode::ZazirAvEzi;
  definition.controller = Fenra::GameMode::ControllerOf<GameMode>();
  definition.initial = [](Node* screen) -> Fenra::GameMode::InitialCanvas* {
    // The table lives only for this call, so the entry screen must not keep the pointer it is
    // given. A failed load passes null, which gives a wheel without slices and not a missing
    // screen.
    const std::optional<WheelTable> table = WheelTable::Load();
    return BuildWheelInitialCanvas(screen, table ? &*table : nullptr).canvas;
  };
  definition.play = std::move(play);
  definition.success = std::move(success);
  definition.fail = std::move(fail);
  return Fenra::GameMode::BuildModeFrame(parent, definition);
}

Fenra::GameMode::ModeFrame BuildWheelMode(Node* modesNode) {
  return BuildWheelModeFrame(modesNode, BuildQuestionPlayCanvas, BuildQuestionSuccessCanvas, BuildQuestionFailCanvas);
}

// The returned list follows the order of kWheelCategories.
std::vector<LevelDataGroup*> AddWheelLevelDataGroups(Node* databaseNode) {
  std::vector<LevelDataGroup*> groups;
  if (databaseNode == nullptr) return Guard::Fail("AddWheelLevelDataGroups", "the data store's node is missing", groups);
  for (const WheelResult category : kWheelCategories) {
    // One name serves both the node and the group the component is created with, so the two cannot
    // drift apart.
    const std::string name(WheelResultName(category));
    groups.push_back(databaseNode->AddChild("ZazirAvEzi" + name + "LevelDataGroup")->AddComponent<LevelDataGroup>(name));
  }
  return groups;
}

}  // namespace Fenra::GameMode::ZazirAvEzi
