#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Platform::Ads {

// Where the simulated ad networks show what a real network would draw, so that a person playing
// sees when the game shows an ad: a full-screen placeholder (network, format, a countdown, and a
// close button where the format allows one) and a banner strip at its position. The networks keep
// their own timing; the screen only shows, hides and reports a player's early close.
// The app installs a NodeAdScreen (node_ad_screen.h), drawn in the window and present as nodes in
// headless runs; unit tests have none unless they install one (a TestSupport::RecordingAdScreen).
// Main thread only.
class AdScreen {
 public:
  using AdId = std::uint64_t;

  enum class BannerAnchor { TopLeft, TopCenter, TopRight, CenterLeft, Centered, CenterRight, BottomLeft, BottomCenter, BottomRight };

  struct FullScreenAd {
    std::string network;  // "Mediation", "Fallback"
    std::string format;   // "Interstitial", "Rewarded", "App open"
    // What the countdown starts from, in real milliseconds.
    double durationMs = 0;
    // Whether the player may close it before the countdown ends.
    bool closable = true;
  };

  struct BannerAd {
    std::string network;
    BannerAnchor anchor = BannerAnchor::BottomCenter;
    // In density-independent pixels (a 320 by 50 banner is 320 by 50).
    int width = 320;
    int height = 50;
    // Red, green, blue, alpha in 0..1; none draws the network's own look.
    std::optional<std::array<float, 4>> background;
  };

  virtual ~AdScreen() = default;

  // Shows the placeholder until HideFullScreen. `closedByPlayer` runs (main thread) when the player
  // closes a closable placeholder first; it is then already gone and HideFullScreen is not needed.
  virtual AdId ShowFullScreen(const FullScreenAd& ad, std::function<void()> closedByPlayer) = 0;
  // Unknown or already hidden ids are ignored.
  virtual void HideFullScreen(AdId id) = 0;
  virtual AdId ShowBanner(const BannerAd& banner) = 0;
  virtual void HideBanner(AdId id) = 0;

  static AdScreen* Current();
  // Installs a screen (not owned); nullptr uninstalls. Returns the previous one. With none
  // installed the networks show nothing and nothing is closed early.
  static AdScreen* SetCurrent(AdScreen* screen);
};

}  // namespace Platform::Ads
