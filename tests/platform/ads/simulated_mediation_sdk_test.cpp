/*
 * Exercises a simulated ad mediation SDK from its key check and start-up through loads, shows and
 * banners to its settings. A recorder subscribes to the SDK's events and turns them into short
 * strings, so a test can compare a whole sequence at once; taking the list empties it, and each
 * check sees just what came since the one before. Time moves only when a test steps the host, and
 * answers are expected during those steps, on the main thread, and not inside the SDK call. Tests
 * of loads and shows first start the SDK with a well-formed key, because a load without that is
 * answered with a failure.
 */
#include "platform/ads/simulated_mediation_sdk.h"

#include "engine/resource_store.h"
#include "engine/settings.h"
#include "tests/support/capture_log.h"
#include "tests/support/recording_ad_screen.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::Ads::MediationAdInfo;
using Platform::Ads::MediationBannerPosition;
using Platform::Ads::MediationErrorInfo;
using Platform::Ads::MediationReward;
using Platform::Ads::SimulatedMediationSdk;
using LoadOutcome = SimulatedMediationSdk::LoadOutcome;
using ShowOutcome = SimulatedMediationSdk::ShowOutcome;

// The form check accepts exactly 86 characters, and `k` is one of those allowed, so this key
// passes it.
const std::string kValidKey(86, 'k');
const std::string kInterstitial = "unit/interstitial";
const std::string kRewarded = "unit/rewarded";
const std::string kBanner = "unit/banner";

// The steps in the tests are chosen around these values. Initialization is pending at 0.05 s and
// done at 0.15 s; a load is pending at 0.15 s and answered at 0.25 s.
SimulatedMediationSdk::Options QuickOptions() {
  SimulatedMediationSdk::Options options;
  options.initializeDelayMs = 100;
  options.loadDelayMs = 200;
  options.showMs = 1000;
  options.revenue = 0.25;
  return options;
}

// Every event of the SDK as "<kind>.<event>:<unit>[:<detail>]", in order, and whether each came on
// the main thread.
class Recorder {
 public:
  // The handlers capture `this`, so a recorder must stay at the address where it was built for as
  // long as it is subscribed.
  explicit Recorder(SimulatedMediationSdk& sdk) {
    subscriptions_.push_back(sdk.OnSdkInitializedEvent().Subscribe(
        [this](const Platform::Ads::MediationSdkConfiguration& c) {
          Add("sdk.initialized:" + std::string(c.isSuccessfullyInitialized ? "ok" : "failed"));
        }));
    Watch("banner", sdk.Banner());
    Watch("interstitial", sdk.Interstitial());
    Watch("rewarded", sdk.Rewarded());
    // Subscribed here and not in Watch, because Watch also serves interstitials, and the reward
    // belongs to rewarded ads alone.
    subscriptions_.push_back(sdk.Rewarded().OnAdReceivedRewardEvent.Subscribe(
        [this](const std::string& unit, const MediationReward&, const MediationAdInfo&) {
          Add("rewarded.reward:" + unit);
        }));
  }

  // A moved-from vector is valid but its contents are unspecified, so it is cleared before new
  // events are added. Only the event strings start afresh: revenues, error codes and the thread
  // flag keep building up over the whole test, across Start as well.
  std::vector<std::string> Take() {
    auto taken = std::move(events_);
    events_.clear();
    return taken;
  }
  bool AllOnMainThread() const { return allOnMain_; }
  const std::vector<MediationAdInfo>& Revenues() const { return revenues_; }
  const std::vector<int>& ErrorCodes() const { return errorCodes_; }

 private:
  void Add(std::string event) {
    // Once false, the flag stays false, so a single event on another thread is still known at the
    // end. The comparison is with the thread that built the recorder.
    allOnMain_ = allOnMain_ && std::this_thread::get_id() == main_;
    events_.push_back(std::move(event));
  }
  // Subscribes to the four events that banners and full-screen ads have in common. The handlers
  // copy `kind` because the string passed in is a temporary that is gone before the first event
  // comes.
  template <class Events>
  void WatchCommon(const std::string& kind, Events& events) {
    subscriptions_.push_back(events.OnAdLoadedEvent.Subscribe(
        [this, kind](const std::string& unit, const MediationAdInfo&) { Add(kind + ".loaded:" + unit); }));
    subscriptions_.push_back(events.OnAdLoadFailedEvent.Subscribe(
        [this, kind](const std::string& unit, const MediationErrorInfo& error) {
          errorCodes_.push_back(error.code);
          Add(kind + ".loadFailed:" + unit);
        }));
    subscriptions_.push_back(events.OnAdClickedEvent.Subscribe(
        [this, kind](const std::string& unit, const MediationAdInfo&) { Add(kind + ".clicked:" + unit); }));
    subscriptions_.push_back(events.OnAdRevenuePaidEvent.Subscribe(
        [this, kind](const std::string& unit, const MediationAdInfo& info) {
          revenues_.push_back(info);
          Add(kind + ".revenue:" + unit);
        }));
  }
  // The type of the events object picks the overload. The full-screen one adds display failures,
  // displays and hides to the common four.
  void Watch(const std::string& kind, Platform::Ads::MediationSdk::BannerEvents& events) { WatchCommon(kind, events); }
  void Watch(const std::string& kind, Platform::Ads::MediationSdk::FullScreenEvents& events) {
    WatchCommon(kind, events);
    subscriptions_.push_back(events.OnAdDisplayFailedEvent.Subscribe(
        [this, kind](const std::string& unit, const MediationErrorInfo& error, const MediationAdInfo&) {
          // Load failures and display failures share one list, in the order in which they arrive.
          errorCodes_.push_back(error.code);
          Add(kind + ".displayFailed:" + unit);
        }));
    subscriptions_.push_back(events.OnAdDisplayedEvent.Subscribe(
        [this, kind](const std::string& unit, const MediationAdInfo&) { Add(kind + ".displayed:" + unit); }));
    subscriptions_.push_back(events.OnAdHiddenEvent.Subscribe(
        [this, kind](const std::string& unit, const MediationAdInfo&) { Add(kind + ".hidden:" + unit); }));
  }

  std::thread::id main_ = std::this_thread::get_id();
  bool allOnMain_ = true;
  std::vector<std::string> events_;
  std::vector<MediationAdInfo> revenues_;
  std::vector<int> errorCodes_;
  // Declared last, so it is destroyed first, before the lists that the handlers write to.
  std::vector<Engine::Subscription> subscriptions_;
};

class SimulatedMediationSdkTest : public ::testing::Test {
 protected:
  // Leaves the SDK initialized and the event list empty: 0.2 s is past the 100 ms delay, and Take
  // drops the sdk.initialized event so that it does not turn up in a test's own comparison.
  void Start(const std::string& key = kValidKey) {
    sdk_.SetSdkKey(key);
    sdk_.InitializeSdk();
    host_.Advance(0.2);
    recorder_.Take();
  }

  // The order of these three matters. The recorder subscribes to the SDK while it is being built,
  // so the SDK must already exist, and destruction in reverse order removes the recorder before
  // the SDK and the SDK before the host.
  TestSupport::TestHost host_;
  SimulatedMediationSdk sdk_{QuickOptions()};
  Recorder recorder_{sdk_};
};

TEST(SimulatedMediationSdkKeyTest, OnlyEightySixLettersDigitsUnderscoresAndHyphensAreAKey) {
  // The mixed key is 40 + 40 + 6 = 86 characters long. The keys ending in a dot and in a space are
  // 85 + 1 = 86 long as well, so they are refused for the character and not for the length.
  const struct {
    std::string key;
    bool valid;
  } cases[] = {
      {std::string(86, 'a'), true},
      {std::string(40, 'A') + std::string(40, '9') + "_-_-_-", true},
      {std::string(85, 'a'), false},
      {std::string(87, 'a'), false},
      {std::string(85, 'a') + ".", false},
      {std::string(85, 'a') + " ", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(SimulatedMediationSdk::IsSdkKeyOfTheRightForm(c.key), c.valid);
  }
}

TEST_F(SimulatedMediationSdkTest, InitialisationFinishesAfterItsDelayOnTheMainThreadAndOnlyOnce) {
  sdk_.SetSdkKey(kValidKey);
  sdk_.InitializeSdk();
  // A second call while the first is still pending must not lead to a second sdk.initialized
  // event, which the comparison with a one-element list below would show.
  sdk_.InitializeSdk();
  EXPECT_TRUE(recorder_.Take().empty()) << "raised inside the call";
  // 0.05 s is short of the 100 ms delay; the next step brings the total to 0.15 s, past it.
  host_.Advance(0.05);
  EXPECT_FALSE(sdk_.IsInitialized());
  host_.Advance(0.1);
  EXPECT_TRUE(sdk_.IsInitialized());
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"sdk.initialized:ok"});
  EXPECT_TRUE(recorder_.AllOnMainThread());
}

TEST_F(SimulatedMediationSdkTest, AKeyOfTheWrongFormIsLoggedWithoutItselfAndNoAdLoads) {
  // Must be in place before the SDK is started, because the error is expected in the log before
  // any time has passed. The failed sdk.initialized event comes only after the delay.
  TestSupport::CaptureLog log;
  const std::string key = "not-a-key-" + std::string(20, 'x');
  sdk_.SetSdkKey(key);
  sdk_.InitializeSdk();
  EXPECT_TRUE(log.Contains("SDK key is not of the network's form", Engine::LogLevel::Error));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find(key), std::string::npos) << line.message;
  host_.Advance(0.2);
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"sdk.initialized:failed"});
  sdk_.LoadInterstitial(kInterstitial);
  host_.Advance(0.3);
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"interstitial.loadFailed:" + kInterstitial});
  // A load after a refused key gets its own code, different from the kNotInitialized that a load
  // gets when InitializeSdk was never called.
  EXPECT_EQ(recorder_.ErrorCodes(), std::vector<int>{SimulatedMediationSdk::kInvalidSdkKey});
}

TEST_F(SimulatedMediationSdkTest, LoadsBeforeInitialisationFail) {
  sdk_.LoadRewardedAd(kRewarded);
  host_.Advance(0.3);
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"rewarded.loadFailed:" + kRewarded});
  EXPECT_EQ(recorder_.ErrorCodes(), std::vector<int>{SimulatedMediationSdk::kNotInitialized});
}

TEST_F(SimulatedMediationSdkTest, EachUnitPlaysItsOwnLoadScriptBeforeTheDefault) {
  Start();
  // Two queued misses followed by the default give three answers in turn: no fill, no fill, fill.
  sdk_.QueueLoadOutcomes(kInterstitial, {LoadOutcome::NoFill, LoadOutcome::NoFill});
  sdk_.SetDefaultLoadOutcome(LoadOutcome::Fill);
  const std::string expected[] = {"interstitial.loadFailed:", "interstitial.loadFailed:", "interstitial.loaded:"};
  // This load runs beside the first interstitial one. That it fills shows that the misses queued
  // for the interstitial unit are not spent on another unit.
  sdk_.LoadRewardedAd(kRewarded);
  for (const std::string& event : expected) {
    sdk_.LoadInterstitial(kInterstitial);
    EXPECT_TRUE(recorder_.Take().empty()) << "answered inside the call";
    host_.Advance(0.15);
    EXPECT_TRUE(recorder_.Take().empty()) << "answered before the load delay";
    host_.Advance(0.1);
    auto events = recorder_.Take();
    // The rewarded answer arrives in the first round and is taken out so that only interstitial
    // events are compared. In later rounds there is nothing to erase.
    std::erase(events, "rewarded.loaded:" + kRewarded);
    EXPECT_EQ(events, std::vector<std::string>{event + kInterstitial});
  }
  EXPECT_EQ(sdk_.LoadCount(kInterstitial), 3);
  EXPECT_TRUE(sdk_.IsInterstitialReady(kInterstitial));
  EXPECT_TRUE(sdk_.IsRewardedAdReady(kRewarded));
  // The load that filled adds no code, so three interstitial loads and a rewarded one leave just
  // two.
  EXPECT_EQ(recorder_.ErrorCodes(), (std::vector<int>{SimulatedMediationSdk::kNoFill, SimulatedMediationSdk::kNoFill}));
  EXPECT_TRUE(recorder_.AllOnMainThread());
}

TEST_F(SimulatedMediationSdkTest, ALoadWhileLoadingSharesItsAnswerAndAReadyUnitAnswersLoadedAgain) {
  Start();
  sdk_.LoadRewardedAd(kRewarded);
  // Made while the first load is pending, so both calls are answered by one event.
  sdk_.LoadRewardedAd(kRewarded);
  host_.Advance(0.3);
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"rewarded.loaded:" + kRewarded});
  // The queued miss shows whether the ready ad is loaded anew: if this outcome were used,
  // loadFailed would come. Instead the unit reports loaded again, within one frame and not after
  // the 200 ms delay.
  sdk_.QueueLoadOutcomes(kRewarded, {LoadOutcome::NoFill});
  sdk_.LoadRewardedAd(kRewarded);
  host_.Frame();
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"rewarded.loaded:" + kRewarded});
  // The count is of calls and not of answers or real loads: two that shared an answer and one for
  // the ready ad.
  EXPECT_EQ(sdk_.LoadCount(kRewarded), 3);
}

// `events` holds the names without the unit, which the test appends.
struct ShowCase {
  const char* name;
  bool rewarded;
  ShowOutcome outcome;
  std::vector<std::string> events;
  // When the last event has come, in seconds after the show.
  double endsBy;
};

class SimulatedMediationSdkShowTest : public SimulatedMediationSdkTest,
                                      public ::testing::WithParamInterface<ShowCase> {};

TEST_P(SimulatedMediationSdkShowTest, AShowOfAReadyAdPlaysItsScriptedOutcome) {
  const ShowCase& c = GetParam();
  Start();
  const std::string& unit = c.rewarded ? kRewarded : kInterstitial;
  if (c.rewarded) {
    sdk_.LoadRewardedAd(unit);
  } else {
    sdk_.LoadInterstitial(unit);
  }
  host_.Advance(0.3);
  recorder_.Take();
  // The outcome is queued after the load and before the show, which uses it up.
  sdk_.QueueShowOutcomes(unit, {c.outcome});
  if (c.rewarded) {
    sdk_.ShowRewardedAd(unit);
    EXPECT_FALSE(sdk_.IsRewardedAdReady(unit)) << "a shown ad is used up";
  } else {
    sdk_.ShowInterstitial(unit);
    EXPECT_FALSE(sdk_.IsInterstitialReady(unit)) << "a shown ad is used up";
  }
  EXPECT_TRUE(recorder_.Take().empty()) << "raised inside the call";
  // The events are sampled 0.1 s before the last one is due and again 0.1 s after. For
  // InterstitialCompletes that is at 0.9 s and 1.1 s: displayed and revenue are in the first
  // sample, hidden in the second. Where `endsBy` is 0.1 the first step has no length.
  host_.Advance(c.endsBy - 0.1);
  const auto early = recorder_.Take();
  host_.Advance(0.2);
  auto events = early;
  for (auto& e : recorder_.Take()) events.push_back(e);
  std::vector<std::string> expected;
  for (const auto& e : c.events) expected.push_back(e + unit);
  EXPECT_EQ(events, expected);
  // The joined list looks the same if the show ends too soon, so this check is what ties the last
  // event to its time: it must be absent from the first sample.
  EXPECT_NE(early.size(), expected.size()) << "the show ended early";
  // Another 2 s, twice the length of a show, gives a repeated hide or reward time to appear.
  host_.Advance(2);
  EXPECT_TRUE(recorder_.Take().empty()) << "more than one ending";
}

// Revenue comes with the display, so a rewarded ad closed early is still paid for but gives no
// reward; its end is due at 0.5 s, half of the 1 s show. Completed puts the reward before the
// hide, and RewardAfterHidden swaps the two. A failed display raises its one event and nothing
// else.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SimulatedMediationSdkShowTest,
    ::testing::Values(
        ShowCase{"InterstitialCompletes", false, ShowOutcome::Completed,
                 {"interstitial.displayed:", "interstitial.revenue:", "interstitial.hidden:"}, 1.0},
        ShowCase{"InterstitialFailsToDisplay", false, ShowOutcome::DisplayFailed, {"interstitial.displayFailed:"}, 0.1},
        ShowCase{"RewardedCompletes", true, ShowOutcome::Completed,
                 {"rewarded.displayed:", "rewarded.revenue:", "rewarded.reward:", "rewarded.hidden:"}, 1.0},
        ShowCase{"RewardedClosedEarly", true, ShowOutcome::ClosedEarly,
                 {"rewarded.displayed:", "rewarded.revenue:", "rewarded.hidden:"}, 0.5},
        ShowCase{"RewardedFailsToDisplay", true, ShowOutcome::DisplayFailed, {"rewarded.displayFailed:"}, 0.1},
        ShowCase{"RewardedRewardAfterHidden", true, ShowOutcome::RewardAfterHidden,
                 {"rewarded.displayed:", "rewarded.revenue:", "rewarded.hidden:", "rewarded.reward:"}, 1.0}),
    [](const ::testing::TestParamInfo<ShowCase>& param) { return param.param.name; });

TEST_F(SimulatedMediationSdkTest, AShowOfAnAdThatIsNotReadyFailsToDisplay) {
  Start();
  sdk_.ShowInterstitial(kInterstitial);
  sdk_.ShowRewardedAd(kRewarded);
  // Nothing was loaded for either unit, and the refusal needs no delay: one frame brings both
  // answers, in the order of the calls.
  host_.Frame();
  EXPECT_EQ(recorder_.Take(),
            (std::vector<std::string>{"interstitial.displayFailed:" + kInterstitial, "rewarded.displayFailed:" + kRewarded}));
  EXPECT_EQ(recorder_.ErrorCodes(),
            (std::vector<int>{SimulatedMediationSdk::kAdNotReady, SimulatedMediationSdk::kAdNotReady}));
}

TEST_F(SimulatedMediationSdkTest, TheRevenueRecordCarriesUnitFormatNetworkAndRevenue) {
  Start();
  sdk_.LoadInterstitial(kInterstitial);
  sdk_.CreateBanner(kBanner, MediationBannerPosition::BottomCenter);
  sdk_.SetBannerPlacement(kBanner, "PLACE");
  sdk_.LoadBanner(kBanner);
  host_.Advance(0.3);
  // Both ads are loaded by now. The two revenue records are expected in the order of these shows,
  // the interstitial first.
  sdk_.ShowInterstitial(kInterstitial);
  sdk_.ShowBanner(kBanner);
  host_.Advance(0.1);
  const auto& revenues = recorder_.Revenues();
  // An ASSERT is needed here, because the loop below uses the index of each revenue to read
  // `expected`, and a third revenue would read past its end.
  ASSERT_EQ(revenues.size(), 2u);
  const struct {
    std::string unit;
    std::string format;
    std::string placement;
  } expected[] = {{kInterstitial, "INTER", ""}, {kBanner, "BANNER", "PLACE"}};
  for (std::size_t i = 0; i < revenues.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(revenues[i].adUnitId, expected[i].unit);
    EXPECT_EQ(revenues[i].adFormat, expected[i].format);
    EXPECT_EQ(revenues[i].placement, expected[i].placement);
    EXPECT_EQ(revenues[i].networkName, SimulatedMediationSdk::kNetworkName);
    EXPECT_DOUBLE_EQ(revenues[i].revenue, 0.25);
  }
}

TEST_F(SimulatedMediationSdkTest, ABannerShowsOnceShownAndLoadedAndEachShownAdIsPaidFor) {
  // Built before the banner is created, so it is the current screen by the time the SDK has
  // something to put up.
  TestSupport::RecordingAdScreen screen;
  Start();
  sdk_.CreateBanner(kBanner, MediationBannerPosition::TopRight);
  sdk_.SetBannerBackgroundColor(kBanner, Engine::Color{1, 0, 0, 0.5f});
  // Asking for the banner with nothing loaded puts nothing on the screen. The request is
  // remembered, and the load below brings the strip up without a second ShowBanner.
  sdk_.ShowBanner(kBanner);
  EXPECT_FALSE(sdk_.BannerShowing(kBanner)) << "shown before any ad loaded";
  EXPECT_EQ(screen.ShowingBanners(), 0u);
  sdk_.LoadBanner(kBanner);
  host_.Advance(0.3);
  EXPECT_TRUE(sdk_.BannerShowing(kBanner));
  ASSERT_EQ(screen.ShowingBanners(), 1u);
  // This is a reference into the `banners` vector, so it is read before the refresh below, which
  // could add an entry and move the others.
  const auto& strip = screen.banners.back().banner;
  EXPECT_EQ(strip.network, "Mediation");
  EXPECT_EQ(strip.anchor, Platform::Ads::AdScreen::BannerAnchor::TopRight);
  ASSERT_TRUE(strip.background.has_value());
  // Index 3 is the fourth colour component, the 0.5 given to SetBannerBackgroundColor.
  EXPECT_FLOAT_EQ((*strip.background)[3], 0.5f);
  EXPECT_EQ(recorder_.Take(), (std::vector<std::string>{"banner.loaded:" + kBanner, "banner.revenue:" + kBanner}));

  // A refresh that fills is a new impression.
  sdk_.LoadBanner(kBanner);
  host_.Advance(0.3);
  EXPECT_EQ(recorder_.Take(), (std::vector<std::string>{"banner.loaded:" + kBanner, "banner.revenue:" + kBanner}));

  sdk_.ClickBanner(kBanner);
  host_.Frame();
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"banner.clicked:" + kBanner});

  sdk_.HideBanner(kBanner);
  EXPECT_EQ(screen.ShowingBanners(), 0u);
  sdk_.ClickBanner(kBanner);
  host_.Frame();
  EXPECT_TRUE(recorder_.Take().empty()) << "a hidden banner was clicked";
}

TEST_F(SimulatedMediationSdkTest, ADestroyedBannerAnswersNothingAndALoadWithoutABannerFails) {
  Start();
  sdk_.CreateBanner(kBanner, MediationBannerPosition::BottomCenter);
  sdk_.LoadBanner(kBanner);
  sdk_.DestroyBanner(kBanner);
  EXPECT_FALSE(sdk_.BannerExists(kBanner));
  // A banner created anew does not take the old banner's answer.
  sdk_.CreateBanner(kBanner, MediationBannerPosition::BottomCenter);
  // 0.3 s is past the 200 ms after which the first banner's load would have been answered.
  host_.Advance(0.3);
  EXPECT_TRUE(recorder_.Take().empty());
  sdk_.DestroyBanner(kBanner);
  sdk_.LoadBanner(kBanner);
  // With no banner for the unit the failure comes within a frame, without the load delay.
  host_.Frame();
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"banner.loadFailed:" + kBanner});
  EXPECT_EQ(recorder_.ErrorCodes(), std::vector<int>{SimulatedMediationSdk::kNoBanner});
}

TEST_F(SimulatedMediationSdkTest, AFullScreenAdShowsAsTheMediationPlaceholderAndThePlayersCloseEndsItWithoutReward) {
  TestSupport::RecordingAdScreen screen;
  Start();
  sdk_.LoadRewardedAd(kRewarded);
  host_.Advance(0.3);
  recorder_.Take();
  sdk_.ShowRewardedAd(kRewarded);
  host_.Frame();
  ASSERT_EQ(screen.ShowingFullScreens(), 1u);
  const Platform::Ads::AdScreen::FullScreenAd ad = screen.fullScreens.back().ad;
  EXPECT_EQ(ad.network, "Mediation");
  EXPECT_EQ(ad.format, "Rewarded");
  EXPECT_DOUBLE_EQ(ad.durationMs, 1000);
  // Drops the displayed and revenue events, so that the check after the close sees only what the
  // close caused.
  recorder_.Take();
  ASSERT_TRUE(screen.CloseLatestFullScreen());
  host_.Frame();
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"rewarded.hidden:" + kRewarded});
  // Goes past the 1 s at which the ad would have ended by itself, so an ending still scheduled for
  // it would show up here.
  host_.Advance(1.5);
  EXPECT_TRUE(recorder_.Take().empty()) << "the closed ad ended again";
  EXPECT_EQ(screen.ShowingFullScreens(), 0u);
  EXPECT_EQ(screen.ignoredHides, 0) << "the network does not hide what the player closed";
}

TEST_F(SimulatedMediationSdkTest, ACompletedAdLeavesTheScreen) {
  TestSupport::RecordingAdScreen screen;
  Start();
  sdk_.LoadInterstitial(kInterstitial);
  host_.Advance(0.3);
  sdk_.ShowInterstitial(kInterstitial);
  host_.Frame();
  ASSERT_EQ(screen.ShowingFullScreens(), 1u);
  EXPECT_EQ(screen.fullScreens.back().ad.format, "Interstitial");
  // The show lasts 1 s, so it is over by now. The record's closedByPlayer flag then tells an ad
  // the SDK hid from one that was closed by hand.
  host_.Advance(1.1);
  EXPECT_EQ(screen.ShowingFullScreens(), 0u);
  EXPECT_FALSE(screen.fullScreens.back().closedByPlayer);
}

TEST_F(SimulatedMediationSdkTest, UnitOperationsFromAnotherThreadAreRecordedAtOnceAndRunOnTheMainThread) {
  Start();
  std::thread bidder([this] {
    // The parameter is set before the banner exists and must be kept all the same. It is stored by
    // unit and not in the banner.
    sdk_.SetBannerLocalExtraParameter(kBanner, "bid", "response");
    sdk_.SetInterstitialLocalExtraParameter(kInterstitial, "bid", "first");
    // A second value under the same name replaces the first, so "second" is the one expected
    // below.
    sdk_.SetInterstitialLocalExtraParameter(kInterstitial, "bid", "second");
    sdk_.SetRewardedLocalExtraParameter(kRewarded, "error", "timeout");
    sdk_.CreateBanner(kBanner, MediationBannerPosition::BottomCenter);
    sdk_.SetBannerPlacement(kBanner, "MY_PLACEMENT");
    sdk_.LoadInterstitial(kInterstitial);
  });
  // After the join all the calls have returned, but no frame has run. The parameters and the
  // placement can already be read, while the banner is created only when the main thread runs its
  // next frame.
  bidder.join();
  EXPECT_EQ(sdk_.ExtraParameters(kBanner), (std::map<std::string, std::string>{{"bid", "response"}}));
  EXPECT_EQ(sdk_.ExtraParameters(kInterstitial), (std::map<std::string, std::string>{{"bid", "second"}}));
  EXPECT_EQ(sdk_.ExtraParameters(kRewarded), (std::map<std::string, std::string>{{"error", "timeout"}}));
  EXPECT_EQ(sdk_.BannerPlacement(kBanner), "MY_PLACEMENT");
  EXPECT_FALSE(sdk_.BannerExists(kBanner)) << "made off the main thread";
  host_.Frame();
  EXPECT_EQ(sdk_.BannerPosition(kBanner), MediationBannerPosition::BottomCenter);
  // The load asked for on the other thread has to be answered like any other, once and on the main
  // thread.
  host_.Advance(0.3);
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{"interstitial.loaded:" + kInterstitial});
  EXPECT_TRUE(recorder_.AllOnMainThread());
}

TEST_F(SimulatedMediationSdkTest, StartUpCallsAreRecordedInOrder) {
  sdk_.SetSdkKey(kValidKey);
  sdk_.SetHasUserConsent(true);
  sdk_.SetDoNotSell(true);
  sdk_.SetCreativeDebuggerEnabled(false);
  sdk_.InitializeSdk();
  // The host has not been stepped, so the calls are recorded as they are made and not when
  // initialization completes.
  EXPECT_EQ(sdk_.StartUpCalls(), (std::vector<std::string>{"SetSdkKey", "SetHasUserConsent", "SetDoNotSell",
                                                           "SetCreativeDebuggerEnabled", "InitializeSdk"}));
  EXPECT_TRUE(sdk_.HasUserConsent());
  EXPECT_TRUE(sdk_.DoNotSell());
  EXPECT_FALSE(sdk_.CreativeDebuggerEnabled());
}

TEST(SimulatedMediationSdkLifetimeTest, DestroyingItDropsEveryAnswerNotYetGiven) {
  TestSupport::TestHost host;
  int events = 0;
  // Kept outside the inner scope, so the handlers are still subscribed after the SDK is gone. A
  // count that stays at 1 then means that the SDK dropped its answers, not that nobody was
  // listening.
  std::vector<Engine::Subscription> subscriptions;
  {
    SimulatedMediationSdk sdk(QuickOptions());
    subscriptions.push_back(sdk.OnSdkInitializedEvent().Subscribe([&](const auto&) { ++events; }));
    sdk.SetSdkKey(kValidKey);
    sdk.InitializeSdk();
    host.Advance(0.2);
    ASSERT_EQ(events, 1);
    subscriptions.push_back(sdk.Interstitial().OnAdLoadedEvent.Subscribe([&](const auto&, const auto&) { ++events; }));
    subscriptions.push_back(sdk.Interstitial().OnAdDisplayFailedEvent.Subscribe(
        [&](const auto&, const auto&, const auto&) { ++events; }));
    // This load would be answered after 200 ms, and the show of a unit that was never loaded
    // within a frame. The scope ends before either, and each answer that still came would raise
    // the count above 1.
    sdk.LoadInterstitial(kInterstitial);
    sdk.ShowInterstitial("unit/other");
  }
  host.Advance(1);
  EXPECT_EQ(events, 1);
}

TEST(SimulatedMediationSdkOptionsTest, OptionsComeFromTheSettingsAndUnknownOutcomesFallBackLogged) {
  // "sometimes" and "never" name no outcome, so they fall back to Fill and Completed with a
  // warning. The other value in each of those rows is a known one, so a row tests one fallback at
  // a time.
  const struct {
    const char* load;
    const char* show;
    LoadOutcome expectedLoad;
    ShowOutcome expectedShow;
    bool warns;
  } cases[] = {
      {"noFill", "closedEarly", LoadOutcome::NoFill, ShowOutcome::ClosedEarly, false},
      {"fill", "displayFailed", LoadOutcome::Fill, ShowOutcome::DisplayFailed, false},
      {"fill", "rewardAfterHidden", LoadOutcome::Fill, ShowOutcome::RewardAfterHidden, false},
      {"sometimes", "completed", LoadOutcome::Fill, ShowOutcome::Completed, true},
      {"fill", "never", LoadOutcome::Fill, ShowOutcome::Completed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.load) + "/" + c.show);
    Engine::Settings settings;
    settings.Set("simulatedAdMediationInitializeDelayMs", 7);
    settings.Set("simulatedAdMediationLoadDelayMs", 8);
    settings.Set("simulatedAdMediationShowMs", 9);
    settings.Set("simulatedAdMediationRevenue", 0.5);
    settings.Set("simulatedAdMediationLoadOutcome", c.load);
    settings.Set("simulatedAdMediationShowOutcome", c.show);
    const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
    // Set up just before the options are read, because that is when the warning is logged.
    TestSupport::CaptureLog log;
    const auto options = SimulatedMediationSdk::OptionsFromSettings();
    Engine::Settings::SetCurrent(previous);
    EXPECT_EQ(options.initializeDelayMs, 7);
    EXPECT_EQ(options.loadDelayMs, 8);
    EXPECT_EQ(options.showMs, 9);
    EXPECT_DOUBLE_EQ(options.revenue, 0.5);
    EXPECT_EQ(options.load, c.expectedLoad);
    EXPECT_EQ(options.show, c.expectedShow);
    EXPECT_EQ(log.Contains("simulatedAdMediation", Engine::LogLevel::Warning), c.warns);
  }
}

TEST(SimulatedMediationSdkOptionsTest, TheShippedDefaultsSuitAPersonPlaying) {
  // Reads the settings file among the real resources instead of values made up here. The check
  // that a key is present guards against a file without these settings, where the options could
  // come from built-in defaults and say nothing about the file.
  const Engine::Settings settings = Engine::Settings::Load(
      Engine::ResourceStore::DefaultRoot() / "settings.json", std::nullopt);
  ASSERT_TRUE(settings.Has("simulatedAdMediationLoadDelayMs"));
  const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
  const auto options = SimulatedMediationSdk::OptionsFromSettings();
  Engine::Settings::SetCurrent(previous);
  // Limits are checked and not exact values, so the delays can be tuned: a load takes some time
  // but under 1 s, and a show lasts at least 2 s. The outcomes must be the plain successful ones.
  EXPECT_GT(options.loadDelayMs, 0);
  EXPECT_LT(options.loadDelayMs, 1000);
  EXPECT_GE(options.showMs, 2000);
  EXPECT_EQ(options.load, LoadOutcome::Fill);
  EXPECT_EQ(options.show, ShowOutcome::Completed);
}

}  // namespace
