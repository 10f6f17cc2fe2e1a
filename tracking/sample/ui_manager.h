#pragma once

#include "engine/singleton_behaviour.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

class BusyIndicatorOverlayController;
class InformationPopupController;
class MainLayoutController;

// The sample scene's way in to its screens, for the sample's driver and for the install tracker,
// which shows the busy overlay while it collects rewards. The screens are found among the
// manager's child objects, inactive ones included, when the manager wakes. The first manager of a
// scene stays the instance; a later one destroys its own object.
class UIManager final : public SingletonBehaviour<UIManager, SingleInstanceRule::FirstWins> {
 public:
  static UIManager* Instance() { return instance; }

  Sample::MainLayoutController* MainLayoutController() const { return mainLayout_; }
  Sample::InformationPopupController* InformationPopupController() const { return informationPopup_; }
  Sample::BusyIndicatorOverlayController* BusyIndicatorOverlayController() const { return busyIndicatorOverlay_; }

  // Shows the main layout.
  void Init();

 protected:
  void OnSingletonAwake() override;

 private:
  Sample::MainLayoutController* mainLayout_ = nullptr;
  Sample::InformationPopupController* informationPopup_ = nullptr;
  Sample::BusyIndicatorOverlayController* busyIndicatorOverlay_ = nullptr;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
