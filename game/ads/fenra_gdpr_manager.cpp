/*
 * Asks the consent SDK for the player's consent state and holds ad start-up back until that is
 * settled. Init requests an update, its answer leads to the consent form if one is required, and
 * both steps can end in InitAdManager, which lets the release through once and hands RunReleased
 * to the main thread. A missing SDK or a reported error also releases ad start-up. SDK answers go
 * through the thread dispatcher before they touch the manager. The do-not-sell choice is kept
 * apart from this flow, cached in a file-level variable over the preferences store.
 */
#include "game/ads/fenra_gdpr_manager.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"
#include "game/ads/custom_gdpr.h"
#include "game/ads/fenra_gdpr_utilities.h"
#include "game/util/guard.h"
#include "game/util/thread_dispatcher.h"
#include "platform/consent/consent_sdk.h"

#include <utility>

namespace FenraStudio::FenraLibs::GDPR {
namespace {

using Utilities::ThreadDispatcher;
using Error = std::optional<std::string>;

// The player's do-not-sell choice as read or written last; none until then.
std::optional<bool> g_isDoNotSell;

// Runs the step on the main thread for the manager, should it still be there.
void OnMainThread(Engine::WeakRef<FenraGdprManager> manager, std::function<void(FenraGdprManager&)> step) {
  ThreadDispatcher::AddActionFor(manager, std::move(step));
}

}  // namespace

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
  // Registration during AddComponent is what sets the instance; the component it returns is not
  // used, so without that registration this would return null.
  return instance;
}

void FenraGdprManager::OnSingletonAwake() {
  GetNode()->SetDontDestroyOnLoad(true);
  // A new run's manager reads the choice from the store again.
  ForgetDoNotSell();
}

void FenraGdprManager::Init() {
  if (Platform::ConsentSdk* sdk = Platform::ConsentSdk::Current()) {
    Platform::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.consentDebugSettings = Platform::ConsentDebugSettings::FromSettings(Engine::Settings::Current());
    // The answer may come after the manager has been destroyed, so the callback holds a weak
    // reference instead of this.
    const Engine::WeakRef<FenraGdprManager> self(this);
    sdk->RequestConsentInfoUpdate(parameters, [self](Error error) {
      OnMainThread(self, [error](FenraGdprManager& manager) { manager.OnConsentInfoUpdated(error); });
    });
  } else {
    Fenra::Guard::Warn("FenraGdprManager.Init", "no consent SDK is installed; ad start-up is released without it");
    InitAdManager();
  }
  CloseCustomGdpr();
}

// True tells the caller to stop, because the error has been logged and ad start-up already
// released.
bool FenraGdprManager::ReleasedOnError(const Error& error) {
  if (!error) return false;
  Engine::Log::Write(Engine::LogLevel::Warning, *error);
  InitAdManager();
  return true;
}

void FenraGdprManager::OnConsentInfoUpdated(const Error& error) {
  if (ReleasedOnError(error)) return;
  Platform::ConsentSdk* sdk = Platform::ConsentSdk::Current();
  if (sdk == nullptr) {
    Fenra::Guard::Warn("FenraGdprManager.Init", "the consent SDK is gone; ad start-up is released without it");
    InitAdManager();
    return;
  }
  const Engine::WeakRef<FenraGdprManager> self(this);
  sdk->LoadAndShowConsentFormIfRequired([self](Error formError) {
    OnMainThread(self, [formError](FenraGdprManager& manager) { manager.OnConsentFormClosed(formError); });
  });
  // Ads may already be allowed before the form is closed, so release does not wait for it.
  // OnConsentFormClosed may then call InitAdManager a second time, which does nothing.
  if (sdk->CanRequestAds()) {
    Engine::Log::Write(Engine::LogLevel::Warning, "Consent Check 2");
    InitAdManager();
  }
}

void FenraGdprManager::OnConsentFormClosed(const Error& error) {
  if (ReleasedOnError(error)) return;
  const Platform::ConsentSdk* sdk = Platform::ConsentSdk::Current();
  if (sdk != nullptr && sdk->CanRequestAds()) {
    Engine::Log::Write(Engine::LogLevel::Warning, "Consent Check");
    InitAdManager();
  }
  // Otherwise ad start-up stays unreleased for the run; start-up goes on after its wait.
}

void FenraGdprManager::InitAdManager() {
  // One exchange: of two threads arriving together, one releases.
  if (isInitAdManagerCalled.exchange(true)) return;
  Engine::Log::Operation(Engine::LogLevel::Info, "FenraGdprManager.InitAdManager", "ad start-up released");
  // The caller may be on another thread, while the start-up action and the subscribers must run on
  // the main one.
  OnMainThread(this, [](FenraGdprManager& manager) { manager.RunReleased(); });
}

void FenraGdprManager::RunReleased() {
  // Runs before the flag is set, so an action subscribed from inside it joins the list and is
  // still run below.
  if (_initAdManager) _initAdManager();
  // Marked first, so that an action subscribed by a subscriber runs at once instead of never.
  _isInitialized = true;
  // The list is moved out first, so each subscriber runs once and the loop walks a vector that no
  // subscriber can change.
  const std::vector<std::function<void()>> subscribers = std::exchange(_onInitialized, {});
  for (const auto& action : subscribers) {
    if (action) action();
  }
}

// Before release the action is stored; afterwards it runs inside this call. The list has no lock,
// so call this on the main thread.
void FenraGdprManager::SubscribeOnInitialize(std::function<void()> action) {
  if (!action) return;
  if (_isInitialized) {
    action();
    return;
  }
  _onInitialized.push_back(std::move(action));
}

bool FenraGdprManager::IsDoNotSell() {
  if (!g_isDoNotSell) {
    const Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
    // Only a stored 1 reads as true; 0, 2 or an absent key gives false. With no store, false is
    // cached as well and stays until it is set or forgotten.
    g_isDoNotSell = prefs != nullptr && prefs->GetInt(DO_NOT_SELL_KEY, 0) == 1;
  }
  return *g_isDoNotSell;
}

void FenraGdprManager::SetIsDoNotSell(bool value) {
  // An empty cache equals neither value, so a first call with false still writes 0; a second false
  // returns here.
  if (g_isDoNotSell == value) return;
  g_isDoNotSell = value;
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) {
    return Fenra::Guard::Warn("FenraGdprManager.IsDoNotSell", "no saved-preferences store is installed; the choice is kept for this run");
  }
  prefs->SetInt(DO_NOT_SELL_KEY, value ? 1 : 0);
}

void FenraGdprManager::ForgetDoNotSell() { g_isDoNotSell.reset(); }

FenraGdprType FenraGdprManager::GdprType() {
  const Platform::ConsentSdk* sdk = Platform::ConsentSdk::Current();
  if (sdk == nullptr) return FenraGdprType::None;
  switch (sdk->ConsentStatus()) {
    case Platform::ConsentStatus::Obtained: return FenraGdprType::Default;
    case Platform::ConsentStatus::NotRequired:
      return FenraGdprUtilities::IsCustomGdprRegion() ? FenraGdprType::Custom : FenraGdprType::None;
    case Platform::ConsentStatus::Unknown:
    case Platform::ConsentStatus::Required: break;
  }
  return FenraGdprType::None;
}

namespace {

// Main thread.
void ShowPrivacyOptionsFormNow() {
  // Looked up again because this can run from the queue after a form load, when the SDK may have
  // gone.
  Platform::ConsentSdk* sdk = Platform::ConsentSdk::Current();
  if (sdk == nullptr) return Fenra::Guard::Warn("FenraGdprManager.ShowPrivacyOptionsForm", "no consent SDK is installed");
  sdk->ShowPrivacyOptionsForm([](Error error) {
    ThreadDispatcher::AddAction([error] {
      if (error) Engine::Log::Write(Engine::LogLevel::Error, "Show privacy options form with error: " + *error);
    });
  });
}

}  // namespace

void FenraGdprManager::ShowPrivacyOptionsForm() {
  Platform::ConsentSdk* sdk = Platform::ConsentSdk::Current();
  if (sdk == nullptr) return Fenra::Guard::Warn("FenraGdprManager.ShowPrivacyOptionsForm", "no consent SDK is installed");
  if (sdk->IsConsentFormAvailable()) return ShowPrivacyOptionsFormNow();
  sdk->LoadConsentForm([](bool loaded, Error error) {
    ThreadDispatcher::AddAction([loaded, error] {
      if (error) {
        Engine::Log::Write(Engine::LogLevel::Error, "Loading consent form with error: " + *error);
        return;
      }
      // Goes straight to showing, so a load is never followed by another load. Not loaded and
      // without an error, the request ends silently.
      if (loaded) ShowPrivacyOptionsFormNow();
    });
  });
}

void FenraGdprManager::OpenCustomGdpr() {
  // Reads the instance directly, so opening the panel never creates a manager.
  if (instance == nullptr) return;
  if (CustomGdpr* panel = instance->customGdpr.Get()) panel->Open();
}

void FenraGdprManager::CloseCustomGdpr() {
  if (instance == nullptr) return;
  if (CustomGdpr* panel = instance->customGdpr.Get()) panel->Close();
}

}  // namespace FenraStudio::FenraLibs::GDPR
