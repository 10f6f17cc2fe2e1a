#pragma once

#include "engine/component.h"

#include <string>

namespace FenraStudio::FenraLibs::GDPR {

// The consent manager: runs the consent request of the consent service before any ad network
// starts, then releases ad start-up exactly once.
class FenraGdprManager : public Engine::Component {
 public:
  ~FenraGdprManager() override;
  // Never null: the existing manager, else one found in the scene, else a new node
  // "FenraGdprManager" carrying one, kept across scene loads.
  static FenraGdprManager* Instance();

  // Sends the consent-information request (not as under the age of consent). Returns at once;
  // the outcome arrives later and ends in the release of ad start-up.
  void Init();

  // True once ad start-up has been released after the consent flow.
  bool isInitAdManagerCalled = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Main thread: the consent flow has ended, with a form or without one.
  void ReleaseAdStartUp(const std::string& how);
};

}  // namespace FenraStudio::FenraLibs::GDPR
