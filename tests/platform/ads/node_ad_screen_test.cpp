/*
 * Checks placeholder ads drawn as nodes over a running game. Showing an ad returns an id, with
 * which tests find its node, hide it or build its path under the AdScreen root. Taps go through
 * the host's event system, and a click counter on the game's own button shows whether a tap was
 * stopped or passed through: full-screen panels block, banners do not. A tap on close runs the
 * ad's callback, whereas hiding by id or destroying the screen does not.
 */
#include "platform/ads/node_ad_screen.h"

#include "engine/component.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/scene_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/platform/game_screen_under.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Engine::Node;
using Engine::Rect;
using Engine::Vector2;
using Platform::Ads::AdScreen;
using Platform::Ads::NodeAdScreen;
using PlatformTests::ClickCounter;

// The defaults give a closable ad of 5 s, so a test names only what it varies.
AdScreen::FullScreenAd Interstitial(double durationMs = 5000, bool closable = true) {
  AdScreen::FullScreenAd ad;
  ad.network = "Mediation";
  ad.format = "Interstitial";
  ad.durationMs = durationMs;
  ad.closable = closable;
  return ad;
}

AdScreen::BannerAd Banner(AdScreen::BannerAnchor anchor, int width = 320, int height = 50) {
  AdScreen::BannerAd banner;
  banner.network = "Fallback";
  banner.anchor = anchor;
  banner.width = width;
  banner.height = height;
  return banner;
}

// A missing node or label gives a text of its own, so a wrong tree shows up as a failed comparison
// and not as a null dereference.
std::string TextOf(const Node* node) {
  const auto* label = node != nullptr ? node->GetComponent<Engine::UI::Text>() : nullptr;
  return label != nullptr ? label->GetText() : std::string("(no label)");
}

// Precondition: the node exists and has a RectTransform.
Vector2 CenterOf(const Node* node) { return node->GetComponent<Engine::UI::RectTransform>()->WorldRect().Center(); }

// The game's own screen under the ads: a canvas of the highest order the game uses, with a
// screen-filling button that counts its clicks.
class NodeAdScreenTest : public ::testing::Test {
 protected:
  // The game's screen goes in before the ads, and one frame runs so that tests start from a scene
  // that has been through one.
  NodeAdScreenTest() {
    gameButton_ = PlatformTests::AddGameScreen(host_.Get());
    screen_ = std::make_unique<NodeAdScreen>(host_.Get());
    host_.Frame();
  }

  // The topmost node a tap at the point reaches, or null.
  Node* TopmostAt(Vector2 point) const {
    const auto hits = host_->Events().RaycastAll(point);
    return hits.empty() ? nullptr : hits.front().node;
  }

  // Mutable so that the const TopmostAt can reach the host's events. Declared before screen_,
  // which is built on the host and so must be destroyed first.
  mutable TestSupport::TestHost host_;
  ClickCounter* gameButton_ = nullptr;
  std::unique_ptr<NodeAdScreen> screen_;
};

struct CountdownCase {
  const char* name;
  double durationMs;
  double realSeconds;
  bool paused;  // the time scale at 0: the countdown runs on real time regardless
  const char* shown;
};

class NodeAdScreenCountdownTest : public NodeAdScreenTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(NodeAdScreenCountdownTest, ShowsTheWholeSecondsLeftOnTheRealClock) {
  const CountdownCase& c = GetParam();
  if (c.paused) host_->SetTimeScale(0);
  const AdScreen::AdId id = screen_->ShowFullScreen(Interstitial(c.durationMs), {});
  if (c.realSeconds > 0) host_.Advance(c.realSeconds);
  EXPECT_EQ(TextOf(screen_->FullScreenNode(id)->FindChild(NodeAdScreen::kCountdownName)), c.shown);
}

// Seconds are rounded up: after 1.2 s of 5 there are 3.8 left, shown as 4, while exactly 3 left
// shows 3. At 3.5 s of 3 the remainder would be negative, and the label holds at 0.
INSTANTIATE_TEST_SUITE_P(Cases, NodeAdScreenCountdownTest,
                         ::testing::Values(CountdownCase{"AtTheStart", 5000, 0, false, "5"},
                                           CountdownCase{"After1200Ms", 5000, 1.2, false, "4"},
                                           CountdownCase{"OnASecondsBoundary", 5000, 2.0, false, "3"},
                                           CountdownCase{"AHalfSecondAdRoundsUp", 500, 0, false, "1"},
                                           CountdownCase{"WhileScaledTimeStands", 5000, 1.2, true, "4"},
                                           CountdownCase{"PastItsEndStaysAtZero", 3000, 3.5, false, "0"}),
                         [](const ::testing::TestParamInfo<CountdownCase>& row) { return std::string(row.param.name); });

TEST_F(NodeAdScreenTest, PlaceholderNamesTheNetworkAndTheFormatAboveEverything) {
  const AdScreen::AdId id = screen_->ShowFullScreen(Interstitial(), {});
  Node* panel = host_->Find("AdScreen/FullScreen" + std::to_string(id));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel, screen_->FullScreenNode(id));
  EXPECT_EQ(TextOf(panel->FindChild(NodeAdScreen::kNetworkName)), "Mediation");
  EXPECT_EQ(TextOf(panel->FindChild(NodeAdScreen::kFormatName)), "Interstitial");
  EXPECT_EQ(panel->GetComponent<Engine::UI::RectTransform>()->WorldRect(), Engine::UI::Canvas::ScreenRect());
}

TEST_F(NodeAdScreenTest, HasACloseButtonOnlyWhenClosable) {
  for (const bool closable : {true, false}) {
    SCOPED_TRACE(closable ? "closable" : "not closable");
    const AdScreen::AdId id = screen_->ShowFullScreen(Interstitial(5000, closable), {});
    Node* button = screen_->FullScreenNode(id)->FindChild(NodeAdScreen::kCloseButtonName);
    // Checks both directions: a missing button fails when closable, and an extra one when not.
    ASSERT_EQ(button != nullptr, closable);
    if (button != nullptr) {
      EXPECT_EQ(TextOf(button->FindChild(NodeAdScreen::kCloseLabelName)), "Close");
    }
    screen_->HideFullScreen(id);
  }
}

TEST_F(NodeAdScreenTest, ATapOnCloseHidesThePlaceholderAndCallsBackOnce) {
  int closed = 0;
  const AdScreen::AdId id = screen_->ShowFullScreen(Interstitial(), [&] { ++closed; });
  const std::string path = "AdScreen/FullScreen" + std::to_string(id) + "/CloseButton";
  Node* button = host_->Find(path);
  ASSERT_NE(button, nullptr);
  // Taken now, since the button may be gone after the first tap.
  const Vector2 point = CenterOf(button);
  ASSERT_EQ(TopmostAt(point), button);

  host_->Events().Tap(point);
  // No frame runs between the taps, so the placeholder must stop taking taps at once, without
  // waiting for one.
  host_->Events().Tap(point);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(screen_->FullScreenNode(id), nullptr);
  // Hiding an ad that has already closed does nothing and does not call back again.
  screen_->HideFullScreen(id);
  host_.Frame();
  EXPECT_EQ(host_->Find(path), nullptr);
  EXPECT_EQ(closed, 1);
  // The second tap went to the game below once the placeholder was gone.
  EXPECT_EQ(gameButton_->clicks, 1);
}

TEST_F(NodeAdScreenTest, TheFullScreenPanelBlocksEveryTapBelowIt) {
  const AdScreen::AdId id = screen_->ShowFullScreen(Interstitial(5000, false), {});
  host_.Frame();
  // The middle and two opposite corners of the 1080 by 1920 screen. This ad has no close button,
  // so no tap can end it and open the way to the game.
  for (const Vector2 point : {Vector2{540, 960}, Vector2{5, 5}, Vector2{1075, 1915}}) host_->Events().Tap(point);
  EXPECT_EQ(gameButton_->clicks, 0);

  screen_->HideFullScreen(id);
  host_.Frame();
  host_->Events().Tap({540, 960});
  EXPECT_EQ(gameButton_->clicks, 1);
}

TEST_F(NodeAdScreenTest, TheLatestPlaceholderIsOnTop) {
  int firstClosed = 0;
  int secondClosed = 0;
  const AdScreen::AdId first = screen_->ShowFullScreen(Interstitial(), [&] { ++firstClosed; });
  const AdScreen::AdId second = screen_->ShowFullScreen(Interstitial(), [&] { ++secondClosed; });
  // Both placeholders have the same layout, so this one point lies on both close buttons and the
  // tap goes to the upper one.
  const Vector2 point = CenterOf(screen_->FullScreenNode(first)->FindChild(NodeAdScreen::kCloseButtonName));

  host_->Events().Tap(point);
  EXPECT_EQ(secondClosed, 1);
  EXPECT_EQ(firstClosed, 0);
  EXPECT_EQ(screen_->FullScreenNode(second), nullptr);
  EXPECT_NE(screen_->FullScreenNode(first), nullptr);
  // second is gone without a frame in between, which uncovers first.
  host_->Events().Tap(point);
  EXPECT_EQ(firstClosed, 1);
}

struct BannerCase {
  const char* name;
  AdScreen::BannerAnchor anchor;
  int width;
  int height;
  Rect expected;  // 320 dp across the 1080-pixel screen: 3.375 pixels a dp
};

class NodeAdScreenBannerTest : public NodeAdScreenTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(NodeAdScreenBannerTest, LandsAtItsAnchorInPhonePixels) {
  const BannerCase& c = GetParam();
  const AdScreen::AdId id = screen_->ShowBanner(Banner(c.anchor, c.width, c.height));
  Node* strip = host_->Find("AdScreen/Banner" + std::to_string(id));
  ASSERT_NE(strip, nullptr);
  const Rect rect = strip->GetComponent<Engine::UI::RectTransform>()->WorldRect();
  EXPECT_NEAR(rect.x, c.expected.x, 0.01f);
  EXPECT_NEAR(rect.y, c.expected.y, 0.01f);
  EXPECT_NEAR(rect.width, c.expected.width, 0.01f);
  EXPECT_NEAR(rect.height, c.expected.height, 0.01f);
  EXPECT_EQ(TextOf(strip->FindChild(NodeAdScreen::kNetworkName)), "Fallback");
}

using Anchor = AdScreen::BannerAnchor;
// World y grows upwards, so the top anchors have the large y. A height of 50 dp is 168.75 pixels,
// and 1920 - 168.75 gives 1751.25. For CenterLeft, 100 dp is 337.5, and half of the remaining
// 1582.5 is 791.25. For Centered, 300 dp is 1012.5 wide, which leaves 67.5, so x is 33.75.
INSTANTIATE_TEST_SUITE_P(
    Anchors, NodeAdScreenBannerTest,
    ::testing::Values(BannerCase{"BottomCenter", Anchor::BottomCenter, 320, 50, {0, 0, 1080, 168.75f}},
                      BannerCase{"TopCenter", Anchor::TopCenter, 320, 50, {0, 1751.25f, 1080, 168.75f}},
                      BannerCase{"TopLeft", Anchor::TopLeft, 160, 50, {0, 1751.25f, 540, 168.75f}},
                      BannerCase{"BottomRight", Anchor::BottomRight, 160, 50, {540, 0, 540, 168.75f}},
                      BannerCase{"CenterLeft", Anchor::CenterLeft, 160, 100, {0, 791.25f, 540, 337.5f}},
                      BannerCase{"Centered", Anchor::Centered, 300, 250, {33.75f, 538.125f, 1012.5f, 843.75f}}),
    [](const ::testing::TestParamInfo<BannerCase>& row) { return std::string(row.param.name); });

// The game's screens keep no margin for the banner: a tap on the strip reaches the game below.
TEST_F(NodeAdScreenTest, ABannerLetsTapsThroughToTheGame) {
  const AdScreen::AdId id = screen_->ShowBanner(Banner(Anchor::BottomCenter));
  host_.Frame();
  ASSERT_NE(screen_->BannerNode(id), nullptr);
  // The strip spans y 0 to 168.75, so this tap falls on it and the next one above it; both must
  // count.
  host_->Events().Tap({540, 80});
  host_->Events().Tap({540, 400});
  EXPECT_EQ(gameButton_->clicks, 2);
  EXPECT_EQ(TopmostAt({540, 80}), gameButton_->GetNode());
}

TEST_F(NodeAdScreenTest, BannersLieBelowThePlaceholders) {
  const AdScreen::AdId placeholder = screen_->ShowFullScreen(Interstitial(), {});
  const AdScreen::AdId banner = screen_->ShowBanner(Banner(Anchor::BottomCenter));
  Node* strip = screen_->BannerNode(banner);
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(screen_->FullScreenNode(placeholder), nullptr);
  // The banner was shown last, so the order follows from the kind of ad and not from the time it
  // was shown.
  EXPECT_LT(strip->SiblingIndex(), screen_->FullScreenNode(placeholder)->SiblingIndex()) << "drawn first, under it";
}

TEST_F(NodeAdScreenTest, HidesIgnoreIdsTheyDoNotKnow) {
  int closed = 0;
  const AdScreen::AdId full = screen_->ShowFullScreen(Interstitial(), [&] { ++closed; });
  const AdScreen::AdId banner = screen_->ShowBanner(Banner(Anchor::TopCenter));
  // The ids are swapped on purpose: if the two kinds of ad shared numbers, these calls would hide
  // the wrong one.
  screen_->HideFullScreen(banner);
  screen_->HideBanner(full);
  screen_->HideFullScreen(9999);
  screen_->HideBanner(9999);
  host_.Frame();
  EXPECT_NE(screen_->FullScreenNode(full), nullptr);
  EXPECT_NE(screen_->BannerNode(banner), nullptr);

  screen_->HideFullScreen(full);
  screen_->HideBanner(banner);
  screen_->HideFullScreen(full);
  screen_->HideBanner(banner);
  host_.Frame();
  EXPECT_EQ(host_->Find("AdScreen/FullScreen" + std::to_string(full)), nullptr);
  EXPECT_EQ(host_->Find("AdScreen/Banner" + std::to_string(banner)), nullptr);
  EXPECT_EQ(closed, 0);
}

TEST_F(NodeAdScreenTest, OutlivesASceneLoad) {
  Engine::SceneLoader scenes(host_.Get());
  scenes.Register("Next", [](Engine::Host& host) { host.CreateNode("NextScene"); });
  const AdScreen::AdId id = screen_->ShowBanner(Banner(Anchor::BottomCenter));
  ASSERT_NE(scenes.LoadSceneAsync("Next"), nullptr);
  host_.Frames(2);
  EXPECT_NE(host_->Find("NextScene"), nullptr);
  // The missing canvas shows that the load cleared the old scene. gameButton_ went with it and
  // must not be used after this.
  EXPECT_EQ(host_->Find("GameCanvas"), nullptr);
  EXPECT_NE(host_->Find("AdScreen/Banner" + std::to_string(id)), nullptr);
}

TEST_F(NodeAdScreenTest, GoesAwayWithTheScreenWithoutClosingAnything) {
  int closed = 0;
  screen_->ShowFullScreen(Interstitial(), [&] { ++closed; });
  screen_.reset();
  host_.Frame();
  EXPECT_EQ(host_->Find(NodeAdScreen::kRootName), nullptr);
  // The panel would have stopped this tap; the click counted below shows that nothing is left over
  // the game.
  host_->Events().Tap({540, 960});
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(gameButton_->clicks, 1);
}

}  // namespace
