/*
 * Builds a plate with three bars and, on top of that, the button that opens the settings popup.
 * BuildBarsButton makes the look and leaves the press to its caller; BuildSettingsButton calls it
 * and adds the listener.
 */
#include "game/menus/settings/settings_button_prefab.h"

#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/settings/settings_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/palette.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra {

UI::Base::Button* BuildBarsButton(Engine::Node* parent, const char* name, Engine::Vector2 fromTop,
                                  Engine::Vector2 size) {
  if (parent == nullptr) return Guard::Fail("BuildBarsButton", "the parent is missing", nullptr);
  Engine::Node* node = parent->AddChild(name);
  Engine::UI::RectTransform::Of(node)->AnchorAt(Engine::UI::RectTransform::kTopCenter, fromTop, size);
  Prefab::AddButtonFace(node, Prefab::kCounterPlate);
  auto* button = node->AddComponent<UI::Base::Button>();
  button->SetStates({UI::Base::Button::ButtonState{}});
  for (int bar = 0; bar < 3; ++bar) {
    // The offsets step down from above the centre by 0.22 of the height. With a size of 110 by 110
    // the bars lie at 24.2, 0 and -24.2, each 66 wide and 11 high.
    Prefab::AddPlainImage(node, "Bar" + std::to_string(bar + 1), {0, size.y * (0.22f - 0.22f * static_cast<float>(bar))},
                          {size.x * 0.6f, size.y * 0.1f}, Prefab::kTextOnDark, Prefab::kRoundedSprite);
  }
  return button;
}

UI::Base::Button* BuildSettingsButton(Engine::Node* parent, Engine::Vector2 fromTop, Engine::Vector2 size) {
  if (parent == nullptr) return Guard::Fail("BuildSettingsButton", "the parent is missing", nullptr);
  UI::Base::Button* button = BuildBarsButton(parent, "SettingsButton", fromTop, size);
  button->AddClickListener([] {
    // Looking the popup up at the press lets this button be built before the popup exists.
    SettingsCanvas* settings = SettingsCanvas::Instance();
    if (settings == nullptr) return Guard::Fail("SettingsButton.OnClick", "there is no settings popup");
    settings->Show();
  });
  return button;
}

}  // namespace Fenra
