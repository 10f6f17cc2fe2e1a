#pragma once

#include "platform/ads/ad_screen.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace TestSupport {

// An ad screen that remembers every full-screen ad and banner shown on it, in order, and whether
// each was hidden since; a test closes a full-screen ad as the player would with CloseFullScreen.
//
// Installs itself as Platform::Ads::AdScreen::Current() when constructed and puts back whatever was
// installed before when destroyed (RAII).
class RecordingAdScreen final : public Platform::Ads::AdScreen {
 public:
  struct FullScreenRecord {
    AdId id = 0;
    FullScreenAd ad;
    bool hidden = false;          // by HideFullScreen or by the player
    bool closedByPlayer = false;  // by CloseFullScreen
  };
  struct BannerRecord {
    AdId id = 0;
    BannerAd banner;
    bool hidden = false;
  };

  RecordingAdScreen() : previous_(Platform::Ads::AdScreen::SetCurrent(this)) {}
  ~RecordingAdScreen() override { Platform::Ads::AdScreen::SetCurrent(previous_); }
  RecordingAdScreen(const RecordingAdScreen&) = delete;
  RecordingAdScreen& operator=(const RecordingAdScreen&) = delete;

  AdId ShowFullScreen(const FullScreenAd& ad, std::function<void()> closedByPlayer) override {
    const AdId id = nextId_++;
    fullScreens.push_back({id, ad, false, false});
    closers_.emplace_back(id, std::move(closedByPlayer));
    return id;
  }
  void HideFullScreen(AdId id) override {
    FullScreenRecord* record = FindFullScreen(id);
    if (record == nullptr || record->hidden) {
      ++ignoredHides;
      return;
    }
    record->hidden = true;
  }
  AdId ShowBanner(const BannerAd& banner) override {
    const AdId id = nextId_++;
    banners.push_back({id, banner, false});
    return id;
  }
  void HideBanner(AdId id) override {
    auto it = std::find_if(banners.begin(), banners.end(), [id](const BannerRecord& b) { return b.id == id; });
    if (it == banners.end() || it->hidden) {
      ++ignoredHides;
      return;
    }
    it->hidden = true;
  }

  // The player closes a showing, closable full-screen ad: it is hidden and its network hears of
  // it. False (and nothing happens) for an ad that is not showing or cannot be closed.
  bool CloseFullScreen(AdId id) {
    FullScreenRecord* record = FindFullScreen(id);
    if (record == nullptr || record->hidden || !record->ad.closable) return false;
    record->hidden = true;
    record->closedByPlayer = true;
    auto closer = std::find_if(closers_.begin(), closers_.end(), [id](const auto& c) { return c.first == id; });
    std::function<void()> closed = std::move(closer->second);
    if (closed) closed();
    return true;
  }
  // The same for the latest full-screen ad still showing; false when none is.
  bool CloseLatestFullScreen() {
    for (auto it = fullScreens.rbegin(); it != fullScreens.rend(); ++it) {
      if (!it->hidden) return CloseFullScreen(it->id);
    }
    return false;
  }

  std::size_t ShowingFullScreens() const {
    return static_cast<std::size_t>(
        std::count_if(fullScreens.begin(), fullScreens.end(), [](const FullScreenRecord& f) { return !f.hidden; }));
  }
  std::size_t ShowingBanners() const {
    return static_cast<std::size_t>(
        std::count_if(banners.begin(), banners.end(), [](const BannerRecord& b) { return !b.hidden; }));
  }

  std::vector<FullScreenRecord> fullScreens;
  std::vector<BannerRecord> banners;
  // Hides of ids never shown or already hidden (a network that hides twice shows up here).
  int ignoredHides = 0;

 private:
  FullScreenRecord* FindFullScreen(AdId id) {
    auto it = std::find_if(fullScreens.begin(), fullScreens.end(), [id](const FullScreenRecord& f) { return f.id == id; });
    return it != fullScreens.end() ? &*it : nullptr;
  }

  Platform::Ads::AdScreen* previous_;
  AdId nextId_ = 1;
  std::vector<std::pair<AdId, std::function<void()>>> closers_;
};

}  // namespace TestSupport
