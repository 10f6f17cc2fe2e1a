#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Fenra {

// The player's card in the main menu's header: the selected avatar, the badge of the popularity
// rank and the user name; a tap opens the profile popup. The badge is read each time the widget
// is enabled; the avatar and the name also follow every change of the selected avatar and of the
// user name while the widget is enabled (a name given in the profile popup shows at once).
class ProfileModule final : public Engine::Component {
 public:
  // Prefab set-up; usernameText may be left unset.
  Engine::WeakRef<Engine::UI::Image> avatar;
  Engine::WeakRef<Engine::UI::Image> badge;
  Engine::WeakRef<Engine::UI::Text> usernameText;

  // Shows the mini sprite of the selected avatar.
  void UpdateAvatar();
  // Writes the user name into the name label, when there is one.
  void UpdateUsername();
  // Opens the profile popup (not waited for).
  void OnClickShowProfile();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Subscription avatarChanged_;
  Engine::Subscription usernameChanged_;
};

}  // namespace Fenra
