#pragma once

#include <functional>
#include <string>

namespace Platform {

// The consent-management service: asks whether a consent form is needed and shows it.
// Completions may arrive on another thread.
class ConsentService {
 public:
  enum class Outcome {
    NotRequired,  // no form needed
    Obtained,     // a form was shown and answered
    Failed,       // the request failed
    Never,        // the service never answers
  };
  using Completion = std::function<void(Outcome outcome, const std::string& error)>;

  virtual ~ConsentService() = default;
  // Sends the consent-information request (and shows a form when one is needed).
  virtual void RequestConsent(bool underAgeOfConsent, Completion done) = 0;

  static ConsentService* Current();
  // Installs a service (not owned); nullptr uninstalls. Returns the previous one.
  static ConsentService* SetCurrent(ConsentService* service);
};

}  // namespace Platform
