/*
 * Drives the wheel's entry screen from a tap on spin to the payout or the question. OnClickSpin
 * checks for a ticket and starts SpinSequence, which charges, awaits the wheel and then hands the
 * landed slice to a Claim method, to StartLevel, or to Credit and GiveTicketBack when the showing
 * is over. playingAnimation is the lock shared by spin and back: it is set on the tap and cleared
 * when the outcome is handled or by the next StartShow. Each long step holds the screen by weak
 * reference and asks StillShown again after waiting, because the player can leave meanwhile.
 */
#include "game/modes/wheel/initial_canvas.h"

#include "engine/date_time.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/menus/shop/shop_popup.h"
#include "game/modes/game_mode.h"
#include "game/modes/wheel/wheel_module.h"
#include "game/modes/wheel/wheel_table.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/button_manager.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <utility>

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

namespace Items = ::Fenra::Extensions::Database::ExtensionMethods;
using Ads = ::FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using Fenra::Database::Wallet::Wallet;

void ShowWithoutWaiting(const Engine::WeakRef<Fenra::UI::UIElement>& ref) {
  if (Fenra::UI::UIElement* element = ref.Get()) element->StartTask(element->Show());
}

void HideWithoutWaiting(const Engine::WeakRef<Fenra::UI::UIElement>& ref) {
  if (Fenra::UI::UIElement* element = ref.Get()) element->StartTask(element->Hide());
}

// Not a coroutine, so ref is read only before the call returns. A missing element gives a
// completed task, which lets callers await the result without a check.
Engine::Task<void> HideOf(const Engine::WeakRef<Fenra::UI::UIElement>& ref) {
  if (Fenra::UI::UIElement* element = ref.Get()) return element->Hide();
  return Engine::CompletedTask();
}

// Takes the reference by value, so the coroutine keeps its own copy while it is suspended.
Engine::Task<void> ShowAndWait(Engine::WeakRef<Fenra::UI::UIElement> ref) {
  if (Fenra::UI::UIElement* element = ref.Get()) {
    Engine::Task<void> shown = element->Show();
    co_await shown;
  }
}

// Adding and removing both build the action here, from the same canvas and method, so that a
// removal names the entry that was added.
Events::BackAction BackActionOf(InitialCanvas* canvas) {
  return Events::BackAction::Of(canvas, &InitialCanvas::OnClickBack);
}

// Gives back a ticket a spin took when the spin could not give anything for it.
void GiveTicketBack(bool charged, std::string_view why) {
  if (!charged) return;
  Items::Add(ItemType::Ticket, 1);
  Guard::Warn("ZazirAvEzi.InitialCanvas.OnClickSpin", fmt::format("{}; the ticket is given back", why));
}

}  // namespace

Engine::Task<void> InitialCanvas::StartShow() {
  if (Fenra::UI::UIElement* header = headerElement.Get()) header->GetNode()->SetActive(true);
  if (Fenra::UI::UIElement* spin = spinButton.Get()) spin->StartTask(spin->ForceHide());
  StartTask(Fenra::GameMode::GameModeCanvas::StartShow());
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  ShowWithoutWaiting(spinButton);
  if (WheelModule* wheel = wheelModule.Get()) wheel->Initialize();
  // Also frees the lock left by a spin whose showing ended before its outcome, since SpinSequence
  // does not clear it in that case.
  playingAnimation = false;
  co_return;
}

void InitialCanvas::CompleteShow() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // One entry per screen, however often the wheel comes back.
    buttons->RemoveEventToBackButton(BackActionOf(this));
    buttons->AddEventToBackButton(BackActionOf(this));
  }
  Ads::ShowBanner();
  Fenra::GameMode::InitialCanvas::CompleteShow();
}

Engine::Task<void> InitialCanvas::StartHide() {
  HideWithoutWaiting(spinButton);
  Engine::Task<void> hidden = Fenra::GameMode::InitialCanvas::StartHide();
  co_await hidden;
}

void InitialCanvas::OnClickBack() {
  if (playingAnimation) {
    // Returning here leaves the back action registered, so a press after the spin is still
    // handled.
    Guard::Warn("ZazirAvEzi.InitialCanvas.OnClickBack", "the wheel is spinning; back is ignored");
    return;
  }
  Ads::HideBanner();
  Fenra::GameMode::InitialCanvas::OnClickBack();
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(BackActionOf(this));
  }
}

void InitialCanvas::OnClickSpin() {
  if (playingAnimation) return;
  // Set before the ticket check, so a second tap cannot start another spin or charge a second
  // ticket while this one is handled.
  playingAnimation = true;
  if (Items::Count(ItemType::Ticket) > 0 || Wallet::HaveFreeTicket()) {
    // SpinSequence is static and gets a weak reference, so it can notice that the screen has gone.
    // From here on it owns the clearing of playingAnimation.
    StartTask(SpinSequence(Engine::WeakRef<InitialCanvas>(this)));
    return;
  }
  if (ShopPopup* shop = ShopPopup::Instance()) {
    shop->StartTask(shop->Show(ShopTab::Ticket));
  } else {
    Guard::Warn("ZazirAvEzi.InitialCanvas.OnClickSpin", "there is no shop to sell a ticket");
  }
  // The shop is started but not waited for, so the lock is released at once and the player can tap
  // again after buying.
  playingAnimation = false;
}

// Any stored value outside the range restarts at 0. If kWheelTourCount were 3, tour 0 would give
// 1, 1 would give 2, and 2, 7 or -1 would give 0.
int InitialCanvas::NextTour(int tour) { return tour + 1 >= kWheelTourCount || tour < 0 ? 0 : tour + 1; }

// The work alone is not enough: the controller must still be in Initial and the game itself still
// in this mode. A missing controller or game manager counts as not shown, which sends a prize to
// Credit instead of an animation.
bool InitialCanvas::StillShown(const Work& work) const {
  if (work.Ended() || !IsActive()) return false;
  const Fenra::GameMode::GameMode* controller = GameModeManager();
  if (controller == nullptr || controller->state != ::GameModeState::Initial) return false;
  const GameManager* game = GameManager::Instance();
  return game != nullptr && game->GameState() == ::GameState::GameMode &&
         game->gameMode == ::Enums::GameMode::GameMode::ZazirAvEzi;
}

void InitialCanvas::ShowSpinControls() {
  ShowWithoutWaiting(headerElement);
  ShowWithoutWaiting(spinButton);
}

Engine::Task<void> InitialCanvas::SpinSequence(Engine::WeakRef<InitialCanvas> self) {
  InitialCanvas* canvas = self.Get();
  if (canvas == nullptr) co_return;
  const Work work = canvas->CurrentWork();
  // The hides are kept, so that a spin that gives nothing shows the controls again only after them.
  Engine::Task<void> spinHidden = HideOf(canvas->spinButton);
  // Read once, before the deduction, and kept for the whole spin: a free period that starts or
  // runs out meanwhile must not change whether a ticket is owed back. A spin in the free period
  // costs nothing even when the player holds tickets.
  const bool charged = !Wallet::HaveFreeTicket();
  if (charged) Items::Add(ItemType::Ticket, -1);
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->WOFPlayEvent();
  Engine::Task<void> headerHidden = HideOf(canvas->headerElement);

  WheelModule* wheel = canvas->wheelModule.Get();
  std::optional<WheelElement> landed;
  // Without a wheel landed stays empty, so the spin ends on the same path as a wheel that gave
  // nothing: ticket back and controls shown.
  if (wheel != nullptr) {
    Engine::Task<std::optional<WheelElement>> spin = wheel->Spin();
    landed = co_await spin;
  } else {
    Guard::Fail("ZazirAvEzi.InitialCanvas.OnClickSpin", "there is no wheel");
  }
  co_await spinHidden;
  co_await headerHidden;
  // Fetched again because the screen may have been destroyed during the waits; the earlier pointer
  // must not be used past this point.
  canvas = self.Get();
  if (canvas == nullptr) co_return;
  if (!landed) {
    GiveTicketBack(charged, "the wheel gave nothing");
    // The controls return only to a screen that is still showing. Otherwise the lock stays set
    // until the next StartShow clears it.
    if (canvas->StillShown(work)) {
      canvas->ShowSpinControls();
      canvas->playingAnimation = false;
    }
    co_return;
  }

  if (!canvas->StillShown(work)) {
    // The mode was left while the wheel turned: nothing flies or starts over another screen.
    if (IsCategory(landed->type)) {
      GiveTicketBack(charged, "the mode was left before the question could start");
    } else {
      Credit(*landed);
      Guard::Warn("ZazirAvEzi.InitialCanvas.OnClickSpin", "the mode was left during the spin; the prize is credited");
    }
    // A landed slice uses up its tour even when the mode was left, so the next spin moves on. A
    // spin that gave nothing returned earlier and keeps its tour.
    PrefsHelper::SetWheelTour(NextTour(PrefsHelper::WheelTour()));
    co_return;
  }

  bool questionStarted = false;
  switch (landed->type) {
    case WheelResult::Ticket: {
      Engine::Task<void> claim = canvas->ClaimTicket(*landed);
      co_await claim;
      break;
    }
    case WheelResult::Coin: {
      Engine::Task<void> claim = canvas->ClaimCoin(*landed);
      co_await claim;
      break;
    }
    case WheelResult::Popularity: {
      Engine::Task<void> claim = canvas->ClaimPopularity(*landed);
      co_await claim;
      break;
    }
    // Whatever is not a paying slice is treated as a category, and the name of its result is the
    // group whose next question is played.
    default:
      questionStarted = canvas->StartLevel(std::string(WheelResultName(landed->type)));
      if (!questionStarted) {
        GiveTicketBack(charged, "the question could not start");
        canvas->ShowSpinControls();
      }
      break;
  }
  // Runs before the screen is looked up again, so the tour advances even if the screen was
  // destroyed during the claim.
  PrefsHelper::SetWheelTour(NextTour(PrefsHelper::WheelTour()));
  canvas = self.Get();
  // A question that has started ended this showing's work; back works again during it.
  if (canvas != nullptr && (questionStarted || !work.Ended())) canvas->playingAnimation = false;
}

void InitialCanvas::StartFreeTicketPeriod() {
  // The stored time is the end of the period, counted from now and not added to what is left: a
  // win at 14:10 stores 14:40, and another at 14:20 replaces it with 14:50. The wallet is
  // refreshed after the write so that it sees the new end.
  PrefsHelper::SetTime(std::string(PrefKeys::FreeTicket), Engine::LocalNow().AddMinutes(kFreeTicketMinutes));
  Wallet::ForceUpdateItem(ItemType::Ticket);
}

// Pays the same total as the flown icons would, by the same rounding: a count of 23 gives 4 icons
// and so 20, and a count of 3 gives nothing. Being static, it works after the screen is gone.
// Category slices pay nothing here.
void InitialCanvas::Credit(const WheelElement& slice) {
  switch (slice.type) {
    case WheelResult::Ticket:
      StartFreeTicketPeriod();
      break;
    case WheelResult::Coin:
      Items::Add(ItemType::Coin, IconCount(slice.count) * kAmountPerIcon);
      break;
    case WheelResult::Popularity:
      Items::Add(ItemType::PopularityPoint, IconCount(slice.count) * kAmountPerIcon);
      break;
    default:
      break;
  }
}

Engine::Task<void> InitialCanvas::ClaimTicket(WheelElement slice) {
  Engine::Task<void> claim = Claim(std::move(slice), ItemType::Ticket, 1, {});
  co_await claim;
}

Engine::Task<void> InitialCanvas::ClaimCoin(WheelElement slice) {
  // Taken before the call, because the slice is moved in that call and the order in which
  // arguments are evaluated is not fixed.
  const int icons = IconCount(slice.count);
  Engine::Task<void> claim = Claim(std::move(slice), ItemType::Coin, icons, AddPerIcon(ItemType::Coin));
  co_await claim;
}

Engine::Task<void> InitialCanvas::ClaimPopularity(WheelElement slice) {
  const int icons = IconCount(slice.count);
  Engine::Task<void> claim =
      Claim(std::move(slice), ItemType::PopularityPoint, icons, AddPerIcon(ItemType::PopularityPoint));
  co_await claim;
}

std::function<void()> InitialCanvas::AddPerIcon(ItemType item) {
  // Captures just the item, by value, so an icon can land and pay without the screen.
  return [item] { Items::Add(item, kAmountPerIcon); };
}

Engine::Task<void> InitialCanvas::Claim(WheelElement slice, ItemType item, int icons, std::function<void()> onLanded) {
  const Engine::WeakRef<InitialCanvas> self(this);
  const Work work = CurrentWork();
  Engine::Task<void> header = ShowAndWait(headerElement);
  co_await header;
  ItemParticleAnimationManager* flights = ItemParticleAnimationManager::Instance();
  const Fenra::UI::Animation::UIAnimation* origin = slice.onSelectAnimation.Get();
  // The order matters: self is tested first, so StillShown is not called on a destroyed screen.
  // Credit replaces the whole flight here, so onLanded must not run as well or the prize would be
  // paid twice.
  if (self.Get() == nullptr || !StillShown(work) || flights == nullptr || origin == nullptr) {
    // Nothing to fly from or over: the prize is credited at once.
    Credit(slice);
    co_return;
  }
  // A count below 5 yields no icons; the flight is skipped and the spin button still comes back.
  if (icons > 0) {
    Engine::Task<void> flight = flights->PlayAnimation(item, Engine::UI::RectTransform::Of(origin->GetNode()), nullptr,
                                                       icons, {}, {}, std::move(onLanded));
    co_await flight;
  }
  // ClaimTicket passes an empty onLanded, so the period starts here, once the icon has landed. It
  // comes before the screen check because the prize is owed even if the player has left.
  if (slice.type == WheelResult::Ticket) StartFreeTicketPeriod();
  InitialCanvas* canvas = self.Get();
  if (canvas == nullptr || !canvas->StillShown(work)) co_return;
  Engine::Task<void> spin = ShowAndWait(canvas->spinButton);
  co_await spin;
}

// Checks everything before SelectLevel, so a false result means nothing was selected and
// SpinSequence can give the ticket back and show the controls again.
bool InitialCanvas::StartLevel(const std::string& groupID) {
  const Fenra::GameMode::GameMode* controller = GameModeManager();
  if (controller == nullptr || controller->state != ::GameModeState::Initial || !IsActive()) {
    return Guard::Warn("ZazirAvEzi.InitialCanvas.StartLevel", "the wheel is not shown; no question starts", false);
  }
  const Fenra::Database::Database* database = Fenra::Database::Database::Instance();
  if (database == nullptr) return Guard::Fail("ZazirAvEzi.InitialCanvas.StartLevel", "no Database exists", false);
  std::shared_ptr<Fenra::Classes::LevelData> record = database->NextLevel(::Enums::GameMode::GameMode::ZazirAvEzi, groupID);
  if (record == nullptr) {
    return Guard::Fail("ZazirAvEzi.InitialCanvas.StartLevel", "there is no " + groupID + " question", false);
  }
  SelectLevel(groupID, std::move(record));
  return true;
}

}  // namespace Fenra::GameMode::ZazirAvEzi
