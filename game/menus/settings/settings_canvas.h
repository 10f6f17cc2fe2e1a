#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"

#include <string>

namespace Engine {
class Node;
}
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

// The settings popup: four toggles (music, sound effects, vibration, reminder notifications), the
// support mail, the share button, the maker's pages and the language button. The toggles show the
// saved preferences (PrefsHelper) and keep no copy of them: on is the look Active, off Passive.
// Every button that sends the player out of the game sets AppOpenAdManager::IsSafeExit first. A
// page button whose address setting is empty is hidden. One instance.
class SettingsCanvas final : public SingletonBehaviour<SettingsCanvas, SingleInstanceRule::FirstWins> {
 public:
  static SettingsCanvas* Instance() { return instance; }

  // How long the notice that a share was copied stays up, in real milliseconds.
  static constexpr double kCopiedNoticeMs = 2000;

  // Prefab set-up.
  Engine::WeakRef<UI::UIElement> uiElement;
  Engine::WeakRef<UI::Base::Button> musicButton;
  Engine::WeakRef<UI::Base::Button> soundButton;
  Engine::WeakRef<UI::Base::Button> vibrationButton;
  Engine::WeakRef<UI::Base::Button> notificationsButton;
  // The buttons hidden while their address is empty.
  Engine::WeakRef<Engine::Node> supportButton;
  Engine::WeakRef<Engine::Node> shareButton;
  Engine::WeakRef<Engine::Node> twitterButton;
  Engine::WeakRef<Engine::Node> tiktokButton;
  Engine::WeakRef<Engine::Node> instagramButton;
  Engine::WeakRef<Engine::Node> socialPageButton;
  Engine::WeakRef<Engine::Node> privacyButton;
  Engine::WeakRef<Engine::Node> termsButton;
  // "Copied to the clipboard", shown for kCopiedNoticeMs after a share the desktop copied.
  Engine::WeakRef<Engine::Node> copiedNotice;

  bool IsShowing() const;
  // Starts the show, plays the appear sound, pushes Hide onto the back-key stack (once) and
  // redraws the four toggles with force: first the opposite look of each, then its own.
  void Show();
  // Removes its back-key action and starts the hide.
  void Hide();

  // Each inverts its saved setting and sets its toggle's look, without force.
  void OnClickMusic();
  void OnClickSound();
  void OnClickVibration();
  void OnClickNotifications();
  // The prepared support mail (SupportMail) to the supportEmail address.
  void OnClickSupport();
  // Shares the store link under the subject "Tallyquest" and logs the answer.
  void OnClickShare();
  void OnClickTwitter();
  void OnClickTiktok();
  void OnClickInstagram();
  void OnClickSocialPage();
  void OnClickPrivacy();
  void OnClickTerms();
  void OnClickLanguage();

 private:
  void ShowLinkButtons();
  void DrawToggles(bool force, bool opposite);
  // Inverts the saved setting and sets the toggle's look to its new value, without force.
  void Flip(bool (*read)(), void (*write)(bool), const Engine::WeakRef<UI::Base::Button>& toggle);
  // Sets the safe-exit flag and opens the address of the setting.
  void OpenLink(const char* operation, const char* setting);
  Engine::Task<void> ShowCopiedNotice();
};

}  // namespace Fenra
