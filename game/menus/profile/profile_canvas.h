#pragma once

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Image;
class InputField;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

class AvatarButton;

// The profile popup: the player's avatar and user name. One instance.
//
// Two panels: the avatar panel, a grid of the data store's avatars (list position 0 is never
// offered, hidden avatars get an invisible button), where a locked avatar is unlocked for good by
// a rewarded ad; and the name panel, whose submission sends the name to the game server. The
// popup opens only while the device is online and the game-server client is active.
//
// Names follow the server's rule: the name kept of a typed text is its letters and digits
// (GameServerManager::FilterDisplayName), and the submit button is Active only while that holds
// kMinNameUnits to kMaxNameUnits UTF-16 units. The filtered name is what is sent, and it is saved
// as Username (with the change count raised) only once the server has taken it; a failed
// submission leaves the saved name as it was. Whatever ends a submission (an answer, an error or
// a destroyed service), waitingTask drops and the busy indicator goes.
class ProfileCanvas : public SingletonBehaviour<ProfileCanvas, SingleInstanceRule::FirstWins> {
 public:
  static ProfileCanvas* Instance() { return instance; }

  static constexpr int kMinNameUnits = 4;
  static constexpr int kMaxNameUnits = 14;
  // The wait between unfocusing the grid and focusing the pressed avatar, in real milliseconds.
  static constexpr double kFocusDelayMs = 100;

  // True from an accepted Show until the popup has closed.
  bool isActive = false;
  // True while a name submission runs; Hide does nothing then.
  bool waitingTask = false;
  // Raised after the popup has been hidden.
  Engine::Event<> onHide;

  // Prefab set-up: the popup, the avatar panel, the name panel and the busy indicator.
  Engine::WeakRef<UI::UIElement> uiElement;
  Engine::WeakRef<UI::UIElement> avatarSelectionElement;
  Engine::WeakRef<UI::UIElement> usernameElement;
  Engine::WeakRef<UI::UIElement> loading;
  Engine::WeakRef<UI::Base::Button> selectAvatarButton;
  Engine::WeakRef<UI::Base::Button> submitUsernameButton;
  // The large picture of the focused avatar.
  Engine::WeakRef<Engine::UI::Image> selectedAvatarImage;
  Engine::WeakRef<Engine::UI::InputField> usernameInputField;
  // The current name.
  Engine::WeakRef<Engine::UI::Text> usernameText;
  Engine::WeakRef<Engine::Node> closeButton;
  // The rewarded-ad mark on the select button.
  Engine::WeakRef<Engine::Node> selectButtonRewarded;
  Engine::WeakRef<Engine::Node> avatarLight;
  Engine::WeakRef<Engine::Node> avatarLine;
  Engine::WeakRef<Engine::Node> typeYourNickNameText;
  Engine::WeakRef<Engine::Node> editUsernameButton;
  // Shown only when renaming.
  std::vector<Engine::WeakRef<Engine::Node>> secondUsernameChangeElements;

  // The grid: the buttons' parent, and the template that makes one button under it. The buttons
  // shown are laid out row by row, gridColumns to a row, one cell of gridCell apart, from the
  // top centre of content.
  Engine::WeakRef<Engine::Node> content;
  std::function<AvatarButton*(Engine::Node* content)> avatarButtonSample;
  int gridColumns = 4;
  Engine::Vector2 gridCell{220, 220};
  // The buttons of this opening, in the order of the avatar table.
  std::vector<Engine::WeakRef<AvatarButton>> avatarButtons;
  // The button whose avatar is previewed.
  Engine::WeakRef<AvatarButton> focusedAvatarButton;

  // The name kept of a typed text (its letters and digits, at most kMaxNameUnits units), and
  // whether that name may be submitted.
  static std::string FilterName(std::string_view text);
  static bool IsValidName(std::string_view filtered);

  // Prefab set-up: the name field, whose every change reaches OnUsernameChanged.
  void BindUsernameField(Engine::UI::InputField* field);

  // Opens the popup on the avatar panel when allowed; returns at once. Nothing happens, and
  // nothing is pushed on the back-key stack, offline, without an active game-server client, or
  // while the popup is open.
  void Show();
  // Closes the popup unless a name submission runs; returns at once.
  void Hide();
  void OnClickClose() { Hide(); }
  // Focuses an avatar: every button's onSelect.
  void OnSelectAvatar(AvatarButton* avatarButton);
  // Chooses the focused avatar (a locked one after a rewarded ad only); then the name panel when
  // there is no name yet, else the popup closes.
  void OnClickSelectAvatar();
  // Opens the name panel: for a rename with the current name, else empty.
  void OnClickChangeUserName();
  // The text field's change: the submit button follows IsValidName of the filtered text.
  void OnUsernameChanged(const std::string& text);
  // Sends the filtered name to the game server.
  void OnClickSubmitUsername();

 protected:
  void OnSingletonDestroy() override { destroying_ = true; }

 private:
  friend class ProfileSubmission;

  Engine::Task<void> BuildAvatarButtons(int show);
  Engine::Task<void> FocusAvatar(Engine::WeakRef<AvatarButton> avatarButton);
  Engine::Task<void> SelectAvatar(Engine::WeakRef<AvatarButton> avatarButton);
  Engine::Task<void> SubmitUsername(std::string name, bool firstPlay);
  Engine::Task<void> CloseElement();
  // The submission's server step: false for a refusal, an error, an exception or a missing store.
  static Engine::Task<bool> UpdateProfile(std::string name, bool firstPlay);
  void PlaceAvatarButtons();

  // Counts the openings, so a grid build of an earlier opening stops.
  int shows_ = 0;
  bool selecting_ = false;
  // From Hide until the popup element has hidden: a second Hide does nothing.
  bool hiding_ = false;
  bool destroying_ = false;
  Engine::Subscription usernameChanged_;
};

}  // namespace Fenra
