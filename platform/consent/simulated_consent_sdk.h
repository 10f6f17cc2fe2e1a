#pragma once

#include "engine/host.h"
#include "platform/consent/consent_sdk.h"
#include "platform/consent/node_consent_form.h"
#include "platform/worker_thread.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace Platform {

// The consent SDK without a network: every information update gives one configured outcome after
// a configured delay (real time).
//  - "notRequired": no consent is needed (status NotRequired, ads may be requested, no form).
//  - "obtained": consent was given before (status Obtained, ads may be requested; the privacy
//    options form is available).
//  - "required": the consent form must be answered (status Required, no ads until it is). The
//    form shows on the form screen (SetFormScreen) when the game asks to load and show it: accept
//    gives Obtained and ads; close leaves the status Required and no ads. Without a form screen
//    the form cannot show and that call completes with kNoScreenMessage.
//  - "failed": the update completes with kFailureMessage and changes nothing.
//  - "never": the update never completes.
// Every completion comes on the simulator's worker thread; forms show on the main thread (the
// host's that was current when the form screen was set). Destruction drops what has not
// completed. Settings: `consentOutcome` (default "notRequired") and `consentDelayMs` (default 0).
class SimulatedConsentSdk final : public ConsentSdk {
 public:
  enum class Outcome { NotRequired, Obtained, Required, Failed, Never };
  struct Options {
    Outcome outcome = Outcome::NotRequired;
    int delayMs = 0;
  };

  static constexpr const char* kFailureMessage = "The consent information request failed (simulated).";
  static constexpr const char* kNoScreenMessage = "The consent form cannot be shown: there is no screen (simulated).";
  static constexpr const char* kAlreadyShowingMessage = "The form is already showing (simulated).";
  static constexpr const char* kNoFormMessage = "No consent form is available (simulated).";

  static Options OptionsFromSettings();
  // "notRequired", "obtained", "required", "failed", "never"; none for anything else.
  static std::optional<Outcome> ParseOutcome(std::string_view text);

  SimulatedConsentSdk();
  explicit SimulatedConsentSdk(Options options);
  ~SimulatedConsentSdk() override;
  SimulatedConsentSdk(const SimulatedConsentSdk&) = delete;
  SimulatedConsentSdk& operator=(const SimulatedConsentSdk&) = delete;

  // Main thread, before the first request. Where the forms show (not owned; it must outlive the
  // simulator's use of it); null shows none.
  void SetFormScreen(NodeConsentForm* screen);

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion done) override;
  void LoadAndShowConsentFormIfRequired(Completion done) override;
  bool CanRequestAds() const override;
  Platform::ConsentStatus ConsentStatus() const override;
  bool IsConsentFormAvailable() const override;
  void LoadConsentForm(LoadCompletion done) override;
  void ShowPrivacyOptionsForm(Completion done) override;
  void Reset() override;

  const Options& ConfiguredOptions() const { return options_; }
  // The parameters of the last information update, none before the first.
  std::optional<ConsentRequestParameters> LastParameters() const;
  std::thread::id WorkerId() const { return worker_.Id(); }

 private:
  // Shows the form on the main thread; the player's answer completes `done`.
  void ShowForm(NodeConsentForm::Form form, Completion done);
  void Answered(NodeConsentForm::Answer answer, Completion done);

  const Options options_;
  mutable std::mutex mutex_;
  Platform::ConsentStatus status_ = Platform::ConsentStatus::Unknown;
  std::optional<ConsentRequestParameters> lastParameters_;
  NodeConsentForm* screen_ = nullptr;
  Engine::MainThreadHandle main_;
  // Alive while the simulator is: the main thread's actions check it before they touch it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  // Last: stopped and joined first.
  WorkerThread worker_{"consent"};
};

}  // namespace Platform
