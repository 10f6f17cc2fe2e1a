/*
 * Runs the profile popup: an avatar grid, then a name entry for a player who has no name yet or
 * wants to change it. Show resets the popup and starts BuildAvatarButtons; a press focuses an
 * avatar, the select button saves it, after a rewarded ad if it is locked, and SubmitUsername
 * sends a name to the server before saving it. Since much of this waits across frames, shared
 * fields guard it: shows_ tells one opening from the next, isActive lasts until the hide has
 * finished, and selecting_, waitingTask and hiding_ keep work from overlapping.
 */
#include "game/menus/profile/profile_canvas.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/menus/profile/avatar_button.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"
#include "platform/device.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace Fenra {

namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using State = Enums::UI::State;

// UTF-16 units of a valid UTF-8 text: one per code point, two for those beyond the basic plane.
int Utf16Units(std::string_view utf8) {
  // Continuation bytes have the form 10xxxxxx and add nothing. The bytes 61 C3 A9 ("a" and "é")
  // give 2; the single code point F0 9F 98 80 also gives 2, because its first byte passes both
  // tests.
  int units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // the first byte of a code point
    if (byte >= 0xF0) ++units;           // a four-byte sequence: a surrogate pair
  }
  return units;
}

// A reachable network is not enough: the server manager must exist and have its client active. A
// missing device or manager counts as offline, and Show then does nothing.
bool Online() {
  const Platform::Device* device = Platform::Device::Current();
  const Database::GameServerManager* server = Database::GameServerManager::Instance();
  return device != nullptr && device->InternetReachable() && server != nullptr && server->clientActive;
}

void SetActiveOf(const Engine::WeakRef<Engine::Node>& node, bool active) {
  if (Engine::Node* target = node.Get()) target->SetActive(active);
}

void SetAllActive(const std::vector<Engine::WeakRef<Engine::Node>>& nodes, bool active) {
  for (const Engine::WeakRef<Engine::Node>& node : nodes) SetActiveOf(node, active);
}

void PlaySound(SoundType type) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(type);
}

std::string Translated(const std::string& text) {
  if (const LocalizationManager* localization = LocalizationManager::Instance()) {
    return localization->GetTranslatedText(text);
  }
  return text;
}

// Switches the picture's node on first, because changing an existing name hides it. If no sprite
// is found, the picture shown before stays.
void ShowAvatarPicture(Engine::UI::Image* image, int avatarIndex) {
  if (image == nullptr) return;
  image->GetNode()->SetActive(true);
  const ResourceManager* resources = ResourceManager::Instance();
  if (resources == nullptr) return;
  const std::optional<std::string> sprite = resources->GetAvatarSelectionSprite(std::to_string(avatarIndex));
  if (sprite) image->SetSprite(*sprite);
}

bool HasName() { return PrefsHelper::Username() != PrefsHelper::kNoUsername; }

}  // namespace

// Holds a name submission open: waitingTask is set while it lives, and however the submission
// ends (an answer, an exception travelling out, or the task dropped), waitingTask drops and the
// busy indicator goes. Nothing is touched while the popup itself is being destroyed.
class ProfileSubmission {
 public:
  // The canvas must not be null here: it is dereferenced at once, and only held weakly afterwards.
  explicit ProfileSubmission(ProfileCanvas* canvas) : canvas_(canvas) { canvas->waitingTask = true; }
  ProfileSubmission(const ProfileSubmission&) = delete;
  ProfileSubmission& operator=(const ProfileSubmission&) = delete;
  ~ProfileSubmission() { End(); }

  // Ends the submission now (the busy indicator, if still up, is taken down at once).
  void End() {
    // SubmitUsername ends the submission itself and the destructor calls this again later. Without
    // the flag, that second call could clear the waitingTask of a newer submission.
    if (ended_) return;
    ended_ = true;
    ProfileCanvas* canvas = canvas_.Get();
    if (canvas == nullptr || canvas->destroying_) return;
    canvas->waitingTask = false;
    UI::UIElement* busy = canvas->loading.Get();
    // On the normal path SubmitUsername has already hidden the indicator; this covers a submission
    // that stops before it gets there.
    if (busy != nullptr && busy->IsActive()) busy->StartTask(busy->ForceHide());
  }

 private:
  Engine::WeakRef<ProfileCanvas> canvas_;
  bool ended_ = false;
};

std::string ProfileCanvas::FilterName(std::string_view text) { return Database::GameServerManager::FilterDisplayName(text); }

bool ProfileCanvas::IsValidName(std::string_view filtered) {
  // Expects text that has been through FilterName; both bounds are allowed lengths.
  const int units = Utf16Units(filtered);
  return units >= kMinNameUnits && units <= kMaxNameUnits;
}

void ProfileCanvas::BindUsernameField(Engine::UI::InputField* field) {
  usernameInputField = field;
  // Drops the earlier subscription first, so a replaced field no longer reports here and a null
  // field leaves none behind.
  usernameChanged_ = {};
  if (field == nullptr) return;
  const Engine::WeakRef<ProfileCanvas> self(this);
  usernameChanged_ = field->OnValueChanged().Subscribe([self](const std::string& text) {
    if (ProfileCanvas* canvas = self.Get()) canvas->OnUsernameChanged(text);
  });
}

void ProfileCanvas::Show() {
  if (!Online()) return;
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail("ProfileCanvas.Show", "the popup element is missing");
  if (element->IsActive()) return;

  isActive = true;
  // Tasks that wait remember this number and compare it afterwards, which tells them whether the
  // popup was closed and opened again meanwhile.
  ++shows_;
  // SelectAvatar leaves this set when the popup closes during its ad, so each opening has to clear
  // it.
  selecting_ = false;
  if (UI::UIElement* busy = loading.Get()) StartTask(busy->ForceHide());
  waitingTask = false;
  StartTask(element->Show());

  SetActiveOf(selectButtonRewarded, false);
  // Stays passive until FocusAvatar finds a focused avatar other than the saved one.
  if (UI::Base::Button* select = selectAvatarButton.Get()) StartTask(select->SetState(State::Passive, true));
  if (UI::UIElement* names = usernameElement.Get()) StartTask(names->ForceHide());
  if (UI::UIElement* avatars = avatarSelectionElement.Get()) StartTask(avatars->Show());
  SetActiveOf(avatarLight, false);
  SetAllActive(secondUsernameChangeElements, false);

  const int selected = PrefsHelper::SelectedAvatar();
  ShowAvatarPicture(selectedAvatarImage.Get(), selected);
  // SubmitUsername adds 1 to the count for each accepted name, so the edit button shows at a count
  // of 1 and is gone at 2.
  SetActiveOf(editUsernameButton, HasName() && PrefsHelper::UsernameChangeCount() < 2);
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &ProfileCanvas::Hide));
  }
  // Avatar 0 means that none has been chosen, so the close button appears only for a player who
  // has both an avatar and a name.
  SetActiveOf(closeButton, selected != 0 && HasName());
  if (Engine::UI::Text* name = usernameText.Get()) {
    name->SetText(HasName() ? PrefsHelper::Username() : Translated("New Player"));
  }
  StartTask(BuildAvatarButtons(shows_));
}

// Empties the grid, waits a frame and fills it from the data store. The argument is the number of
// the opening it was started for.
Engine::Task<void> ProfileCanvas::BuildAvatarButtons(int show) {
  avatarButtons.clear();
  focusedAvatarButton = {};
  Engine::Node* grid = content.Get();
  if (grid == nullptr) {
    Guard::Fail("ProfileCanvas.Show", "the avatar grid is missing");
    co_return;
  }
  for (Engine::Node* child : grid->Children()) Engine::Destroy(child);
  co_await Engine::NextFrame();
  // During the frame the popup may have closed, or closed and opened again; a newer opening runs
  // its own build, and going on here would fill the grid twice. The grid is then fetched anew, as
  // it may have been destroyed.
  if (!isActive || shows_ != show) co_return;
  grid = content.Get();
  const Database::Database* store = Database::Database::Instance();
  if (grid == nullptr || store == nullptr || !avatarButtonSample) {
    Guard::Fail("ProfileCanvas.Show", "the avatar grid, its template or the data store is missing");
    co_return;
  }
  const std::vector<Classes::AvatarData> records = store->avatarDatas;
  const int selected = PrefsHelper::SelectedAvatar();
  // Begins at 1 because the first record gets no button: a table of five records gives four
  // buttons. Hidden avatars do get one, which Initialize switches off.
  for (std::size_t i = 1; i < records.size(); ++i) {
    AvatarButton* button = avatarButtonSample(grid);
    if (button == nullptr) continue;
    button->GetNode()->SetName("Avatar" + std::to_string(records[i].avatarIndex));
    button->Initialize(records[i]);
    avatarButtons.emplace_back(button);
    if (records[i].avatarIndex == selected) {
      // Takes the same path as a press, so the saved avatar gets its picture and its delayed
      // focus. If that avatar is hidden, nothing is focused.
      OnSelectAvatar(button);
    } else {
      button->Focus(false);
    }
  }
  PlaceAvatarButtons();
  // The buttons keep these callbacks, so they refer to the popup weakly.
  const Engine::WeakRef<ProfileCanvas> self(this);
  for (const Engine::WeakRef<AvatarButton>& entry : avatarButtons) {
    if (AvatarButton* button = entry.Get()) {
      button->onSelect = [self](AvatarButton* pressed) {
        if (ProfileCanvas* canvas = self.Get()) canvas->OnSelectAvatar(pressed);
      };
    }
  }
}

void ProfileCanvas::PlaceAvatarButtons() {
  // A column count of zero or less falls back to one, as the count is used as a divisor below.
  const int columns = gridColumns > 0 ? gridColumns : 1;
  int cell = 0;
  for (const Engine::WeakRef<AvatarButton>& entry : avatarButtons) {
    AvatarButton* button = entry.Get();
    // A hidden avatar takes no cell, so the visible ones close up without a gap.
    if (button == nullptr || button->avatarData.isHidden) continue;
    const int row = cell / columns;
    const int column = cell % columns;
    // Centres the columns on the grid's middle. With 4 columns, cell 5 is row 1, column 1: x is (1
    // - 1.5) = -0.5 cell widths and y is -(1 + 0.5) = -1.5 cell heights, measured down from the
    // top.
    const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2.0f) * gridCell.x;
    const float y = -(static_cast<float>(row) + 0.5f) * gridCell.y;
    auto* rect = Engine::UI::RectTransform::Of(button->GetNode());
    rect->AnchorAt(Engine::UI::RectTransform::kTopCenter, Engine::UI::RectTransform::kCenter, {x, y}, rect->SizeDelta());
    ++cell;
  }
}

// Shows the picked avatar at once and takes the focus from every button; the new focus follows in
// FocusAvatar after a short delay. Nothing is saved until the select button is pressed.
void ProfileCanvas::OnSelectAvatar(AvatarButton* avatarButton) {
  if (avatarButton == nullptr || avatarButton->avatarData.isHidden) return;
  PlaySound(SoundType::SFX_UI_Levelend_AvatarStop);
  focusedAvatarButton = avatarButton;
  ShowAvatarPicture(selectedAvatarImage.Get(), avatarButton->avatarData.avatarIndex);
  for (const Engine::WeakRef<AvatarButton>& entry : avatarButtons) {
    if (AvatarButton* button = entry.Get()) button->Focus(false);
  }
  StartTask(FocusAvatar(avatarButton));
}

// Each press starts its own wait. If A and then B are pressed within the delay, A's wait finds B
// in focusedAvatarButton and stops, so only B grows.
Engine::Task<void> ProfileCanvas::FocusAvatar(Engine::WeakRef<AvatarButton> avatarButton) {
  co_await Engine::DelayMs(kFocusDelayMs);
  // A later press has taken the focus; its own wait ends the focus.
  if (focusedAvatarButton != avatarButton) co_return;
  AvatarButton* focused = avatarButton.Get();
  if (focused == nullptr) co_return;
  focused->Focus(true);
  SetActiveOf(selectButtonRewarded, focused->avatarData.isLocked);
  if (focused->avatarData.avatarIndex != PrefsHelper::SelectedAvatar()) {
    if (UI::Base::Button* select = selectAvatarButton.Get()) StartTask(select->SetState(State::Active, false));
  }
}

void ProfileCanvas::OnClickSelectAvatar() {
  if (!isActive || selecting_) return;
  AvatarButton* focused = focusedAvatarButton.Get();
  if (focused == nullptr) return Guard::Warn("ProfileCanvas.OnClickSelectAvatar", "no avatar is focused");
  // Set before the task starts, so a second press cannot start another ad or save a second choice.
  selecting_ = true;
  StartTask(SelectAvatar(focused));
}

Engine::Task<void> ProfileCanvas::SelectAvatar(Engine::WeakRef<AvatarButton> avatarButton) {
  const int show = shows_;
  // A copy, because the button may be destroyed while the ad runs, for example when the grid is
  // rebuilt.
  const Classes::AvatarData chosen = avatarButton->avatarData;
  if (chosen.isLocked) {
    Engine::Task<RewardedAdResult> ad = MyAdManager::ShowRewardedAdAsync();
    const RewardedAdResult result = co_await ad;
    if (result != RewardedAdResult::Rewarded) {
      // Only for the same opening: a newer one has already cleared the flag and may have a
      // selection of its own running.
      if (shows_ == show) selecting_ = false;
      co_return;
    }
    // The ad was watched: the avatar is unlocked for good, even when the popup has closed meanwhile.
    if (Database::Database* store = Database::Database::Instance()) {
      store->UpdateAvatarData(chosen.avatarIndex, false, false);
    } else {
      Guard::Fail("ProfileCanvas.OnClickSelectAvatar", "there is no data store; the unlock is not saved");
    }
    if (AvatarButton* button = avatarButton.Get()) {
      // Goes through Initialize so that the button's stored record and its locked look change
      // together; otherwise the next press would ask for an ad again.
      Classes::AvatarData unlocked = button->avatarData;
      unlocked.isLocked = false;
      button->Initialize(unlocked);
    }
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->ProfileRewardedAvatarEvent();
  }
  // Saved before the check below, so the choice counts even if the popup was closed during the ad.
  // Only the steps on screen depend on the popup still being open.
  PrefsHelper::SetSelectedAvatar(chosen.avatarIndex);
  if (!isActive || shows_ != show) co_return;
  selecting_ = false;
  SetActiveOf(selectButtonRewarded, false);
  // A player without a name is led on to the name entry instead of closing the popup.
  if (HasName()) {
    Hide();
  } else {
    OnClickChangeUserName();
  }
}

void ProfileCanvas::OnClickChangeUserName() {
  if (UI::UIElement* avatars = avatarSelectionElement.Get()) StartTask(avatars->Hide());
  if (UI::UIElement* names = usernameElement.Get()) StartTask(names->Show());
  Engine::UI::InputField* field = usernameInputField.Get();
  // There are two layouts: a rename starts from the current name, hides the picture and offers the
  // close button, while a first name starts empty, keeps the picture and has no close button.
  if (HasName()) {
    if (field != nullptr) field->SetText(PrefsHelper::Username());
    SetActiveOf(avatarLight, false);
    if (Engine::UI::Image* image = selectedAvatarImage.Get()) image->GetNode()->SetActive(false);
    SetAllActive(secondUsernameChangeElements, true);
    SetActiveOf(typeYourNickNameText, false);
    SetActiveOf(closeButton, true);
  } else {
    if (field != nullptr) field->SetText("");
    SetActiveOf(avatarLight, true);
    SetActiveOf(typeYourNickNameText, true);
    if (Engine::UI::Image* image = selectedAvatarImage.Get()) image->GetNode()->SetActive(true);
    SetActiveOf(avatarLine, true);
    SetActiveOf(closeButton, false);
    SetAllActive(secondUsernameChangeElements, false);
  }
  // Asked for after the text is filled in, so the button starts out passive even when the field
  // holds a valid old name; later edits decide through OnUsernameChanged.
  if (UI::Base::Button* submit = submitUsernameButton.Get()) StartTask(submit->SetState(State::Passive, true));
}

void ProfileCanvas::OnUsernameChanged(const std::string& text) {
  UI::Base::Button* submit = submitUsernameButton.Get();
  if (submit == nullptr) return;
  // Uses the same filter and length test as the submit itself, so the button lights up only for
  // text that would be accepted there.
  StartTask(submit->SetState(IsValidName(FilterName(text)) ? State::Active : State::Passive, false));
}

void ProfileCanvas::OnClickSubmitUsername() {
  if (!isActive || waitingTask) return;
  const Engine::UI::InputField* field = usernameInputField.Get();
  if (field == nullptr) return Guard::Fail("ProfileCanvas.OnClickSubmitUsername", "the text field is missing");
  // Filtered again here, as the field holds the raw text. The filtered form is what gets sent,
  // saved and shown.
  std::string name = FilterName(field->Text());
  if (!IsValidName(name)) {
    return Guard::Warn("ProfileCanvas.OnClickSubmitUsername", "the name needs 4 to 14 letters or digits");
  }
  // Whether this is the first name is settled now, before an accepted submission stores one and
  // HasName changes.
  StartTask(SubmitUsername(std::move(name), !HasName()));
}

// Turns every failure, a missing store or an exception included, into false, so the caller has a
// single path for a name that was not accepted.
Engine::Task<bool> ProfileCanvas::UpdateProfile(std::string name, bool firstPlay) {
  Database::Database* store = Database::Database::Instance();
  if (store == nullptr) co_return Guard::Fail("ProfileCanvas.OnClickSubmitUsername", "there is no data store", false);
  try {
    Engine::Task<bool> update = store->UpdateProfile(std::move(name), firstPlay);
    const bool accepted = co_await update;
    co_return accepted;
  } catch (const std::exception& error) {
    Guard::Fail("ProfileCanvas.OnClickSubmitUsername", std::string("the profile update failed: ") + error.what());
  } catch (...) {
    Guard::Fail("ProfileCanvas.OnClickSubmitUsername", "the profile update failed");
  }
  co_return false;
}

Engine::Task<void> ProfileCanvas::SubmitUsername(std::string name, bool firstPlay) {
  // Marks the popup as waiting until End runs; meanwhile Hide and further submissions are refused.
  ProfileSubmission submission(this);
  if (UI::UIElement* busy = loading.Get()) {
    Engine::Task<void> shown = busy->Show();
    co_await shown;
  }
  // Passes a copy, since the name is needed again below once the server has answered.
  Engine::Task<bool> update = UpdateProfile(name, firstPlay);
  const bool accepted = co_await update;
  if (UI::UIElement* busy = loading.Get()) {
    Engine::Task<void> hidden = busy->Hide();
    co_await hidden;
  }
  // Has to come before Hide, which does nothing while waitingTask is set; waiting for the
  // destructor would leave the popup open. It also comes before the failure notice, so the popup
  // is no longer held while that is up.
  submission.End();
  if (accepted) {
    // Saved only now that the server holds it, so the device and the boards never disagree.
    PrefsHelper::SetUsername(name);
    PrefsHelper::SetUsernameChangeCount(PrefsHelper::UsernameChangeCount() + 1);
    if (Engine::UI::Text* label = usernameText.Get()) label->SetText(name);
  } else if (ConnectionFailedCanvas* notice = ConnectionFailedCanvas::Instance()) {
    // The popup closes only after the player has dismissed the notice. Nothing was saved, so the
    // old name and the count stay as they were.
    Engine::Task<void> closed = notice->Show();
    co_await closed;
  } else {
    Guard::Warn("ProfileCanvas.OnClickSubmitUsername", "there is no connection notice to show");
  }
  Hide();
}

void ProfileCanvas::Hide() {
  // Refuses while a name is being submitted, when the popup is not open, and while an earlier hide
  // is still running, so onHide is raised once per closing.
  if (waitingTask || !isActive || hiding_) return;
  hiding_ = true;
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &ProfileCanvas::Hide));
  }
  StartTask(CloseElement());
}

Engine::Task<void> ProfileCanvas::CloseElement() {
  if (UI::UIElement* element = uiElement.Get()) {
    // The listeners of onHide are told only after the hide animation has finished. isActive stays
    // true until then, and without an element the closing is completed at once.
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
  }
  hiding_ = false;
  onHide.Raise();
  isActive = false;
}

}  // namespace Fenra
