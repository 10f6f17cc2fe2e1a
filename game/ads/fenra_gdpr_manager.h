#pragma once

#include "game/util/singleton_behaviour.h"

#include <string>

namespace FenraStudio::FenraLibs::GDPR {

// The consent manager: runs the consent request of the consent service before any ad network
// starts, then releases ad start-up exactly once. The first manager is the instance, kept across
// scene loads; a later one stays, as a manager that is not the instance.
class FenraGdprManager : public SingletonBehaviour<FenraGdprManager, SingleInstanceRule::FirstWins> {
 public:
  // Never null while a scene host runs: the existing manager, else one found in the scene, else a
  // new node "FenraGdprManager" carrying one, kept across scene loads.
  static FenraGdprManager* Instance();

  // Sends the consent-information request (not as under the age of consent). Returns at once;
  // the outcome arrives later and ends in the release of ad start-up.
  void Init();

  // True once ad start-up has been released after the consent flow.
  bool isInitAdManagerCalled = false;

 protected:
  void OnSingletonAwake() override;
  void OnDuplicateAwake() override {}

 private:
  // Main thread: the consent flow has ended, with a form or without one.
  void ReleaseAdStartUp(const std::string& how);
};

}  // namespace FenraStudio::FenraLibs::GDPR
