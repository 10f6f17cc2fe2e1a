/*
 * Plays a consent provider from configured options: an information update sets a stored status,
 * and that status decides whether ads may be requested and whether a form can show. A form crosses
 * threads twice: the call posts to the main thread, where the screen shows it, and the player's
 * answer posts the completion back to the worker. The mutex covers the state these threads share,
 * while the options are const and read without it. Completions are called with the mutex released,
 * so one may query the status.
 */
#include "platform/consent/simulated_consent_sdk.h"

#include "engine/log.h"
#include "engine/settings.h"

#include <chrono>
#include <string>
#include <utility>

namespace Platform {
namespace {

// Unknown counts as no form, so neither form is available before the first successful update or
// after Reset.
bool FormExists(ConsentStatus status) { return status == ConsentStatus::Required || status == ConsentStatus::Obtained; }

// The constructor applies this too, so options_.delayMs is at least 0 however the options arrive:
// -50 becomes 0.
SimulatedConsentSdk::Options NonNegativeDelay(SimulatedConsentSdk::Options options) {
  if (options.delayMs < 0) options.delayMs = 0;
  return options;
}

// An empty completion is allowed; calling an empty std::function would throw
// std::bad_function_call.
void Complete(const ConsentSdk::Completion& done, std::optional<std::string> error) {
  if (done) done(std::move(error));
}

}  // namespace

SimulatedConsentSdk::Options SimulatedConsentSdk::OptionsFromSettings() {
  const Engine::Settings& settings = Engine::Settings::Current();
  Options options;
  const std::string text = settings.GetString("consentOutcome", "notRequired");
  if (const auto outcome = ParseOutcome(text)) {
    options.outcome = *outcome;
  } else {
    Engine::Log::Warning(
        "SimulatedConsentSdk: consentOutcome '{}' is not one of notRequired, obtained, required, failed, never; "
        "notRequired is used",
        text);
  }
  options.delayMs = settings.GetInt("consentDelayMs", 0);
  return NonNegativeDelay(options);
}

// The match is exact, case included: "Required" gives none, and OptionsFromSettings then keeps the
// default outcome.
std::optional<SimulatedConsentSdk::Outcome> SimulatedConsentSdk::ParseOutcome(std::string_view text) {
  if (text == "notRequired") return Outcome::NotRequired;
  if (text == "obtained") return Outcome::Obtained;
  if (text == "required") return Outcome::Required;
  if (text == "failed") return Outcome::Failed;
  if (text == "never") return Outcome::Never;
  return std::nullopt;
}

SimulatedConsentSdk::SimulatedConsentSdk() : SimulatedConsentSdk(OptionsFromSettings()) {}

SimulatedConsentSdk::SimulatedConsentSdk(Options options) : options_(NonNegativeDelay(options)) {}

SimulatedConsentSdk::~SimulatedConsentSdk() {
  // Goes first: it expires the weak pointers held by queued actions and form answers, so one that
  // runs later returns before touching this object. They check once and then go on using it, so
  // destruction must not overlap them.
  alive_.reset();
  if (screen_ != nullptr) {
    screen_->Hide(NodeConsentForm::Form::Consent);
    screen_->Hide(NodeConsentForm::Form::PrivacyOptions);
  }
}

void SimulatedConsentSdk::SetFormScreen(NodeConsentForm* screen) {
  std::lock_guard lock(mutex_);
  screen_ = screen;
  main_ = Engine::MainThreadHandle();
}

void SimulatedConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion done) {
  {
    std::lock_guard lock(mutex_);
    lastParameters_ = parameters;
  }
  Engine::Log::Debug("SimulatedConsentSdk: consent information update (under the age of consent: {})",
                     parameters.tagForUnderAgeOfConsent);
  // The parameters are already recorded by now; `done` is dropped uncalled.
  if (options_.outcome == Outcome::Never) {
    Engine::Log::Info("SimulatedConsentSdk: configured never to answer");
    return;
  }
  // The status changes only after the delay and before the completion runs, so a completion that
  // reads it sees the new value.
  worker_.Post(
      [this, done = std::move(done)] {
        if (options_.outcome == Outcome::Failed) return Complete(done, kFailureMessage);
        {
          std::lock_guard lock(mutex_);
          switch (options_.outcome) {
            case Outcome::NotRequired: status_ = Platform::ConsentStatus::NotRequired; break;
            case Outcome::Obtained: status_ = Platform::ConsentStatus::Obtained; break;
            case Outcome::Required:
              // Consent given earlier in the run holds.
              if (status_ != Platform::ConsentStatus::Obtained) status_ = Platform::ConsentStatus::Required;
              break;
            // Neither gets here: Never returned before posting, and Failed completed above.
            case Outcome::Failed:
            case Outcome::Never: break;
          }
        }
        Complete(done, std::nullopt);
      },
      std::chrono::milliseconds(options_.delayMs));
}

void SimulatedConsentSdk::LoadAndShowConsentFormIfRequired(Completion done) {
  // Unknown also takes this path: before a successful update the call completes without an error
  // and shows nothing. Posting keeps the completion on the worker thread instead of running it
  // inside this call.
  if (ConsentStatus() != Platform::ConsentStatus::Required) {
    worker_.Post([done = std::move(done)] { Complete(done, std::nullopt); });
    return;
  }
  ShowForm(NodeConsentForm::Form::Consent, std::move(done));
}

bool SimulatedConsentSdk::CanRequestAds() const {
  const Platform::ConsentStatus status = ConsentStatus();
  return status == Platform::ConsentStatus::NotRequired || status == Platform::ConsentStatus::Obtained;
}

ConsentStatus SimulatedConsentSdk::ConsentStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

bool SimulatedConsentSdk::IsConsentFormAvailable() const { return FormExists(ConsentStatus()); }

void SimulatedConsentSdk::LoadConsentForm(LoadCompletion done) {
  // Sampled at the call, not when the job runs, so a Reset in between does not change the answer.
  const bool loaded = IsConsentFormAvailable();
  worker_.Post([loaded, done = std::move(done)] {
    if (done) done(loaded, loaded ? std::nullopt : std::optional<std::string>(kNoFormMessage));
  });
}

void SimulatedConsentSdk::ShowPrivacyOptionsForm(Completion done) {
  if (!IsConsentFormAvailable()) {
    worker_.Post([done = std::move(done)] { Complete(done, kNoFormMessage); });
    return;
  }
  ShowForm(NodeConsentForm::Form::PrivacyOptions, std::move(done));
}

void SimulatedConsentSdk::Reset() {
  std::lock_guard lock(mutex_);
  // Also forgets consent given earlier in the run, so with the outcome "required" the next update
  // asks for it again.
  status_ = Platform::ConsentStatus::Unknown;
}

std::optional<ConsentRequestParameters> SimulatedConsentSdk::LastParameters() const {
  std::lock_guard lock(mutex_);
  return lastParameters_;
}

void SimulatedConsentSdk::ShowForm(NodeConsentForm::Form form, Completion done) {
  // Copied under the lock and used after it, so Post does not run with the mutex held.
  Engine::MainThreadHandle main;
  {
    std::lock_guard lock(mutex_);
    main = main_;
  }
  // The action is copyable, as the queue wants: its copies share the completion.
  auto pending = std::make_shared<Completion>(std::move(done));
  const std::weak_ptr<int> alive = alive_;
  const bool queued = main.Post([this, alive, form, pending] {
    if (alive.expired()) return;
    NodeConsentForm* screen = nullptr;
    {
      std::lock_guard lock(mutex_);
      screen = screen_;
    }
    if (screen == nullptr) {
      worker_.Post([pending] { Complete(*pending, kNoScreenMessage); });
      return;
    }
    // An answer moves the completion out of `pending`. When Show returns false its callback is
    // dropped unused, and `pending` still holds the completion for the error below.
    const bool shown = screen->Show(form, [this, alive, pending](NodeConsentForm::Answer answer) {
      if (!alive.expired()) Answered(answer, std::move(*pending));
    });
    if (!shown) worker_.Post([pending] { Complete(*pending, kAlreadyShowingMessage); });
  });
  if (!queued) worker_.Post([pending] { Complete(*pending, kNoScreenMessage); });
}

// Closing is not an error: the completion gets none either way, so a caller must read the status
// to tell the answers apart.
void SimulatedConsentSdk::Answered(NodeConsentForm::Answer answer, Completion done) {
  if (answer == NodeConsentForm::Answer::Accepted) {
    std::lock_guard lock(mutex_);
    status_ = Platform::ConsentStatus::Obtained;
  }
  Engine::Log::Info("SimulatedConsentSdk: the form was {}",
                    answer == NodeConsentForm::Answer::Accepted ? "accepted" : "closed");
  worker_.Post([done = std::move(done)] { Complete(done, std::nullopt); });
}

}  // namespace Platform
