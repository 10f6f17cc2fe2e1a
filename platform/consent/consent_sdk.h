#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Settings;
}

namespace Platform {

// What the consent SDK knows of the player's consent after its last information update.
enum class ConsentStatus {
  Unknown,      // no update has answered yet (or the SDK was reset)
  NotRequired,  // no consent is needed where the player is
  Required,     // a consent form must be answered
  Obtained,     // the player has answered the consent form
};
std::string_view ToString(ConsentStatus status);

// Where the SDK acts as if a test device were, whatever the device's real place.
enum class ConsentDebugGeography { Disabled, EEA, NotEEA };
// "disabled", "EEA", "notEEA"; none for anything else.
std::optional<ConsentDebugGeography> ParseConsentDebugGeography(std::string_view text);

// The SDK's debug settings: they apply only on the test devices listed (by their hashed ids).
struct ConsentDebugSettings {
  ConsentDebugGeography debugGeography = ConsentDebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;

  static constexpr const char* kDefaultTestDeviceHashedId = "2B7C41D09E3A58F6C1B0D7E29A4F3C85";
  // From the settings `consentDebugGeography` ("EEA"; "disabled" and "notEEA" besides, anything
  // else is warned about and gives the default) and `consentTestDeviceHashedId`
  // (kDefaultTestDeviceHashedId; an empty one lists no test device).
  static ConsentDebugSettings FromSettings(const Engine::Settings& settings);

  bool operator==(const ConsentDebugSettings&) const = default;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;

  bool operator==(const ConsentRequestParameters&) const = default;
};

// The consent-management SDK: asks whether the player must consent where they are, shows the
// consent form when so, and the privacy options form on request. Calls may come from any thread;
// completions come on the SDK's own thread, never inside the call.
class ConsentSdk {
 public:
  // None: done; else the SDK's message.
  using Completion = std::function<void(std::optional<std::string> error)>;
  using LoadCompletion = std::function<void(bool loaded, std::optional<std::string> error)>;

  virtual ~ConsentSdk() = default;

  // Asks for the player's consent information; the status, the form's availability and
  // CanRequestAds answer from it once `done` has come without an error.
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion done) = 0;
  // Shows the consent form when the status asks for one, and completes when the player has
  // answered or closed it; completes at once when no form is needed.
  virtual void LoadAndShowConsentFormIfRequired(Completion done) = 0;
  // Whether ads may be requested now: consent obtained or not required.
  virtual bool CanRequestAds() const = 0;
  virtual Platform::ConsentStatus ConsentStatus() const = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual void LoadConsentForm(LoadCompletion done) = 0;
  // Shows the form where the player reviews or changes their choice.
  virtual void ShowPrivacyOptionsForm(Completion done) = 0;
  // Forgets the consent information: the status is Unknown again.
  virtual void Reset() = 0;

  // Any thread.
  static ConsentSdk* Current();
  // Installs an SDK (not owned); nullptr uninstalls. Returns the previous one.
  static ConsentSdk* SetCurrent(ConsentSdk* sdk);
};

}  // namespace Platform
