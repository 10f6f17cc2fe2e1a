#pragma once

#include "engine/object.h"
#include "game/core/pref_keys.h"
#include "engine/singleton_behaviour.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FenraStudio::FenraLibs::GDPR {

class CustomGdpr;

// Which privacy surface the player is offered.
enum class FenraGdprType {
  Default = 0,  // the consent SDK's privacy options form
  Custom = 1,   // the game's own panel for the US states with privacy rules of their own
  None = 2,     // nothing
};

// The consent manager: runs the consent request of the consent SDK before any ad network starts,
// then releases ad start-up at most once. It also answers which privacy surface applies, keeps the
// player's do-not-sell choice, and opens the privacy options form or the custom panel on request.
// The first manager is the instance, kept across scene loads; a later one stays, as a manager that
// is not the instance.
//
// The SDK completes on its own thread; the manager hands each completion to the main thread
// (ThreadDispatcher) and acts there, so the release, `_initAdManager` and the subscribers run on
// the main thread.
class FenraGdprManager : public SingletonBehaviour<FenraGdprManager, SingleInstanceRule::FirstWins> {
 public:
  static constexpr std::string_view DO_NOT_SELL_KEY = Fenra::PrefKeys::DoNotSell;

  // The custom panel; may be absent.
  Engine::WeakRef<CustomGdpr> customGdpr;
  // Set once ad start-up has been released; read from any thread.
  std::atomic<bool> isInitAdManagerCalled{false};
  // Run on the main thread at the release, when assigned (the game assigns none).
  std::function<void()> _initAdManager;

  // Never null while a scene host runs: the existing manager, else one found in the scene, else a
  // new node "FenraGdprManager" carrying one, kept across scene loads.
  static FenraGdprManager* Instance();

  // Sends the consent-information request (not as under the age of consent, with the consent
  // SDK's debug settings) and closes the custom panel. Returns at once; the outcome arrives later.
  void Init();
  // Releases ad start-up, once: a later call, from any thread, does nothing.
  void InitAdManager();
  // Main thread. Runs the action at the release, in subscription order, or at once when the
  // release has happened. The action outlives nothing: it guards what it reaches.
  void SubscribeOnInitialize(std::function<void()> action);

  // The player's do-not-sell choice, saved under DO_NOT_SELL_KEY (1 chosen, 0 or absent not; any
  // other saved value reads as not chosen). Read once, then kept; a write that changes nothing
  // writes nothing. Main thread.
  static bool IsDoNotSell();
  static void SetIsDoNotSell(bool value);
  // Forgets the kept choice, so the next read asks the store again (a new run, for tests).
  static void ForgetDoNotSell();

  // Obtained: the SDK's form; not required: the custom panel in a custom region (the region is
  // asked only then), else nothing; any other status (or no SDK): nothing.
  static FenraGdprType GdprType();
  // Shows the SDK's privacy options form, loading the consent form first when none is available.
  static void ShowPrivacyOptionsForm();
  static void OpenCustomGdpr();
  static void CloseCustomGdpr();

 protected:
  void OnSingletonAwake() override;
  void OnDuplicateAwake() override {}

 private:
  // Main thread: the steps that follow the SDK's completions.
  void OnConsentInfoUpdated(const std::optional<std::string>& error);
  void OnConsentFormClosed(const std::optional<std::string>& error);
  // With an error: its message as a warning, then the release. Whether there was one.
  bool ReleasedOnError(const std::optional<std::string>& error);
  // Main thread: `_initAdManager`, then the subscribers, then the release is marked.
  void RunReleased();

  // Kept on the manager rather than for the whole process: a new manager (a new run's, a test's)
  // starts unreleased.
  std::vector<std::function<void()>> _onInitialized;
  bool _isInitialized = false;
};

}  // namespace FenraStudio::FenraLibs::GDPR
