#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/events/listener_list.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::UI {
class Text;
}

namespace FenraStudio::FenraLibs::Gdpr::Scripts {

// The standalone region consent panel: asks where the player is and, in the listed countries and
// in California and Virginia, shows a welcome with the terms and privacy links and an accept
// button; elsewhere it closes at once. Its labels speak the device's language, filled when it
// first shows. Closing raises OnAcceptAndContinueClicked once and destroys the panel.
class GdprScript : public Engine::Component {
 public:
  struct IpLocationInfo {
    std::string country;
    std::string region;
  };

  // The countries that get the panel, in this order.
  static constexpr std::array<std::string_view, 32> GdprCountryCodes{
      "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "GR", "ES", "FR", "HR", "IT", "CY", "LV", "LT", "LU",
      "HU", "MT", "NL", "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE", "IS", "LI", "NO", "CH", "GB"};

  Engine::WeakRef<Engine::UI::Text> textHeader;
  Engine::WeakRef<Engine::UI::Text> textAcceptButton;
  Engine::WeakRef<Engine::UI::Text> textDescription;

  // Raised when the panel closes, whichever way.
  Fenra::UI::Events::ListenerList<> OnAcceptAndContinueClicked;

  // Empty until the panel shows: then "" for a listed country, "_US_Ca" or "_US_Vi" for the two
  // states.
  const std::string& IPCountryCode() const { return ipCountryCode_; }

  // Once: asks the platform's region lookup without waiting on the main thread, then shows the
  // panel for a listed place, or closes it: a place outside the list saves the panel as passed,
  // a failed lookup saves nothing (the next start asks again).
  Engine::Task<void> ShowGdprPanel();
  // The accept button: saves the panel as passed, then closes it.
  void AcceptAndContinue();
  // Raises OnAcceptAndContinueClicked (once), hides the panel and destroys it.
  void Close();

  // The panel's code for a place, or none when the place gets no panel.
  static std::optional<std::string> PanelCodeFor(const IpLocationInfo& place);

 protected:
  // Fills the labels for the device language.
  void Start() override;

 private:
  void Enter(std::string code);
  // `remember`: save the panel as passed.
  void Leave(bool remember);

  std::string ipCountryCode_;
  bool asked_ = false;
  bool closed_ = false;
};

}  // namespace FenraStudio::FenraLibs::Gdpr::Scripts
