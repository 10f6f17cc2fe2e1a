/*
 * Builds the sample's node tree in code: three screens under one root, then a second node with the
 * server manager, the reward table and the driver. Each screen's node is made inactive before its
 * controller is added, and the controller's references are filled in while it still is. The two
 * Make functions are handed to the layout as templates, which add toggles and buttons to its
 * containers when run. Taps reach the layout through subscriptions it keeps itself. The returned
 * structs hold plain pointers that own nothing, so they are good only while the nodes live.
 */
#include "tracking/sample/sample_scene.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"
#include "tracking/sample/button.h"
#include "tracking/sample/hide_if_not_in_editor.h"
#include "tracking/sample/information_popup_controller.h"
#include "tracking/sample/install_track_button_controller.h"
#include "tracking/sample/install_tracking_sample_code.h"
#include "tracking/sample/main_layout_controller.h"
#include "tracking/sample/remote_config_dummy.h"
#include "tracking/sample/rotating_busy_indicator_controller.h"
#include "tracking/sample/sample_prefab.h"
#include "tracking/sample/toggle.h"
#include "tracking/sample/toggle_group.h"
#include "tracking/sample/tracker_app_toggle_controller.h"
#include "tracking/sample/ui_manager.h"
#include "tracking/server/tracking_server_manager.h"
#include "tracking/server/tracking_server_settings.h"

#include <string>

namespace FenraStudio::FenraTrackingSystem::Sample {

namespace {

using Engine::Vector2;

// The children of the container that stay: a copy is placed after them.
int LiveChildren(const Engine::Node* container) {
  int count = 0;
  for (const Engine::Node* child : container->Children()) {
    // A child whose destruction was requested can still be listed. If three old buttons were
    // counted during a refill, the first new one would land at y -200 instead of 400.
    if (!child->DestroyRequested()) ++count;
  }
  return count;
}

// A button with a label, bound to nothing yet.
Button* AddButton(Engine::Node* parent, std::string name, Vector2 offset, Vector2 size, std::string text) {
  Engine::Node* node = Prefab::AddCentered(parent, std::move(name), offset, size);
  Prefab::AddImage(node, Prefab::kButton, true);
  Prefab::AddLabel(node, "Label", std::move(text), 44);
  return node->AddComponent<Button>();
}

// An app toggle, switched off: four in a row across the top.
Engine::Node* MakeTrackerAppToggle(Engine::Node* container) {
  constexpr float kWidth = 240;
  // The step is the width plus a gap of 20, so the toggles sit at -390, -130, 130 and 390, centred
  // as a row of four. The outer edges at -510 and 510 fit the 1040 wide container.
  const float x = -390 + static_cast<float>(LiveChildren(container)) * (kWidth + 20);
  Engine::Node* node = Prefab::AddCentered(container, "AppToggle", {x, 0}, {kWidth, 110});
  Prefab::AddImage(node, Prefab::kToggleOff, true);
  Engine::Node* mark = Prefab::AddCentered(node, "Checkmark", {0, -45}, {kWidth - 20, 12});
  Prefab::AddImage(mark, Prefab::kToggleOn, false);
  Engine::UI::Text* label = Prefab::AddLabel(node, "Label", "", 36);
  auto* toggle = node->AddComponent<Toggle>();
  toggle->checkmark = Engine::WeakRef<Engine::Node>(mark);
  // Matches the toggle's initial off state by hand: SetIsOn(false) on a toggle that is already off
  // returns before it touches the mark.
  mark->SetActive(false);
  auto* controller = node->AddComponent<TrackerAppToggleController>();
  controller->_toggleText = Engine::WeakRef<Engine::UI::Text>(label);
  return node;
}

// A recommended-app button: icon, video and "{name} - Reward: {n}", one under the other.
Engine::Node* MakeInstallTrackButton(Engine::Node* container) {
  // Rows of 180 with a gap of 20: y is 400, 200, 0, -200 and -400, so five buttons span 490 to
  // -490 in the 1000 high container.
  const float y = 400 - static_cast<float>(LiveChildren(container)) * 200;
  Engine::Node* node = Prefab::AddCentered(container, "InstallTrackButton", {0, y}, {960, 180});
  Prefab::AddImage(node, Prefab::kPanel, true);
  Engine::Node* icon = Prefab::AddCentered(node, "Icon", {-390, 0}, {150, 150});
  auto* iconImage = Prefab::AddImage(icon, Prefab::kText, false);
  Engine::Node* video = Prefab::AddCentered(node, "Video", {-220, 0}, {150, 150});
  auto* raw = video->AddComponent<Engine::UI::RawImage>();
  // Only the row's own image takes taps. Icon, video and label are all switched off as targets, so
  // a tap on them falls to the button behind.
  raw->SetRaycastTarget(false);
  auto* player = video->AddComponent<Engine::VideoPlayer>();
  Engine::Node* labelNode = Prefab::AddCentered(node, "Label", {150, 0}, {560, 150});
  auto* label = labelNode->AddComponent<Engine::UI::Text>(std::string());
  label->SetFontSize(40);
  label->SetColor(Prefab::kText);
  label->SetRaycastTarget(false);
  node->AddComponent<Button>();
  auto* controller = node->AddComponent<InstallTrackButtonController>();
  controller->_buttonText = Engine::WeakRef<Engine::UI::Text>(label);
  controller->_appIconImage = Engine::WeakRef<Engine::UI::Image>(iconImage);
  controller->_videoRawImage = Engine::WeakRef<Engine::UI::RawImage>(raw);
  controller->_videoPlayer = Engine::WeakRef<Engine::VideoPlayer>(player);
  return node;
}

template <class Method>
void Bind(MainLayoutController* layout, Button* button, Method method) {
  // The lambda captures the raw layout pointer, so the subscription is stored in the layout and
  // does not outlive it.
  layout->_sceneBindings.push_back(button->onClick.Subscribe([layout, method] { (layout->*method)(); }));
}

void BuildMainLayout(SampleScreens& screens) {
  Engine::UI::Canvas* canvas = Prefab::AddScreenCanvas(screens.root, "MainLayout", 0);
  Engine::Node* node = canvas->GetNode();
  // Hidden until UIManager::Init shows it; it makes its toggles when it first shows.
  node->SetActive(false);
  Prefab::AddImage(Prefab::AddCover(node, "Background"), Prefab::kBackground, false);
  Prefab::AddLabel(Prefab::AddCentered(node, "Title", {0, 860}, {1000, 100}), "Label", "Install tracking sample", 56);
  Prefab::AddLabel(Prefab::AddCentered(node, "ActingAs", {0, 760}, {1000, 60}), "Label", "Acting as:", 36);
  Engine::Node* toggles = Prefab::AddCentered(node, "AppToggles", {0, 660}, {1040, 120});
  // The group goes on the container. MakeTrackerAppToggle leaves its copy in no group; a toggle
  // joins one only through Toggle::SetGroup.
  toggles->AddComponent<ToggleGroup>();
  Engine::Node* buttons = Prefab::AddCentered(node, "InstallTrackButtons", {0, 0}, {1000, 1000});
  Engine::Node* notes = Prefab::AddCentered(node, "SceneNotes", {0, -560}, {1000, 60});
  Prefab::AddLabel(notes, "Label", "Toggles: the app the sample acts as. Buttons: its recommended apps.", 28);
  notes->AddComponent<HideIfNotInEditor>();

  // Offsets count from the screen's centre, with the bottom of the 1920 high canvas at -960. The
  // three buttons span -720 to -600, -860 to -740 and -935 to -865, so moving or enlarging one
  // needs a look at its neighbours.
  screens.registerInstallButton = AddButton(node, "RegisterInstallButton", {0, -660}, {900, 120}, "Register install");
  screens.rewardButton = AddButton(node, "RewardButton", {0, -800}, {900, 120}, "Collect install rewards");
  screens.deleteFilesButton = AddButton(node, "DeleteFilesButton", {0, -900}, {600, 70}, "Delete cached files");
  // AddButton gives each label size 44; this button is only 70 high, so its text is made smaller
  // afterwards.
  screens.deleteFilesButton->GetNode()->GetComponentInChildren<Engine::UI::Text>(true)->SetFontSize(32);

  auto* layout = node->AddComponent<MainLayoutController>();
  layout->_canvas = Engine::WeakRef<Engine::UI::Canvas>(canvas);
  // Templates and containers must be set before the node is first activated, because the layout
  // makes its app toggles from them when it wakes.
  layout->_trackerAppButtonTemplate = &MakeTrackerAppToggle;
  layout->_installTrackButtonTemplate = &MakeInstallTrackButton;
  layout->_trackerAppToggleContainer = Engine::WeakRef<Engine::Node>(toggles);
  layout->_installTrackButtonContainer = Engine::WeakRef<Engine::Node>(buttons);
  Bind(layout, screens.registerInstallButton, &MainLayoutController::OnRegisterAppInstallButtonTapped);
  Bind(layout, screens.rewardButton, &MainLayoutController::OnHandleTrackedAppInstallationRewardButton);
  Bind(layout, screens.deleteFilesButton, &MainLayoutController::OnDeleteAllFilesInThePersistentDataPathFolder);
  screens.layout = layout;
}

void BuildInformationPopup(SampleScreens& screens) {
  // Order 10 puts the popup over the main layout at 0 and under the busy overlay at 20.
  Engine::UI::Canvas* canvas = Prefab::AddScreenCanvas(screens.root, "InformationPopup", 10);
  Engine::Node* node = canvas->GetNode();
  node->SetActive(false);
  // A button over the whole screen, added before the panel so that the panel lies on top of it.
  Engine::Node* disabler = Prefab::AddCover(node, "Disabler");
  Prefab::AddImage(disabler, Prefab::kShade, true);
  screens.popupDisabler = disabler->AddComponent<Button>();
  Engine::Node* panel = Prefab::AddCentered(node, "Panel", {0, 0}, {900, 800});
  // The panel is a raycast target so that a tap beside the message stops here and does not reach
  // the disabler behind.
  Prefab::AddImage(panel, Prefab::kPanel, true);
  Engine::Node* message = Prefab::AddCentered(panel, "Message", {0, 90}, {820, 560});
  auto* messageText = message->AddComponent<Engine::UI::Text>(std::string());
  messageText->SetFontSize(40);
  messageText->SetColor(Prefab::kText);
  messageText->SetRaycastTarget(false);
  Button* ok = AddButton(panel, "Button", {0, -300}, {400, 120}, "OK");

  auto* popup = node->AddComponent<InformationPopupController>();
  popup->_canvas = Engine::WeakRef<Engine::UI::Canvas>(canvas);
  popup->_button = Engine::WeakRef<Button>(ok);
  popup->_messageText = Engine::WeakRef<Engine::UI::Text>(messageText);
  // AddButton returns only the button, so its label is looked up among the children.
  popup->_buttonText = Engine::WeakRef<Engine::UI::Text>(ok->GetNode()->GetComponentInChildren<Engine::UI::Text>(true));
  popup->_disabler = Engine::WeakRef<Button>(screens.popupDisabler);
  screens.popup = popup;
}

void BuildBusyOverlay(SampleScreens& screens) {
  Engine::UI::Canvas* canvas = Prefab::AddScreenCanvas(screens.root, "BusyIndicatorOverlay", 20);
  Engine::Node* node = canvas->GetNode();
  node->SetActive(false);
  // Takes every tap while the overlay shows.
  Prefab::AddImage(Prefab::AddCover(node, "Shade"), Prefab::kShade, true);
  // The controller sits on this outer node and turns the spinner below it, so the node that holds
  // the component does not rotate itself.
  Engine::Node* indicatorNode = Prefab::AddCentered(node, "Indicator", {0, 0}, {180, 180});
  Engine::Node* spinner = Prefab::AddCentered(indicatorNode, "Spinner", {0, 0}, {180, 180});
  auto* image = Prefab::AddImage(spinner, Prefab::kToggleOn, false);
  // A child of the spinner, so it is carried round with it. Its centre at 70 plus half its height
  // of 40 puts its top at 90, the edge of the 180 square.
  Engine::Node* tip = Prefab::AddCentered(spinner, "Tip", {0, 70}, {30, 40});
  Prefab::AddImage(tip, Prefab::kText, false);
  auto* indicator = indicatorNode->AddComponent<RotatingBusyIndicatorController>();
  indicator->loadingIndicatorImage = Engine::WeakRef<Engine::UI::Image>(image);
  auto* overlay = node->AddComponent<BusyIndicatorOverlayController>();
  overlay->_canvas = Engine::WeakRef<Engine::UI::Canvas>(canvas);
  overlay->_rotatingBusyIndicatorController = Engine::WeakRef<RotatingBusyIndicatorController>(indicator);
  screens.overlay = overlay;
  screens.indicator = indicator;
}

}  // namespace

SampleScreens BuildSampleScreens(Engine::Host& host) {
  SampleScreens screens;
  screens.root = host.CreateNode("TrackingSample");
  screens.root->AddComponent<Engine::UI::Canvas>();
  Engine::UI::RectTransform::Of(screens.root);
  BuildMainLayout(screens);
  BuildInformationPopup(screens);
  BuildBusyOverlay(screens);
  // Added after the three screens, so they are already in place under the root when the manager
  // arrives.
  screens.ui = screens.root->AddComponent<UIManager>();
  return screens;
}

SampleScene BuildSampleScene(Engine::Host& host) {
  SampleScene scene;
  scene.screens = BuildSampleScreens(host);
  Engine::Node* managers = host.CreateNode("Managers");
  // The server manager reads its scene values when it wakes: set them while its node is inactive.
  Engine::Node* serverNode = managers->AddChild("TrackingServerManager");
  serverNode->SetActive(false);
  auto* server = serverNode->AddComponent<Server::TrackingServerManager>();
  const Server::TrackingServerSettings settings = Server::TrackingServerSettings::FromSettings();
  // All three get the same settings, so the server type chosen below does not change which values
  // are used.
  server->_developmentSettings = settings;
  server->_testSettings = settings;
  server->_productionSettings = settings;
  server->_serverType = Server::TrackingServerManager::ServerTypeFromSettings();
  serverNode->SetActive(true);
  scene.server = server;
  // The constructor registers the table as the default instance, so RewardOrDefault can find it
  // before the first frame.
  scene.remoteConfig = managers->AddChild("RemoteConfigDummy")->AddComponent<RemoteConfigDummy>();
  // Added last, when the screens, the server manager and the reward table it runs with already
  // exist.
  scene.driver = managers->AddChild("InstallTrackingSampleCode")->AddComponent<InstallTrackingSampleCode>();
  return scene;
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
