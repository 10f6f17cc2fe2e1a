/*
 * Builds a two-look switch out of plain images. Both looks exist from the start as child nodes,
 * and the button ties each to a state, so flipping the switch means a change of state and not a
 * rebuild. The caller picks the two states.
 */
#include "game/menus/settings/settings_switch_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"

#include <utility>

namespace Fenra::Prefab {
namespace {

constexpr Engine::Vector2 kSwitchSize{200, 100};
constexpr Engine::Vector2 kKnobSize{84, 84};
constexpr Engine::Color kSwitchOff{0.72f, 0.74f, 0.78f, 1};

// The knob stays inside the track with an even margin: at x = 50 and a width of 84 it spans 8 to
// 92, which leaves 8 to the edge at 100, the same as above and below.
Engine::Node* AddSwitchLook(Engine::Node* toggle, const char* name, Engine::Color track, float knobX) {
  Engine::Node* look = AddPlainImage(toggle, name, {0, 0}, kSwitchSize, track, kRoundedSprite);
  AddPlainImage(look, "Knob", {knobX, 0}, kKnobSize, kPanelWhite, kRoundedSprite);
  return look;
}

}  // namespace

UI::Base::Button* AddSwitch(Engine::Node* parent, const char* name, Engine::Vector2 offset, Enums::UI::State onState,
                            Enums::UI::State offState) {
  Engine::Node* node = AddCenteredNode(parent, name, offset, kSwitchSize);
  // The hit area of the switch.
  node->AddComponent<Engine::UI::Image>()->SetColor(kInvisible);
  Engine::Node* on = AddSwitchLook(node, "On", kRewardedButton, 50);
  Engine::Node* off = AddSwitchLook(node, "Off", kSwitchOff, -50);
  // Hidden by hand to agree with the initial state set below, so that the two looks do not overlap
  // at first.
  off->SetActive(false);
  auto* toggle = node->AddComponent<UI::Base::Button>();
  UI::Base::Button::ButtonState onLook;
  onLook.state = onState;
  onLook.objects.emplace_back(on);
  UI::Base::Button::ButtonState offLook;
  offLook.state = offState;
  offLook.objects.emplace_back(off);
  toggle->SetStates({std::move(onLook), std::move(offLook)});
  toggle->SetInitialState(onState);
  return toggle;
}

}  // namespace Fenra::Prefab
