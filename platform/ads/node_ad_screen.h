#pragma once

#include "engine/object.h"
#include "platform/ads/ad_screen.h"

#include <functional>
#include <map>
#include <string>

namespace Engine {
class Host;
class Node;
}  // namespace Engine

namespace Engine::UI {
class Text;
}

namespace Platform::Ads {

// The ad screen drawn with the engine's own UI nodes: the window draws it, and a headless run has
// the same nodes, so a script can tap them and `dump` lists them. Everything hangs below one
// top-level node, kept across scene loads, whose canvas sorts above every other canvas:
//
//   AdScreen                         the canvas (sorting order kSortingOrder)
//     Banner<id>                     a banner strip, at its anchor; taps go through it to the game
//       Network                      the network's name
//     FullScreen<id>                 a dark panel over the whole screen; it takes every tap
//       Network, Format              the network's name and the ad's format
//       Countdown                    the whole seconds left of the ad's duration (real time), down to 0
//       CloseButton                  only on a closable ad: hides it and tells the network
//         Label                      "Close"
//
// <id> is the AdId that ShowFullScreen or ShowBanner returned (one counter for both). Banners lie
// below every full-screen placeholder; of several placeholders the latest is on top.
//
// The screen creates its top-level node on the host it is given, and creates it again should
// something have destroyed it; destroying the screen destroys the node. Main thread only.
class NodeAdScreen final : public AdScreen {
 public:
  static constexpr const char* kRootName = "AdScreen";
  static constexpr const char* kFullScreenPrefix = "FullScreen";
  static constexpr const char* kBannerPrefix = "Banner";
  static constexpr const char* kNetworkName = "Network";
  static constexpr const char* kFormatName = "Format";
  static constexpr const char* kCountdownName = "Countdown";
  static constexpr const char* kCloseButtonName = "CloseButton";
  static constexpr const char* kCloseLabelName = "Label";
  static constexpr const char* kCloseText = "Close";
  // Above every canvas the game builds.
  static constexpr int kSortingOrder = 32767;
  // A phone's screen is 320 dp wide here: 1080 reference pixels.
  static constexpr float kPixelsPerDp = 1080.0f / 320.0f;

  explicit NodeAdScreen(Engine::Host& host);
  ~NodeAdScreen() override;
  NodeAdScreen(const NodeAdScreen&) = delete;
  NodeAdScreen& operator=(const NodeAdScreen&) = delete;

  AdId ShowFullScreen(const FullScreenAd& ad, std::function<void()> closedByPlayer) override;
  void HideFullScreen(AdId id) override;
  AdId ShowBanner(const BannerAd& banner) override;
  void HideBanner(AdId id) override;

  // The whole seconds a countdown shows with this much of the ad left: rounded up, never below 0.
  static int CountdownSeconds(double remainingMs);
  // The node of a shown ad, or null once it is hidden.
  Engine::Node* FullScreenNode(AdId id) const;
  Engine::Node* BannerNode(AdId id) const;

 private:
  struct FullScreenEntry {
    Engine::WeakRef<Engine::Node> node;
    Engine::WeakRef<Engine::UI::Text> countdown;
    double durationMs = 0;
    double shownAtRealSeconds = 0;
    std::function<void()> closedByPlayer;
  };
  class Ticker;

  // The top-level node, made (again) when missing.
  Engine::Node* Root();
  // Each frame: the countdowns.
  void Tick();
  void CloseByPlayer(AdId id);
  void Discard(Engine::Node* node);

  Engine::Host& host_;
  Engine::WeakRef<Engine::Node> root_;
  Engine::WeakRef<Ticker> ticker_;
  AdId nextId_ = 1;
  std::map<AdId, FullScreenEntry> fullScreens_;
  std::map<AdId, Engine::WeakRef<Engine::Node>> banners_;
};

}  // namespace Platform::Ads
