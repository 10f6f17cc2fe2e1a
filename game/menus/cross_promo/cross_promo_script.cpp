/*
 * Presents one promoted app on a panel and sends the player to its store page. OnEnable hides the
 * body, asks the controller for an index, keeps it in showIndex and starts _PlayVideo, which fills
 * in the labels and polls the video player until the picture is ready. ButtonDownload later reads
 * the same showIndex, so the page it opens belongs to the app on screen. OnDisable drops the
 * polling task, and the next enable starts over with a new index.
 */
#include "game/menus/cross_promo/cross_promo_script.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/menus/cross_promo/cross_promo_controller.h"
#include "game/util/guard.h"
#include "platform/external_link_policy.h"
#include "platform/external_links.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Fenra::CrossPromo {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;

void CrossPromoScript::OnEnable() {
  // Hidden before the checks, so that each early return below leaves an empty panel and not the
  // entry of the last enable.
  if (Engine::Node* body = bg.Get()) body->SetActive(false);
  CrossPromoController* controller = CrossPromoController::Instance();
  if (controller == nullptr) return Guard::Warn("CrossPromoScript.OnEnable", "there is no cross-promotion controller");
  if (!controller->Names().has_value()) return;
  showIndex = controller->GetShowIndex();
  StartTask(_PlayVideo());
}

// The checks end with the panel: the next enable starts them again for its own entry.
void CrossPromoScript::OnDisable() { Tasks().Clear(); }

void CrossPromoScript::SetButtonPlayText() {
  if (Engine::UI::Text* play = buttonPlayText.Get()) play->SetText(kPlayText);
  if (Engine::UI::Text* title = titleText.Get()) title->SetText(kTitleText);
}

// Checks both lists, shows the name and labels, then waits for the player. The body is switched on
// before the video is ready, so a slow video delays the picture but not the name or the button.
Engine::Task<void> CrossPromoScript::_PlayVideo() {
  const CrossPromoController* controller = CrossPromoController::Instance();
  if (controller == nullptr || !controller->VideoClipLocalURL().has_value() || !controller->Names().has_value()) {
    co_return;
  }
  const std::vector<std::string>& localPaths = *controller->VideoClipLocalURL();
  const auto index = static_cast<std::size_t>(showIndex);
  // The index must fit both lists, as they can differ in length: with 3 names and 2 local paths,
  // index 2 stops here. The sign test is needed because a negative index turns into a huge
  // unsigned value in the cast.
  if (showIndex < 0 || index >= localPaths.size() || index >= controller->Names()->size()) co_return;
  const std::string localPath = localPaths[index];
  if (Engine::Node* body = bg.Get()) body->SetActive(true);
  if (Engine::UI::Text* name = nameText.Get()) name->SetText((*controller->Names())[index]);
  SetButtonPlayText();
  // The picture of an entry shown before is not this entry's.
  if (Engine::UI::RawImage* image = rawImage.Get()) image->SetTexture(nullptr);
  Engine::VideoPlayer* player = videoPlayer.Get();
  if (player == nullptr) {
    Guard::Fail("CrossPromoScript._PlayVideo", "the panel has no video player");
    co_return;
  }
  player->SetUrl(localPath);
  player->Prepare();
  for (;;) {
    // Fetched again on each round, since the player can be destroyed during the wait below and the
    // old pointer would then dangle.
    player = videoPlayer.Get();
    if (player == nullptr) co_return;
    if (player->IsPrepared()) {
      if (Engine::UI::RawImage* image = rawImage.Get()) image->SetTexture(player->Texture());
      player->Play();
      co_return;
    }
    co_await Engine::WaitSeconds(kPrepareCheckSeconds);
  }
}

void CrossPromoScript::ButtonDownload() {
  constexpr const char* kOperation = "CrossPromoScript.ButtonDownload";
  const CrossPromoController* controller = CrossPromoController::Instance();
  if (controller == nullptr) return Guard::Warn(kOperation, "there is no cross-promotion controller");
  const auto& packageIds = controller->AndroidAppBundleID();
  const auto index = static_cast<std::size_t>(showIndex);
  // A press can come when no list is loaded or showIndex does not fit it, so the index is checked
  // again here and not taken over from _PlayVideo.
  if (!packageIds.has_value() || showIndex < 0 || index >= packageIds->size()) {
    return Guard::Warn(kOperation, "no entry is on show");
  }
  const std::string packageId = (*packageIds)[index];
  if (packageId.empty()) return;
  // The id becomes the tail of the store address below, so it has to pass as a package name first.
  if (!Platform::ExternalLinkPolicy::IsPackageName(packageId)) {
    return Guard::Warn(kOperation, "the entry's package id is not a package name; no store page opens");
  }
  Platform::ExternalLinks* links = Platform::ExternalLinks::Current();
  if (links == nullptr) return Guard::Fail(kOperation, "there is no link service");
  // The player leaves for the store on purpose: the return shows no app-open ad.
  AppOpenAdManager::IsSafeExit = true;
  // The flag is raised before this call because the app may lose the foreground during it. If the
  // page does not open, the flag is taken back; otherwise a later, unrelated return would also go
  // without its ad.
  if (!links->OpenUrl(std::string(Platform::ExternalLinkPolicy::kStorePagePrefix) + packageId)) {
    AppOpenAdManager::IsSafeExit = false;
    Guard::Warn(kOperation, "the store page could not be opened");
  }
}

}  // namespace Fenra::CrossPromo
