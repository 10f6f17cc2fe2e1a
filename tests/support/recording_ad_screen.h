#pragma once

#include "platform/ads/ad_screen.h"

#include <functional>
#include <map>
#include <utility>

namespace TestSupport {

// An ad screen that keeps what is up on it, installed for its lifetime; a test closes a
// full-screen placeholder as the player would with ClosePlayer.
class RecordingAdScreen final : public Platform::Ads::AdScreen {
 public:
  struct FullScreenEntry {
    FullScreenAd ad;
    std::function<void()> closedByPlayer;
  };

  RecordingAdScreen() : previous_(SetCurrent(this)) {}
  ~RecordingAdScreen() override { SetCurrent(previous_); }
  RecordingAdScreen(const RecordingAdScreen&) = delete;
  RecordingAdScreen& operator=(const RecordingAdScreen&) = delete;

  AdId ShowFullScreen(const FullScreenAd& ad, std::function<void()> closedByPlayer) override {
    const AdId id = ++lastId_;
    fullScreen_[id] = FullScreenEntry{ad, std::move(closedByPlayer)};
    return id;
  }
  void HideFullScreen(AdId id) override { fullScreen_.erase(id); }
  AdId ShowBanner(const BannerAd& banner) override {
    const AdId id = ++lastId_;
    banners_[id] = banner;
    return id;
  }
  void HideBanner(AdId id) override { banners_.erase(id); }

  // The player closes the placeholder: it goes, then its callback runs.
  void ClosePlayer(AdId id) {
    const auto found = fullScreen_.find(id);
    if (found == fullScreen_.end()) return;
    auto closed = std::move(found->second.closedByPlayer);
    fullScreen_.erase(found);
    if (closed) closed();
  }

  const std::map<AdId, FullScreenEntry>& FullScreen() const { return fullScreen_; }
  const std::map<AdId, BannerAd>& Banners() const { return banners_; }

 private:
  AdScreen* previous_;
  AdId lastId_ = 0;
  std::map<AdId, FullScreenEntry> fullScreen_;
  std::map<AdId, BannerAd> banners_;
};

}  // namespace TestSupport
