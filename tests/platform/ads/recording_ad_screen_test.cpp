/*
 * Checks the recording screen that ad tests put in place of the real one: building it makes it the
 * current screen, and destroying it restores the one before. The tests call it directly, with no
 * SDK in between, and compare its public records of shows, hides and player closes with what was
 * asked of it.
 */
#include "tests/support/recording_ad_screen.h"

#include <gtest/gtest.h>

namespace {

using Platform::Ads::AdScreen;
using TestSupport::RecordingAdScreen;

AdScreen::FullScreenAd Ad(bool closable) {
  AdScreen::FullScreenAd ad;
  ad.network = "Mediation";
  ad.format = "Rewarded";
  ad.durationMs = 3000;
  ad.closable = closable;
  return ad;
}

TEST(RecordingAdScreenTest, InstallsItselfAndPutsBackThePreviousScreen) {
  RecordingAdScreen outer;
  {
    RecordingAdScreen inner;
    EXPECT_EQ(AdScreen::Current(), &inner);
  }
  EXPECT_EQ(AdScreen::Current(), &outer);
}

TEST(RecordingAdScreenTest, ThePlayerClosesOnlyAShowingClosableAdAndOnce) {
  struct Case {
    const char* name;
    bool closable;
    bool hiddenFirst;
    bool closes;
  };
  for (const Case& c : {Case{"closable", true, false, true}, Case{"not closable", false, false, false},
                        Case{"already hidden", true, true, false}}) {
    SCOPED_TRACE(c.name);
    RecordingAdScreen screen;
    int closed = 0;
    const AdScreen::AdId id = screen.ShowFullScreen(Ad(c.closable), [&closed] { ++closed; });
    if (c.hiddenFirst) screen.HideFullScreen(id);
    EXPECT_EQ(screen.CloseFullScreen(id), c.closes);
    EXPECT_FALSE(screen.CloseFullScreen(id));
    EXPECT_EQ(closed, c.closes ? 1 : 0);
    EXPECT_EQ(screen.fullScreens.at(0).closedByPlayer, c.closes);
    // Only the ad that is neither closable nor hidden is still up at the end, because its close
    // was refused. The other two cases end at 0, one through the close and one through the hide.
    EXPECT_EQ(screen.ShowingFullScreens(), (c.closable || c.hiddenFirst) ? 0u : 1u);
  }
}

TEST(RecordingAdScreenTest, RecordsShowsAndHidesAndCountsTheHidesItDidNotExpect) {
  RecordingAdScreen screen;
  AdScreen::BannerAd banner;
  banner.anchor = AdScreen::BannerAnchor::TopCenter;
  const AdScreen::AdId first = screen.ShowFullScreen(Ad(true), {});
  const AdScreen::AdId second = screen.ShowFullScreen(Ad(true), {});
  const AdScreen::AdId strip = screen.ShowBanner(banner);
  // The latest show is `second`, at index 1, so `first` stays up and can still be hidden normally
  // below.
  EXPECT_TRUE(screen.CloseLatestFullScreen());
  EXPECT_TRUE(screen.fullScreens.at(1).closedByPlayer);
  EXPECT_FALSE(screen.fullScreens.at(0).hidden);

  screen.HideFullScreen(first);
  screen.HideBanner(strip);
  EXPECT_EQ(screen.ignoredHides, 0);
  // Three hides with nothing to take down: `second` was closed by the player, `strip` is already
  // hidden, and `first` is a full-screen id given to HideBanner. Each adds one to ignoredHides.
  screen.HideFullScreen(second);
  screen.HideBanner(strip);
  screen.HideBanner(first);
  EXPECT_EQ(screen.ignoredHides, 3);
  EXPECT_EQ(screen.ShowingFullScreens(), 0u);
  EXPECT_EQ(screen.ShowingBanners(), 0u);
  EXPECT_EQ(screen.banners.at(0).banner.anchor, AdScreen::BannerAnchor::TopCenter);
  EXPECT_FALSE(screen.CloseLatestFullScreen());
}

}  // namespace
