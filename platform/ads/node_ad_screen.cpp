/*
 * Draws full-screen ads and banners as engine UI nodes under one root canvas and keeps a map from
 * ad id to weak references for each kind. Showing an ad takes an id from the shared counter,
 * builds its nodes and records them; hiding it discards the node and erases the record, and an
 * unknown id is ignored. A component on the root drives the countdown texts. A countdown that
 * reaches 0 closes nothing here: the ad stays until it is hidden by id or the player presses its
 * close button.
 */
#include "platform/ads/node_ad_screen.h"

#include "engine/component.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/placeholder_ui.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Platform::Ads {

// Runs the screen's countdowns every frame; the screen lets go of it before it goes away.
class NodeAdScreen::Ticker final : public Engine::Component {
 public:
  explicit Ticker(NodeAdScreen* screen) : screen_(screen) {}
  // An Update that still runs after the screen is gone then finds null and does nothing.
  void Detach() { screen_ = nullptr; }

 protected:
  void Update() override {
    if (screen_ != nullptr) screen_->Tick();
  }

 private:
  NodeAdScreen* screen_;
};

namespace {

using Engine::Color;
using Engine::Node;
using Engine::Vector2;
using Engine::UI::RectTransform;
using PlaceholderUi::AddLabel;

constexpr Color kPanelColor{0.05f, 0.05f, 0.08f, 0.96f};
constexpr Color kCloseButtonColor{0.85f, 0.85f, 0.88f, 1};
constexpr Color kCloseLabelColor{0.1f, 0.1f, 0.12f, 1};
constexpr Color kMediationBannerColor{0.16f, 0.38f, 0.78f, 1};
constexpr Color kFallbackBannerColor{0.2f, 0.6f, 0.32f, 1};
constexpr Color kOtherBannerColor{0.45f, 0.45f, 0.5f, 1};

// Anchors run from 0 to 1, x from the left and y from the bottom, so TopLeft is {0, 1} and
// BottomRight is {1, 0}.
Vector2 AnchorPoint(AdScreen::BannerAnchor anchor) {
  using Anchor = AdScreen::BannerAnchor;
  switch (anchor) {
    case Anchor::TopLeft: return {0, 1};
    case Anchor::TopCenter: return {0.5f, 1};
    case Anchor::TopRight: return {1, 1};
    case Anchor::CenterLeft: return {0, 0.5f};
    case Anchor::Centered: return {0.5f, 0.5f};
    case Anchor::CenterRight: return {1, 0.5f};
    case Anchor::BottomLeft: return {0, 0};
    case Anchor::BottomCenter: return {0.5f, 0};
    case Anchor::BottomRight: return {1, 0};
  }
  return {0.5f, 0};
}

// A background set on the banner wins over the color chosen by network name.
Color BannerColor(const AdScreen::BannerAd& banner) {
  if (banner.background) {
    const auto& c = *banner.background;
    return {c[0], c[1], c[2], c[3]};
  }
  if (banner.network == "Mediation") return kMediationBannerColor;
  if (banner.network == "Fallback") return kFallbackBannerColor;
  return kOtherBannerColor;
}

// Negative sizes count as 0. With 1080 / 320 = 3.375 pixels per dp, a 320 x 50 banner becomes 1080
// x 168.75.
Vector2 BannerSize(const AdScreen::BannerAd& banner) {
  return {static_cast<float>(std::max(banner.width, 0)) * NodeAdScreen::kPixelsPerDp,
          static_cast<float>(std::max(banner.height, 0)) * NodeAdScreen::kPixelsPerDp};
}

}  // namespace

NodeAdScreen::NodeAdScreen(Engine::Host& host) : host_(host) { Root(); }

NodeAdScreen::~NodeAdScreen() {
  if (Ticker* ticker = ticker_.Get()) ticker->Detach();
  if (Node* root = root_.Get()) Discard(root);
}

Engine::Node* NodeAdScreen::Root() {
  // A root with a pending destroy request can still be reached through the weak reference, so that
  // is tested too; new ads would otherwise hang below a node about to vanish.
  if (Node* root = root_.Get(); root != nullptr && !root->DestroyRequested()) return root;
  Node* root = PlaceholderUi::AddTopLevelCanvas(host_, kRootName, kSortingOrder);
  // The ticker is a component of the root, so a new root needs its own.
  ticker_ = root->AddComponent<Ticker>(this);
  root_ = root;
  return root;
}

AdScreen::AdId NodeAdScreen::ShowFullScreen(const FullScreenAd& ad, std::function<void()> closedByPlayer) {
  const AdId id = nextId_++;
  Node* panel = Root()->AddChild(kFullScreenPrefix + std::to_string(id));
  RectTransform::Of(panel)->StretchToParent();
  panel->AddComponent<Engine::UI::Image>()->SetColor(kPanelColor);

  const Vector2 center = RectTransform::kCenter;
  AddLabel(panel, kNetworkName, ad.network, center, {0, 300}, {960, 120}, 72);
  AddLabel(panel, kFormatName, ad.format, center, {0, 160}, {960, 110}, 60);
  // The text starts at the full duration, so it is right before the first Tick: 5000 ms shows 5.
  Engine::UI::Text* countdown = AddLabel(panel, kCountdownName, std::to_string(CountdownSeconds(ad.durationMs)), center,
                                         {0, -80}, {480, 220}, 150);
  if (ad.closable) {
    Node* button = panel->AddChild(kCloseButtonName);
    RectTransform::Of(button)->AnchorAt(RectTransform::kTopRight, {-40, -60}, {260, 120});
    button->AddComponent<Engine::UI::Image>()->SetColor(kCloseButtonColor);
    // The action holds the id and not the entry, so a click that arrives after the ad was hidden
    // finds nothing to close.
    button->AddComponent<PlaceholderUi::ClickAction>([this, id] { CloseByPlayer(id); });
    AddLabel(button, kCloseLabelName, kCloseText, center, {0, 0}, {240, 110}, 52)->SetColor(kCloseLabelColor);
  }

  FullScreenEntry entry;
  entry.node = panel;
  entry.countdown = countdown;
  entry.durationMs = ad.durationMs;
  entry.shownAtRealSeconds = host_.RealTime();
  entry.closedByPlayer = std::move(closedByPlayer);
  fullScreens_.emplace(id, std::move(entry));
  return id;
}

// The stored closedByPlayer is dropped without being called, since this close comes from the
// caller.
void NodeAdScreen::HideFullScreen(AdId id) {
  auto it = fullScreens_.find(id);
  if (it == fullScreens_.end()) return;
  if (Node* node = it->second.node.Get()) Discard(node);
  fullScreens_.erase(it);
}

AdScreen::AdId NodeAdScreen::ShowBanner(const BannerAd& banner) {
  const AdId id = nextId_++;
  Node* root = Root();
  Node* strip = root->AddChild(kBannerPrefix + std::to_string(id));
  // Banners stay under the full-screen placeholders: after the other banners, before any placeholder.
  int index = 0;
  for (const auto& [bannerId, node] : banners_) {
    // Sibling indexes compare only under the same parent, so strips left from an earlier root are
    // passed over.
    if (const Node* other = node.Get(); other != nullptr && other->Parent() == root) index = std::max(index, other->SiblingIndex() + 1);
  }
  // With banners at 0 and 1 and a panel at 2, the new strip takes index 2 and stays below the
  // panel.
  strip->SetSiblingIndex(index);
  const Vector2 point = AnchorPoint(banner.anchor);
  const Vector2 size = BannerSize(banner);
  RectTransform::Of(strip)->AnchorAt(point, {0, 0}, size);
  // The strip only shows where the banner is: taps go through to the game under it, whose screens
  // keep no margin for a banner (a click on the banner is the SDK's to script).
  auto* image = strip->AddComponent<Engine::UI::Image>();
  image->SetColor(BannerColor(banner));
  image->SetRaycastTarget(false);
  AddLabel(strip, kNetworkName, banner.network, RectTransform::kCenter, {0, 0}, size, std::max(12.0f, 0.45f * size.y));
  banners_.emplace(id, strip);
  return id;
}

void NodeAdScreen::HideBanner(AdId id) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  if (Node* node = it->second.Get()) Discard(node);
  banners_.erase(it);
}

int NodeAdScreen::CountdownSeconds(double remainingMs) {
  // A frame's worth of rounding in the clock's sums must not show a second more.
  constexpr double kSlackMs = 1e-6;
  // Written as a negation so that NaN also gives 0 and never reaches the cast to int.
  if (!(remainingMs > kSlackMs)) return 0;
  // 2000.5 ms gives 3, while 3000.0000001 ms gives 3 and not 4 thanks to the slack.
  return static_cast<int>(std::ceil((remainingMs - kSlackMs) / 1000.0));
}

Engine::Node* NodeAdScreen::FullScreenNode(AdId id) const {
  auto it = fullScreens_.find(id);
  return it != fullScreens_.end() ? it->second.node.Get() : nullptr;
}

Engine::Node* NodeAdScreen::BannerNode(AdId id) const {
  auto it = banners_.find(id);
  return it != banners_.end() ? it->second.Get() : nullptr;
}

void NodeAdScreen::Tick() {
  const double now = host_.RealTime();
  for (const auto& [id, entry] : fullScreens_) {
    Engine::UI::Text* countdown = entry.countdown.Get();
    if (countdown == nullptr) continue;
    // The clock is in seconds and the duration in milliseconds: 5000 ms shown at 10.0 and read at
    // 12.3 leaves 2700, shown as 3.
    const double remainingMs = entry.durationMs - (now - entry.shownAtRealSeconds) * 1000.0;
    std::string text = std::to_string(CountdownSeconds(remainingMs));
    // The text is set only when the number changes, not on every frame.
    if (countdown->GetText() != text) countdown->SetText(std::move(text));
  }
}

void NodeAdScreen::CloseByPlayer(AdId id) {
  auto it = fullScreens_.find(id);
  if (it == fullScreens_.end()) return;
  // Moved out first, because erasing the entry would destroy the callback with it.
  std::function<void()> closed = std::move(it->second.closedByPlayer);
  if (Node* node = it->second.node.Get()) Discard(node);
  fullScreens_.erase(it);
  // Last: the network may show or hide other ads from here.
  if (closed) closed();
}

void NodeAdScreen::Discard(Engine::Node* node) { PlaceholderUi::Discard(host_, node); }

}  // namespace Platform::Ads
