/*
 * Offers a hidden avatar in exchange for a rewarded ad. Show passes a chain of checks, picks the
 * first hidden avatar of the remote order, marks it visible but locked in the data store and
 * starts ShowOffer, which adds the effects and the back-key action once the popup is up.
 * OnClickClaim starts Claim, which waits for the ad and then unlocks and selects the avatar; Hide
 * ends both the claimed and the declined offer. The tasks share nextAvatarData and claiming_, and
 * each checks after its wait whether the popup is still open.
 */
#include "game/menus/profile/avatar_offer_canvas.h"

#include "engine/prefs_store.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_emitter.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string>

namespace Fenra {

namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

// Strips spaces and tabs only, and returns a view into the same text, so the result lives no
// longer than its source. Text made up of nothing else gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A whole non-negative decimal number and nothing else.
std::optional<int> WholeNumber(std::string_view piece) {
  // from_chars would take a leading minus, so "-5" has to be turned away here; an empty piece is
  // too.
  if (piece.empty() || piece.front() < '0' || piece.front() > '9') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // "12a" stops at the letter and leaves end short of the piece's end, and a number too large for
  // int sets error; both give nothing.
  if (error != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<int> SpecialAvatarCanvas::ParseAvatarOrder(std::string_view order,
                                                       const std::vector<Classes::AvatarData>& table) {
  constexpr std::string_view kOperation = "SpecialAvatarCanvas.VipAvatarOrder";
  std::vector<int> indexes;
  std::size_t start = 0;
  // The test is <= so that the piece after a last comma is looked at as well. With 3 and 5 in the
  // table, "3, 5,,3" gives {3, 5}: the empty third piece and the repeated 3 are skipped with
  // warnings. An empty order runs once, warns and gives an empty list.
  while (start <= order.size()) {
    // Without a further comma find returns npos, the largest size_t, and min turns that into the
    // end of the text. The next start then lies past the end and the loop stops.
    const std::size_t comma = std::min(order.find(',', start), order.size());
    const std::string_view raw = order.substr(start, comma - start);
    start = comma + 1;
    const std::string_view piece = Trimmed(raw);
    const std::optional<int> index = WholeNumber(piece);
    if (!index) {
      Guard::Warn(kOperation, "\"" + std::string(raw) + "\" is not an avatar index; skipped");
      continue;
    }
    const bool known = std::any_of(table.begin(), table.end(),
                                   [&](const Classes::AvatarData& avatar) { return avatar.avatarIndex == *index; });
    if (*index == 0 || !known) {
      Guard::Warn(kOperation, "avatar " + std::string(piece) + " cannot be offered; skipped");
      continue;
    }
    if (std::find(indexes.begin(), indexes.end(), *index) != indexes.end()) {
      Guard::Warn(kOperation, "avatar " + std::string(piece) + " comes twice; the repeat is skipped");
      continue;
    }
    indexes.push_back(*index);
  }
  return indexes;
}

// A missing popup element counts as not showing.
bool SpecialAvatarCanvas::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  return element != nullptr && element->IsActive();
}

void SpecialAvatarCanvas::SetButtonsClickable(bool clickable) {
  if (UI::Base::Button* claim = claimButton.Get()) claim->canClick = clickable;
  if (UI::Base::Button* decline = noThanksButton.Get()) decline->canClick = clickable;
}

void SpecialAvatarCanvas::Show() {
  constexpr std::string_view kOperation = "SpecialAvatarCanvas.Show";
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail(kOperation, "the popup element is missing");
  if (element->IsActive()) return;
  RemoteConfigManager* remote = RemoteConfigManager::Instance();
  Database::Database* store = Database::Database::Instance();
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (remote == nullptr || store == nullptr || prefs == nullptr) {
    return Guard::Fail(kOperation, "the remote configuration, the data store or the preferences are missing");
  }
  // A closed gate returns before the level is recorded, so the offer can still be considered for
  // the same level once the gate opens.
  if (!remote->CanShowSpecialAvatar()) return;
  const std::shared_ptr<Classes::LevelData> next = store->NextLevel(::Enums::GameMode::GameMode::Main, "");
  if (next == nullptr) return;
  if (prefs->HasKey(PrefKeys::SpecialAvatarCanvasShowLevel) &&
      prefs->GetInt(PrefKeys::SpecialAvatarCanvasShowLevel) == next->levelIndex) {
    return;
  }
  // Considered for this level, whatever follows.
  prefs->SetInt(PrefKeys::SpecialAvatarCanvasShowLevel, next->levelIndex);

  const std::vector<int> order = ParseAvatarOrder(remote->VipAvatarOrder, store->avatarDatas);
  // An avatar offered before is no longer hidden, so each offer moves on along the order: with {3,
  // 5} both hidden, 3 is offered first and 5 at a later level.
  const auto hidden = std::find_if(order.begin(), order.end(), [store](int index) {
    const Classes::AvatarData* avatar = store->GetAvatarData(index);
    return avatar != nullptr && avatar->isHidden;
  });
  if (hidden == order.end()) return;
  SetButtonsClickable(true);
  // This is a copy taken before the store is updated, so the two flags are set again on it below
  // to match the store.
  nextAvatarData = *store->GetAvatarData(*hidden);
  // From here on the avatar stands in the profile grid, locked, whether or not it is taken.
  store->UpdateAvatarData(nextAvatarData.avatarIndex, true, false);
  nextAvatarData.isLocked = true;
  nextAvatarData.isHidden = false;

  if (Engine::UI::Image* image = avatarImage.Get()) {
    const ResourceManager* resources = ResourceManager::Instance();
    const std::optional<std::string> sprite =
        resources != nullptr ? resources->GetAvatarSelectionSprite(std::to_string(nextAvatarData.avatarIndex))
                             : std::nullopt;
    if (sprite) {
      image->SetSprite(*sprite);
    } else {
      Guard::Warn(kOperation, "the avatar's picture is missing");
    }
  }
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  StartTask(ShowOffer(element));
}

Engine::Task<void> SpecialAvatarCanvas::ShowOffer(Engine::WeakRef<UI::UIElement> element) {
  Engine::Task<void> shown = element->Show();
  co_await shown;
  // The popup may have been closed or destroyed during its show animation; the effects and the
  // back-key action would then belong to nothing on screen.
  if (!element || !element->IsActive()) co_return;
  if (Engine::UI::ParticleEmitter* stars = starParticle.Get()) stars->Play();
  if (UI::Animation::UIAnimation* shine = shineImage.Get()) shine->PlayAsync();
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // Removing the action before adding it keeps a repeated show from leaving Hide on the stack
    // twice.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &SpecialAvatarCanvas::Hide));
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &SpecialAvatarCanvas::Hide));
  }
}

void SpecialAvatarCanvas::OnClickClaim() {
  if (claiming_) return Guard::Warn("SpecialAvatarCanvas.OnClickClaim", "an ad of the offer is already running");
  if (!IsShowing()) return Guard::Warn("SpecialAvatarCanvas.OnClickClaim", "the offer is not open");
  // Set before the task starts, so a second press cannot ask for another ad while this one is
  // pending.
  claiming_ = true;
  SetButtonsClickable(false);
  StartTask(Claim());
}

Engine::Task<void> SpecialAvatarCanvas::Claim() {
  constexpr std::string_view kOperation = "SpecialAvatarCanvas.OnClickClaim";
  // Taken before the wait, so the unlock and the selection go to the avatar the ad was started
  // for.
  const int avatarIndex = nextAvatarData.avatarIndex;
  Engine::Task<RewardedAdResult> ad = MyAdManager::ShowRewardedAdAsync();
  const RewardedAdResult result = co_await ad;
  // Cleared for every result, so that a skipped or failed ad does not block later claims.
  claiming_ = false;
  if (result != RewardedAdResult::Rewarded) {
    // The offer may have been closed while the ad ran; its buttons then stay blocked until the
    // next Show.
    if (IsShowing()) SetButtonsClickable(true);
    co_return;
  }
  nextAvatarData.isLocked = false;
  Database::Database* store = Database::Database::Instance();
  if (store != nullptr) {
    store->UpdateAvatarData(avatarIndex, false, false);
  } else {
    Guard::Fail(kOperation, "there is no data store; the unlock is not saved");
  }
  // From here the order matters little to the player but not to the server: the avatar is selected
  // first, so the profile update below runs with the new choice in place. That update is started
  // through the store and not awaited, so the popup hides without waiting for an answer.
  PrefsHelper::SetSelectedAvatar(avatarIndex);
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->SpecialOfferRewardedAvatarEvent();
  const std::string name = PrefsHelper::Username();
  // Without a chosen name the server keeps the account's own; the rows are rewritten with the
  // new avatar once the player picks a name.
  if (store != nullptr && name != PrefsHelper::kNoUsername) store->StartTask(store->UpdateProfile(name, false));
  Hide();
}

void SpecialAvatarCanvas::Hide() {
  // Blocks the buttons before the hide animation starts, so no press lands on a popup that is on
  // its way out.
  SetButtonsClickable(false);
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &SpecialAvatarCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail("SpecialAvatarCanvas.Hide", "the popup element is missing");
  if (Engine::UI::ParticleEmitter* stars = starParticle.Get()) stars->Stop();
  StartTask(element->Hide());
}

}  // namespace Fenra
