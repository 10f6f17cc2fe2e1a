/*
 * Builds the two scenes of the ad demo in code: a loader scene that prepares the ad manager, and
 * the demo screen with its buttons, interval toggles and message popup. Each building step records
 * what it made in a shared AdDemoParts, which later steps read and the caller receives. The demo's
 * controller is created first because the buttons bind to it. Components that listen on waking are
 * added under a switched-off node, given their fields and then woken by switching the node on.
 */
#include "game/scenes/ad_demo/ad_demo_prefab.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/game_manager.h"
#include "game/scenes/ad_demo/demo_game_manager.h"
#include "game/scenes/ad_demo/demo_ui_controller.h"
#include "game/scenes/ad_demo/information_popup_controller.h"
#include "game/scenes/ad_demo/interstitial_show_interval_toggle_controller.h"
#include "game/ui/base/button.h"
#include "game/ui/base/toggle.h"
#include "game/ui/loading_text_dot_animation_controller_prefab.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "platform/device.h"

#include <string>
#include <utility>

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {
namespace {

using Fenra::UI::Base::Button;
using Fenra::UI::Base::Toggle;

constexpr Engine::Vector2 kButtonSize{760, 120};
constexpr float kButtonTop = 720;
// Buttons are 120 high, so a step of 150 leaves 30 between them. Nine rows from 720 down put the
// last centre at 720 - 8 * 150 = -480 and its lower edge at -540, just above the toggle row, which
// begins at -680 + 130 = -550.
constexpr float kButtonStep = 150;
constexpr float kCaptionSize = 50;

// A button with a rounded face and a caption in "<name>/Label"; the demo's texts are developer
// texts and stay as written.
Button* AddDemoButton(Engine::Node* parent, const char* name, std::string caption, Engine::Vector2 offset,
                      Engine::Vector2 size, Engine::Color face) {
  Engine::Node* node = Fenra::Prefab::AddCenteredNode(parent, name, offset, size);
  Fenra::Prefab::AddButtonFace(node, face);
  auto* button = node->AddComponent<Button>();
  // The button gets a single look, for the Active state. The look carries the caption's text
  // component, so the label has to exist before SetStates.
  Button::ButtonState look;
  look.state = Fenra::Enums::UI::State::Active;
  Engine::Node* label = node->AddChild("Label");
  Fenra::Prefab::Stretch(label);
  look.text = Fenra::Prefab::AddPlainLabel(label, std::move(caption), kCaptionSize, Fenra::Prefab::kTextOnDark);
  button->SetStates({look});
  return button;
}

// The handler of the controller on the button's press; nothing once the controller is gone.
void Bind(Button* button, DemoUIController* controller, void (DemoUIController::*handler)()) {
  // The member pointer is captured by value, so the listener does not depend on the table of rows
  // in BuildButtons, which is gone by the time of a press.
  button->AddClickListener([self = Engine::WeakRef<DemoUIController>(controller), handler] {
    if (DemoUIController* target = self.Get()) (target->*handler)();
  });
}

// The ad policy of the run: the game's start-up makes and starts it; a run that opens the demo
// first makes it here and starts it when the device is online, as the start-up would.
void StartAdPolicy(Engine::Host& host) {
  using CustomizableScripts::MyAdManager;
  // An ad manager that already exists is kept. This comes before the game manager check, so one is
  // made in either case.
  if (MyAdManager::Instance() == nullptr) host.CreateNode("MyAdManager")->AddComponent<MyAdManager>();
  if (Fenra::GameManager::Instance() != nullptr) return;
  const Platform::Device* device = Platform::Device::Current();
  // Asked for again because the node above may just have supplied it. With no current device or no
  // connection the manager exists but is not started here.
  MyAdManager* ads = MyAdManager::Instance();
  if (ads != nullptr && device != nullptr && device->InternetReachable()) ads->Initialize();
}

void BuildButtons(Engine::Node* canvas, DemoUIController* controller, AdDemoParts& parts) {
  Engine::Node* column = canvas->AddChild("Buttons");
  Fenra::Prefab::Stretch(column);
  // One line of the table below. The part field points into the caller's AdDemoParts, so the loop
  // can store each new button in its own field; the table's order is the order on screen, from the
  // top down.
  struct Row {
    const char* name;
    const char* caption;
    Engine::Color face;
    void (DemoUIController::*handler)();
    Button** part;
  };
  const Row rows[] = {
      {"ShowInterstitialButton", "Interstitial", Fenra::Prefab::kPrimaryButton,
       &DemoUIController::OnShowInterstitialButtonTapped, &parts.showInterstitialButton},
      {"ShowInterstitialAsyncButton", "Interstitial (await)", Fenra::Prefab::kPrimaryButton,
       &DemoUIController::OnShowInterstitialAsyncButtonTapped, &parts.showInterstitialAsyncButton},
      {"ShowRewardedButton", "Rewarded", Fenra::Prefab::kRewardedButton, &DemoUIController::OnShowRewardedButtonTapped,
       &parts.showRewardedButton},
      {"ShowRewardedAsyncButton", "Rewarded (await)", Fenra::Prefab::kRewardedButton,
       &DemoUIController::OnShowRewardedAsyncButtonTapped, &parts.showRewardedAsyncButton},
      {"ShowBannerButton", "Show banner", Fenra::Prefab::kAccentOrange, &DemoUIController::OnShowBannerButtonTapped,
       &parts.showBannerButton},
      {"HideBannerButton", "Hide banner", Fenra::Prefab::kAccentOrange, &DemoUIController::OnHideBannerButtonTapped,
       &parts.hideBannerButton},
      {"DestroyBannerButton", "Destroy banner", Fenra::Prefab::kAccentOrange,
       &DemoUIController::OnDestroyBannerButtonTapped, &parts.destroyBannerButton},
      {"RemoveAdsOnButton", "Remove ads on", Fenra::Prefab::kDangerButton, &DemoUIController::OnRemoveAdsOnButtonTapped,
       &parts.removeAdsOnButton},
      {"RemoveAdsOffButton", "Remove ads off", Fenra::Prefab::kSecondaryButton,
       &DemoUIController::OnRemoveAdsOffButtonTapped, &parts.removeAdsOffButton},
  };
  float y = kButtonTop;
  for (const Row& row : rows) {
    Button* button = AddDemoButton(column, row.name, row.caption, {0, y}, kButtonSize, row.face);
    Bind(button, controller, row.handler);
    *row.part = button;
    y -= kButtonStep;
  }
  // The controller gets just the buttons that it locks during an ad; the others need no link back.
  // The fields of parts are filled by the loop above, so this has to stay after it.
  controller->_showInterstitialButton = parts.showInterstitialButton;
  controller->_showInterstitialAsyncButton = parts.showInterstitialAsyncButton;
  controller->_showRewardedButton = parts.showRewardedButton;
  controller->_showRewardedAsyncButton = parts.showRewardedAsyncButton;
}

// The interval toggles in a row under the buttons; switching one on switches the others off.
void BuildIntervalToggles(Engine::Node* canvas, AdDemoParts& parts) {
  Engine::Node* row = Fenra::Prefab::AddCenteredNode(canvas, "IntervalToggles", {0, -680}, {1000, 260});
  Fenra::Prefab::AddPlainLabelAt(row, "Title", {0, 90}, {1000, 70}, "Interstitial interval", 46,
                                 Fenra::Prefab::kTextOnDark);
  constexpr float kToggleStep = 340;
  // Three toggles 300 wide stand at x = -340, 0 and 340. That leaves 40 between them and spans
  // -490 to 490, inside the row's width of 1000; a fourth interval would not fit without a new
  // step.
  float x = -kToggleStep;
  // The values 0, 20 and 60 give the nodes Interval0, Interval20 and Interval60. The toggle for 20
  // starts on, which agrees with the starting InterstitialShowInterval of 20 in
  // DummyDataContainer.
  for (const int seconds : kIntervalSeconds) {
    const std::string name = "Interval" + std::to_string(seconds);
    Engine::Node* node = Fenra::Prefab::AddImage(row, name, {x, -40}, {300, 110}, Fenra::Prefab::kSecondaryButton,
                                                 Fenra::Prefab::kRoundedSprite);
    // The mark is as large as the toggle, so when shown it covers the whole face and not just a
    // corner.
    Engine::Node* mark = Fenra::Prefab::AddPlainImage(node, "Checkmark", {0, 0}, {300, 110},
                                                      Fenra::Prefab::kRewardedButton, Fenra::Prefab::kRoundedSprite);
    Fenra::Prefab::AddPlainLabelAt(node, "Label", {0, 0}, {300, 110}, std::to_string(seconds) + " s", kCaptionSize,
                                   Fenra::Prefab::kTextOnDark);
    auto* toggle = node->AddComponent<Toggle>();
    // Linked before SetIsOn, so that the starting state has a mark to act on.
    toggle->checkmark = mark;
    // The starting interval's toggle is on before anything listens to it.
    toggle->SetIsOn(seconds == kIntervalSeconds[1]);
    parts.intervalToggles.push_back(toggle);
    x += kToggleStep;
  }
  // A second pass, because each listener needs references to all the other toggles and those are
  // complete only after the first loop.
  for (Toggle* toggle : parts.intervalToggles) {
    std::vector<Engine::WeakRef<Toggle>> others;
    for (Toggle* other : parts.intervalToggles) {
      if (other != toggle) others.emplace_back(other);
    }
    // Each listener owns a copy of its list of weak references, so it needs neither parts nor this
    // function's locals later.
    toggle->ValueChanged().AddListener([others](bool on) {
      // Only a switch-on clears the others. Without this return, 60 going on would switch 20 off,
      // and 20's own change could then switch 60 off again.
      if (!on) return;
      for (const Engine::WeakRef<Toggle>& other : others) {
        if (Toggle* shown = other.Get()) shown->SetIsOn(false);
      }
    });
  }
  // Each controller is set up before it wakes, when it starts listening to its toggle.
  row->SetActive(false);
  // The toggles were added in the order of kIntervalSeconds, so one index serves both: the toggle
  // at index 2 gets the interval 60.
  for (std::size_t i = 0; i < parts.intervalToggles.size(); ++i) {
    Toggle* toggle = parts.intervalToggles[i];
    auto* controller = toggle->GetNode()->AddComponent<InterstitialShowIntervalToggleController>();
    controller->_intervalInSeconds = kIntervalSeconds[i];
    controller->_toggle = toggle;
    parts.intervalControllers.push_back(controller);
  }
  row->SetActive(true);
}

// The message popup above the demo, hidden: a dim around a white panel with the message and the
// button. A press on the dim closes it.
void BuildPopup(Engine::Host& host, AdDemoParts& parts) {
  Engine::Node* root = Fenra::Prefab::BuildRootCanvas(host, "InformationPopup", 10);
  // The popup is split in two: the root carries the controller and stays active, while this
  // content node is what is shown and hidden. Were the root itself hidden, the controller would be
  // deactivated along with it.
  Engine::Node* content = Fenra::Prefab::AddLayerCanvas(root, "Content", 10);
  Engine::Node* dim = Fenra::Prefab::AddCoverImage(content, "Disabler", Fenra::Prefab::kPopupDim);
  parts.popupDisabler = dim->AddComponent<Button>();
  // A press on the dim makes no click sound; the Ok button keeps whatever Button sets by default.
  parts.popupDisabler->playSoundOnClick = false;
  Engine::Node* panel = Fenra::Prefab::AddImage(content, "Panel", {0, 0}, {840, 560}, Fenra::Prefab::kPanelWhite,
                                                Fenra::Prefab::kRoundedSprite);
  // Starts empty, since Show writes the message before the popup becomes visible.
  Engine::UI::Text* message = Fenra::Prefab::AddPlainLabelAt(panel, "Message", {0, 90}, {760, 220}, "", 60,
                                                             Fenra::Prefab::kTextOnLight);
  parts.popupButton = AddDemoButton(panel, "Button", "Ok", {0, -160}, {360, 130}, Fenra::Prefab::kPrimaryButton);

  // Set up before the controller wakes (it listens to its button then); the popup starts hidden.
  root->SetActive(false);
  auto* popup = root->AddComponent<InformationPopupController>();
  // SetIsVisible switches the node of this canvas, so it has to be the content's canvas and not
  // the root's.
  popup->_canvas = content->GetComponent<Engine::UI::Canvas>();
  popup->_button = parts.popupButton;
  popup->_messageText = message;
  // The child name must match the one AddDemoButton gives its caption, since the result is used
  // directly.
  popup->_buttonText = parts.popupButton->GetNode()->Find("Label")->GetComponent<Engine::UI::Text>();
  parts.popup = popup;
  // The dim is linked here because the controller has no field for it; the Ok button is linked by
  // the controller itself when it wakes.
  parts.popupDisabler->AddClickListener([self = Engine::WeakRef<InformationPopupController>(popup)] {
    if (InformationPopupController* shown = self.Get()) shown->OnDisablerTapped();
  });
  // The root goes on first so that the controller wakes with its fields set and registers its
  // listener. Only then is the content switched off, which leaves the popup hidden but ready for
  // Show.
  root->SetActive(true);
  content->SetActive(false);
}

}  // namespace

DemoGameManager* BuildAdDemoLoaderScene(Engine::Host& host) {
  // The dots are built before the manager because LoadDemo, which the manager starts, calls their
  // controller's Init.
  Fenra::BuildLoadingDots(host);
  StartAdPolicy(host);
  return host.CreateNode("DemoGameManager")->AddComponent<DemoGameManager>();
}

AdDemoParts BuildAdDemoScene(Engine::Host& host) {
  AdDemoParts parts;
  Engine::Node* canvas = Fenra::Prefab::BuildRootCanvas(host, "DemoCanvas", 0);
  Fenra::Prefab::AddCoverImage(canvas, "Background", Fenra::Prefab::kScreenDark);
  Fenra::Prefab::AddPlainLabelAt(canvas, "Title", {0, 860}, {1000, 100}, "Ads demo", 70, Fenra::Prefab::kTextOnDark);
  // Has to exist before BuildButtons, which binds every button to it and fills in its button
  // fields.
  parts.controller = canvas->AddComponent<DemoUIController>();
  BuildButtons(canvas, parts.controller, parts);
  BuildIntervalToggles(canvas, parts);
  BuildPopup(host, parts);
  return parts;
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
