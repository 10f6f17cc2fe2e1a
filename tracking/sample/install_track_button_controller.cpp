/*
 * Fills one app button and, given a video path, waits for its player to be prepared. Init sets up
 * the player and then suspends on a completion source that OnPrepareCompleted fulfils; without a
 * path or a player it ends before that wait. Clicks take a separate way: Awake listens to the
 * button on the same node, and a tap raises the static event with this controller.
 */
#include "tracking/sample/install_track_button_controller.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "tracking/sample/button.h"

#include <fmt/format.h>

#include <utility>

namespace FenraStudio::FenraTrackingSystem::Sample {

void InstallTrackButtonController::Awake() {
  if (auto* button = GetNode()->GetComponent<Sample::Button>()) {
    clicked_ = button->onClick.Subscribe([this] { OnAppInstallationTrackButtonTapped(); });
  }
}

Engine::Task<void> InstallTrackButtonController::Init(std::int32_t appId, std::string displayName, std::int32_t reward,
                                                      std::shared_ptr<Engine::Sprite> icon,
                                                      std::optional<std::string> videoPath,
                                                      std::shared_ptr<Engine::Texture2D> renderTarget) {
  // Stored before the wait for the video, so a tap meanwhile already finds the right id.
  TrackedApp = appId;
  if (Engine::UI::Text* text = _buttonText.Get()) text->SetText(fmt::format("{} - Reward: {}", displayName, reward));
  if (Engine::UI::Image* image = _appIconImage.Get()) {
    // Without an icon the image shows nothing at all.
    image->GetNode()->SetActive(icon != nullptr);
    // The icon is moved away here, so the null test has to come before.
    image->SetTextureSprite(std::move(icon));
  }
  if (!videoPath.has_value() || videoPath->empty()) co_return;

  Engine::VideoPlayer* player = _videoPlayer.Get();
  if (player == nullptr) co_return;
  if (Engine::UI::RawImage* raw = _videoRawImage.Get()) raw->SetTexture(renderTarget);
  player->SetTargetTexture(renderTarget);
  player->SetUrl(*videoPath);
  const Engine::CompletionSource<Engine::VideoPlayer*> prepared;
  // Init awaits the local source while OnPrepareCompleted completes the one in the member; both
  // must stand for the same completion.
  _tcs = prepared;
  prepareCompleted_ = player->prepareCompleted.Subscribe([this](Engine::VideoPlayer* p) { OnPrepareCompleted(p); });
  // Listening before Prepare: a player may say it is prepared within the call.
  player->Prepare();
  Engine::VideoPlayer* ready = co_await prepared;
  if (ready != nullptr) ready->Play();
}

void InstallTrackButtonController::OnPrepareCompleted(Engine::VideoPlayer* player) {
  if (_tcs.has_value()) _tcs->SetResult(player);
  // One completion is enough: without this, a later prepare event would set the result a second
  // time.
  prepareCompleted_.Reset();
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
