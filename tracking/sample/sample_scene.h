#pragma once

namespace Engine {
class Host;
class Node;
}  // namespace Engine

namespace FenraStudio::FenraTrackingSystem::Server {
class TrackingServerManager;
}

namespace FenraStudio::FenraTrackingSystem::Sample {

class BusyIndicatorOverlayController;
class InformationPopupController;
class InstallTrackingSampleCode;
class MainLayoutController;
class RemoteConfigDummy;
class RotatingBusyIndicatorController;
class UIManager;
class Button;

// The sample's screens under one UIManager: the main layout (hidden until UIManager::Init), the
// message popup and the busy overlay (both hidden).
struct SampleScreens {
  Engine::Node* root = nullptr;
  UIManager* ui = nullptr;
  MainLayoutController* layout = nullptr;
  Button* registerInstallButton = nullptr;
  Button* rewardButton = nullptr;
  Button* deleteFilesButton = nullptr;
  InformationPopupController* popup = nullptr;
  Button* popupDisabler = nullptr;
  BusyIndicatorOverlayController* overlay = nullptr;
  RotatingBusyIndicatorController* indicator = nullptr;
};
SampleScreens BuildSampleScreens(Engine::Host& host);

// The whole sample scene: the screens, the tracking server manager (its three settings from the
// settings, its server type from trackingServerType), the local reward table and the driver,
// which starts with the scene's first frame.
struct SampleScene {
  SampleScreens screens;
  Server::TrackingServerManager* server = nullptr;
  RemoteConfigDummy* remoteConfig = nullptr;
  InstallTrackingSampleCode* driver = nullptr;
};
SampleScene BuildSampleScene(Engine::Host& host);

}  // namespace FenraStudio::FenraTrackingSystem::Sample
