/*
 * Runs the entry screen from its opening to the start of a run. StartShow hides the play button
 * and sets the streak bar walking; CompleteShow then hands over to FinishShow, which brings the
 * button back once the multiplier animation and the bar are done. The two sides meet in the bar's
 * playingAnimation flag, which FinishShow polls. A press on play settles the ticket first, then
 * looks for a level whose content can be parsed and passes its record on through SelectLevel.
 */
#include "game/modes/fastfame/initial_canvas.h"

#include "engine/awaiters.h"
#include "engine/ui/skeletal_graphic.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/menus/shop/shop_popup.h"
#include "game/modes/fastfame/level_bar.h"
#include "game/modes/fastfame/level_resource.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra::GameMode::FastFame {
namespace {

using Mode = ::Enums::GameMode::GameMode;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
namespace Items = ::Fenra::Extensions::Database::ExtensionMethods;

constexpr const char* kNextPlayableLevel = "FastFame.InitialCanvas.NextPlayableLevel";

}  // namespace

// The empty result is what makes StartShow leave the banner's skin alone.
const char* InitialCanvas::BannerSkin(int language) {
  switch (language) {
    case 10: return "EN";
    case 14: return "FR";
    case 34: return "ES";
    case 37: return "TR";
    default: return "";
  }
}

Engine::Task<void> InitialCanvas::StartShow() {
  if (Fenra::UI::UIElement* button = playButton.Get()) {
    // The hide runs as the button's own task, so this show does not wait for it.
    button->StartTask(button->ForceHide());
  } else {
    Guard::Fail("FastFame.InitialCanvas.StartShow", "the play button is missing");
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  if (LevelBar* bar = levelBar.Get()) {
    bar->StartTask(bar->Initialize());
  } else {
    Guard::Fail("FastFame.InitialCanvas.StartShow", "the streak bar is missing");
  }
  Engine::Task<void> shown = GameModeCanvas::StartShow();

  const std::string skin = BannerSkin(PrefsHelper::SelectedLanguage());
  Engine::UI::SkeletalGraphic* banner = bannerSkeleton.Get();
  // SetSkin comes last in the test, so the pose is refreshed only when the skin was really
  // changed.
  if (banner != nullptr && !skin.empty() && banner->SetSkin(skin)) {
    // Slots keep the attachments of the former skin until they are reset; the update by 0 seconds
    // then applies the pose without advancing the animation.
    banner->SetSlotsToSetupPose();
    banner->UpdateSkeleton(0);
  }
  co_await shown;
}

void InitialCanvas::CompleteShow() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    const Events::BackAction back = Events::BackAction::Of(this, &InitialCanvas::OnClickBack);
    // Removing first keeps a single registration however often the screen is shown; without it,
    // repeated shows would add the action again.
    buttons->RemoveEventToBackButton(back);
    buttons->AddEventToBackButton(back);
  }
  SetPlayButtonClickable(true);
  GameModeCanvas::CompleteShow();
  StartTask(FinishShow(ShowWork()));
}

Engine::Task<void> InitialCanvas::FinishShow(Work work) {
  Engine::Task<void> multiplied = Fenra::UI::Animation::UIAnimation::PlayIfAlive(multiplierAnimation);
  co_await multiplied;
  // Checked after each wait, so a show that has ended meanwhile brings up neither the button nor
  // the banner ad.
  if (work.Ended()) co_return;
  // Looks the screen and the bar up anew through weak references on each poll. If either is gone
  // the answer is false, so a missing bar ends the wait instead of blocking the play button for
  // good.
  const auto barPlaying = [self = Engine::WeakRef<InitialCanvas>(this)] {
    const InitialCanvas* canvas = self.Get();
    const LevelBar* bar = canvas != nullptr ? canvas->levelBar.Get() : nullptr;
    return bar != nullptr && bar->playingAnimation;
  };
  while (barPlaying()) {
    co_await Engine::DelayMs(kBarPollMs);
    if (work.Ended()) co_return;
  }
  // The button's show is started but not awaited, so the banner ad is requested right after it.
  if (Fenra::UI::UIElement* button = playButton.Get()) button->StartTask(button->Show());
  MyAdManager::ShowBanner();
}

void InitialCanvas::SetPlayButtonClickable(bool clickable) const {
  const Fenra::UI::UIElement* element = playButton.Get();
  Engine::Node* node = element != nullptr ? element->GetNode() : nullptr;
  auto* button = node != nullptr ? node->GetComponent<Fenra::UI::Base::Button>() : nullptr;
  if (button == nullptr) return Guard::Fail("FastFame.InitialCanvas", "the play button has no Button");
  button->canClick = clickable;
}

void InitialCanvas::OnClickPlay() {
  // Read once, so that spending and giving back follow the same answer even if free-ticket time
  // runs out during Play(). With 3 tickets and no free time, the count goes to 2 and returns to 3
  // when no level is found.
  const bool freeTicket = Database::Wallet::Wallet::HaveFreeTicket();
  if (Items::Count(ItemType::Ticket) > 0 || freeTicket) {
    if (!freeTicket) Items::Add(ItemType::Ticket, -1);
    if (Play()) {
      SetPlayButtonClickable(false);
    } else if (!freeTicket) {
      Items::Add(ItemType::Ticket, 1);
    }
    return;
  }
  ShopPopup* shop = ShopPopup::Instance();
  if (shop == nullptr) return Guard::Fail("FastFame.InitialCanvas.OnClickPlay", "there is no shop to sell tickets");
  shop->StartTask(shop->Show(ShopTab::Ticket));
}

bool InitialCanvas::Play() {
  // Sent before the level is looked up, so the event also covers presses that then find nothing to
  // play.
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->FastFamePlayEvent();
  std::shared_ptr<Fenra::Classes::LevelData> record = NextPlayableLevel();
  if (record == nullptr) return Guard::Fail("FastFame.InitialCanvas.Play", "there is no FastFame level to play", false);
  SelectLevel("", std::move(record));
  return true;
}

std::shared_ptr<Fenra::Classes::LevelData> InitialCanvas::NextPlayableLevel() {
  Database::Database* database = Database::Database::Instance();
  if (database == nullptr) return Guard::Fail(kNextPlayableLevel, "no Database exists", nullptr);
  const ResourceManager* resources = ResourceManager::Instance();
  if (resources == nullptr) return Guard::Fail(kNextPlayableLevel, "no ResourceManager exists", nullptr);
  // Each refusal locks one record and asks the data store again. If levels 4 and 5 are refused and
  // 6 fits, the third attempt returns 6. After ten refusals the search gives up with all ten
  // locked, and a later press starts a new count.
  for (int attempt = 0; attempt < kMaxRefusedLevels; ++attempt) {
    std::shared_ptr<Fenra::Classes::LevelData> record = database->NextLevel(Mode::FastFame, "");
    if (record == nullptr) return nullptr;  // the data store logged why
    const auto content = resources->GetLevelResource(Mode::FastFame, "", record->levelIndex);
    // Absent content is kept apart from refused content: the search stops here without locking, so
    // the record can still be served later.
    if (content == nullptr) {
      return Guard::Fail(kNextPlayableLevel,
                         fmt::format("FastFame level {} has no content; nothing is skipped", record->levelIndex),
                         nullptr);
    }
    // Only whether parsing succeeds matters here; the parsed level is dropped and the record is
    // returned.
    if (LevelResource::FromResource(*content) != nullptr) return record;
    Guard::Fail(kNextPlayableLevel, fmt::format("FastFame level {} is skipped: its content does not fit the run screen",
                                                record->levelIndex));
    record->status = ::Status::Locked;
    database->UpdateLevelStatus(Mode::FastFame, "", *record, true);
  }
  return Guard::Fail(kNextPlayableLevel,
                     fmt::format("the content of {} FastFame levels in a row was refused", kMaxRefusedLevels), nullptr);
}

void InitialCanvas::OnClickBack() {
  Fenra::GameMode::InitialCanvas::OnClickBack();
  MyAdManager::HideBanner();
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // The action is built afresh from the same object and method as in CompleteShow; both must
    // stay the same for the removal to find it.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &InitialCanvas::OnClickBack));
  }
}

}  // namespace Fenra::GameMode::FastFame
