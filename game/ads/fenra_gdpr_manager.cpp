#include "game/ads/fenra_gdpr_manager.h"

#include "engine/host.h"
#include "engine/log.h"
#include "platform/consent_service.h"

namespace FenraStudio::FenraLibs::GDPR {

FenraGdprManager* FenraGdprManager::Instance() {
  if (instance != nullptr) return instance;
  Engine::Host* host = Engine::Host::Current();
  if (host == nullptr) return nullptr;
  if (auto* found = host->SceneRoot().GetComponentInChildren<FenraGdprManager>(true)) {
    found->RegisterNow();
    return found;
  }
  Engine::Node* node = host->CreateNode("FenraGdprManager");
  node->SetDontDestroyOnLoad(true);
  node->AddComponent<FenraGdprManager>();
  return instance;
}

void FenraGdprManager::OnSingletonAwake() { GetNode()->SetDontDestroyOnLoad(true); }

void FenraGdprManager::Init() {
  Platform::ConsentService* service = Platform::ConsentService::Current();
  if (service == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "FenraGdprManager.Init", "no consent service; ads start without it");
    ReleaseAdStartUp("no consent service");
    return;
  }
  Engine::WeakRef<FenraGdprManager> self(this);
  const Engine::MainThreadHandle main;
  service->RequestConsent(false, [self, main](Platform::ConsentService::Outcome outcome, const std::string& error) {
    // The service may answer on its own thread: act on the main thread.
    main.Post([self, outcome, error] {
      FenraGdprManager* manager = self.Get();
      if (manager == nullptr) return;
      switch (outcome) {
        case Platform::ConsentService::Outcome::NotRequired: manager->ReleaseAdStartUp("no form needed"); break;
        case Platform::ConsentService::Outcome::Obtained: manager->ReleaseAdStartUp("form answered"); break;
        case Platform::ConsentService::Outcome::Failed:
        case Platform::ConsentService::Outcome::Never:
          Engine::Log::Operation(Engine::LogLevel::Error, "FenraGdprManager.Init", "consent request failed: " + error);
          manager->ReleaseAdStartUp("after a failed request");
          break;
      }
    });
  });
}

void FenraGdprManager::ReleaseAdStartUp(const std::string& how) {
  if (isInitAdManagerCalled) return;
  isInitAdManagerCalled = true;
  Engine::Log::Operation(Engine::LogLevel::Info, "FenraGdprManager", "ad start-up released (" + how + ")");
}

}  // namespace FenraStudio::FenraLibs::GDPR
