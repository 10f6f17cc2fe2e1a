#include "game/modes/race/rivazezeruverezur.h"

#include "engine/input.h"
#include "engine/ui/slider.h"
#include "game/ui/animation/anchored_position_animation.h"
#include "engine/ui/text.h"
#include "game/core/analytics_events.h"
#include "game/core/prefs_helper.h"
#include "game/data/enums.h"
#include "game/data/item_extensions.h"
#include "game/modes/race/rivazezeruverezur_player.h"
#include "tests/game/modes/race/race_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace {

using Fenra::Extensions::Database::ExtensionMethods::CacheCount;
using Fenra::Extensions::Database::ExtensionMethods::SetCacheCount;
using Fenra::UI::Modules::RivaZezEruverezurPlayer;
using RaceTests::RaceFixture;

std::string TextOf(const Engine::WeakRef<Engine::UI::Text>& label) {
  const Engine::UI::Text* text = label.Get();
  return text != nullptr ? text->GetText() : "<missing>";
}

// The badge of the list that is active, -1 for none.
int ActiveBadge(const std::vector<Engine::WeakRef<Engine::Node>>& badges) {
  int active = -1;
  for (std::size_t i = 0; i < badges.size(); ++i) {
    if (badges[i].Get()->ActiveSelf()) {
      if (active != -1) return -2;
      active = static_cast<int>(i);
    }
  }
  return active;
}

class RivaZezEruverezurTest : public RaceFixture {
 protected:
  // The server's entry of a player in its room (the last room listing it).
  std::optional<Server::RacePlayer> ServerEntry(const std::string& userId) const {
    std::optional<Server::RacePlayer> found;
    for (const Server::RaceRoom& room : server.Rooms()) {
      for (const Server::RacePlayer& player : room.players) {
        if (player.userId == userId) found = player;
      }
    }
    return found;
  }

  // Opens the race screen on a room that is over for the player and runs its page in.
  // Opens the race screen on a room that is over for the player and runs its page in, up to the
  // moment its buttons take taps and the back key.
  void OpenFinishedRace(const Fenra::UI::UIElement* page) {
    Engine::Task<void> shown = module_->Show();
    ASSERT_TRUE(PageShown(page)) << "the race-over page did not show";
    ASSERT_TRUE(RunUntil([this] { return !buttons_->onBackButtonPressActions.empty() && buttons_->canClickBack(); }))
        << "the page did not take the back key";
    host_.Advance(0.5);
    ASSERT_FALSE(module_->hasClickClaim);
  }

  // Waits until the screen has closed after a claim or OK.
  ::testing::AssertionResult ScreenClosed() {
    if (RunUntil([this] {
          return !LoadingUp() && !parts_.completePage->IsActive() && !parts_.timeOutPage->IsActive() &&
                 !parts_.racePage->IsActive();
        })) {
      return ::testing::AssertionSuccess();
    }
    std::string errors;
    for (const std::string& error : log.Errors()) errors += "\n  " + error;
    return ::testing::AssertionFailure() << "the screen did not close (loading " << LoadingUp() << ", complete "
                                         << parts_.completePage->IsActive() << ", race "
                                         << parts_.racePage->IsActive() << ")" << errors;
  }
};

TEST_F(RivaZezEruverezurTest, JoinSeatsThePlayerAndClearsThePendingPerfectAnswers) {
  LogIn();
  SetCacheCount(ItemType::PerfectAnswer, 4);
  Engine::Task<void> shown = module_->Show();
  ASSERT_TRUE(PageShown(parts_.joinPage));
  ASSERT_TRUE(shown.IsCompleted()) << "Show completes once the join page is shown";
  EXPECT_EQ(module_->roomData->key, "new");
  EXPECT_EQ(TextOf(module_->joinMaxScoreText), "Make 30 perfect choices to finish the race in 1st place!");
  EXPECT_EQ(TextOf(module_->coinRewardTexts.front()), "200");
  EXPECT_EQ(TextOf(module_->popularityRewardTexts.front()), "250");
  EXPECT_TRUE(Fenra::PrefsHelper::RFPHasPlay());

  Tap(parts_.joinButton);
  ASSERT_TRUE(PageShown(parts_.racePage));
  EXPECT_FALSE(parts_.joinPage->IsActive());
  EXPECT_EQ(CacheCount(ItemType::PerfectAnswer), 0) << "answers given before the join counted";
  const auto seated = server.RoomOf(Me());
  ASSERT_TRUE(seated.has_value());
  EXPECT_EQ(module_->roomData->key, seated->key);
  EXPECT_EQ(module_->Status(), RoomStatus::PLAYING);
  const RivaZezEruverezurPlayer* first = parts_.rows.front();
  ASSERT_NE(first->player, nullptr);
  EXPECT_EQ(first->player->userId, Me());
  EXPECT_EQ(parts_.rows[1]->player, nullptr) << "the other seats are empty";
  EXPECT_EQ(TextOf(parts_.rows[1]->nameText), "?");
  EXPECT_TRUE(module_->canClickPlay);
  EXPECT_TRUE(buttons_->canClickBack());
}

// Rows in race order: score minus 10 while running, minus the finishing order once finished;
// each row shows its place, its place's rewards and progress against the room's own target.
TEST_F(RivaZezEruverezurTest, RacePageRowsFollowTheRaceOrderWithPlacesRewardsAndTheRoomsTarget) {
  LogIn();
  Fenra::PrefsHelper::SetUsername("Local Me");
  Fenra::PrefsHelper::SetSelectedAvatar(4);
  PutRoom({Bot("runner", 12, -1, "<b>Evil</b>VeryLongNameIndeed"), MeAt(5), Bot("second", 20, 1, "Second"),
           Bot("first", 20, 0, "First")},
          60, 3600, 20);
  Engine::Task<void> shown = module_->Show();
  ASSERT_TRUE(PageShown(parts_.racePage));

  struct Expected {
    std::string userId;
    std::string name;
    int place;
    int coins;
    int popularity;
  };
  const std::vector<Expected> expected = {{"first", "First", 0, 200, 250},
                                          {"second", "Second", 1, 100, 150},
                                          {"runner", "EvilVeryLongNa", 2, 50, 50},
                                          {Me(), "Local Me", 3, 0, 0}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].userId);
    const RivaZezEruverezurPlayer* row = parts_.rows[i];
    ASSERT_NE(row->player, nullptr);
    EXPECT_EQ(row->player->userId, expected[i].userId);
    EXPECT_EQ(TextOf(row->nameText), expected[i].name);
    EXPECT_EQ(TextOf(row->rankText), std::to_string(expected[i].place + 1));
    EXPECT_EQ(ActiveBadge(row->rankBadges), expected[i].place);
    EXPECT_EQ(row->coinReward, expected[i].coins);
    EXPECT_EQ(row->popularityReward, expected[i].popularity);
    EXPECT_EQ(row->slider.Get()->MaxValue(), 20) << "the bar ends at the room's target, not the remote one";
    EXPECT_FLOAT_EQ(row->slider.Get()->Value(), static_cast<float>(row->player->score));
  }
  EXPECT_TRUE(parts_.rows[3]->currentPlayerBG.Get()->ActiveSelf());
  EXPECT_FALSE(parts_.rows[3]->userBG.Get()->ActiveSelf());
  EXPECT_FALSE(parts_.rows[0]->currentPlayerBG.Get()->ActiveSelf());
  EXPECT_EQ(parts_.rows[4]->player, nullptr);
  EXPECT_EQ(TextOf(parts_.rows[4]->nameText), "?");
}

TEST_F(RivaZezEruverezurTest, AddScoreUploadsOnlyToAPlayingRoom) {
  LogIn();
  const auto uploads = [this] { return server.RequestsTo("/v2/rpc/AddScoreTournamentRoom").size(); };
  ASSERT_EQ(module_->roomData->key, "new");
  EXPECT_FALSE(Await(module_->AddScore(3, ""))) << "no room";
  EXPECT_EQ(uploads(), 0u);

  const std::string key = PutRoom({MeAt(5), Bot("bot", 7)});
  module_->roomData = Await(module_->GetRoom());
  ASSERT_EQ(module_->Status(), RoomStatus::PLAYING);
  EXPECT_TRUE(Await(module_->AddScore(3, "")));
  EXPECT_EQ(uploads(), 1u);
  EXPECT_EQ(ServerEntry(Me())->score, 8);
  EXPECT_EQ(module_->roomData->valueClass->MyPlayerData()->score, 8) << "the room is read again after the upload";

  EXPECT_TRUE(Await(module_->AddScore(22, "")));
  ASSERT_EQ(module_->Status(), RoomStatus::WAIT_CLAIM) << "the target reached ends the race for the player";
  EXPECT_FALSE(Await(module_->AddScore(1, ""))) << "a finished race took more answers";
  EXPECT_EQ(uploads(), 2u);

  module_->roomData.reset();
  EXPECT_FALSE(Await(module_->AddScore(1, ""))) << "no room after a failed read";
  EXPECT_EQ(uploads(), 2u);
}

struct ClaimCase {
  const char* name;
  bool rewarded;
  int coins;
};

class RivaZezEruverezurClaimTest : public RivaZezEruverezurTest,
                                   public ::testing::WithParamInterface<ClaimCase> {};

// The first finisher with the default rewards: 200 coins and 250 points, or 400 coins and the
// same 250 points after a rewarded ad; paid as pending amounts once the server has the result.
TEST_P(RivaZezEruverezurClaimTest, TheFirstFinisherIsPaidItsPlacesRewardAfterTheResult) {
  LogIn();
  PutRoom({Bot("late", 30, 1), MeAt(30, 0), Bot("runner", 10)});
  ads_->ScriptRewarded({RewardedAdResult::Rewarded});
  OpenFinishedRace(parts_.completePage);
  EXPECT_EQ(TextOf(module_->completeHeaderText), "Congratulations!");
  EXPECT_EQ(TextOf(module_->completeRankText), "You've finished 1st!");
  EXPECT_EQ(TextOf(module_->completeCoinRewardText), "200");
  EXPECT_EQ(TextOf(module_->completePopularityRewardText), "250");
  EXPECT_EQ(TextOf(module_->completedRewardedCountText), "400");
  EXPECT_EQ(ActiveBadge(module_->completeBadges), 0);
  EXPECT_FALSE(Fenra::PrefsHelper::RFPHasPlay());
  EXPECT_EQ(Fenra::PrefsHelper::RfpLevel(), 7 + 3) << "the next level plus rfpLevelPeriod";
  EXPECT_EQ(CacheCount(ItemType::Coin), 0) << "paid before the claim";

  Tap(GetParam().rewarded ? parts_.rewardedClaimButton : parts_.claimButton);
  Tap(parts_.claimButton);  // a second tap while the first claim runs does nothing
  ASSERT_TRUE(ScreenClosed());
  EXPECT_EQ(CacheCount(ItemType::Coin), GetParam().coins);
  EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 250);
  EXPECT_EQ(ServerEntry(Me())->hasShowResult, 1);
  EXPECT_EQ(server.RequestsTo("/v2/rpc/UpdateShowResultTournamentRoom").size(), 1u);
  EXPECT_FALSE(log.Contains("reward is paid all the same")) << "the popularity points did not reach the leaderboard";
  EXPECT_FALSE(server.RequestsTo("/v2/leaderboard").empty());
  const int doubled = GetParam().rewarded ? 1 : 0;
  EXPECT_EQ(analytics.Count(std::string(Fenra::AnalyticsEvents::ShopRewarded)), doubled);
  EXPECT_EQ(analytics.Count(std::string(Fenra::AnalyticsEvents::RivaZezEruverezurDoubleClaim)), doubled);
  EXPECT_FALSE(NoticeUp());
  EXPECT_TRUE(buttons_->canClickBack());
}

INSTANTIATE_TEST_SUITE_P(Claims, RivaZezEruverezurClaimTest,
                         ::testing::Values(ClaimCase{"Plain", false, 200}, ClaimCase{"Rewarded", true, 400}),
                         [](const ::testing::TestParamInfo<ClaimCase>& param) { return std::string(param.param.name); });

TEST_F(RivaZezEruverezurTest, TheBackKeyOnTheCompletePageTakesThePlainClaim) {
  LogIn();
  PutRoom({MeAt(30, 0), Bot("runner", 10)});
  OpenFinishedRace(parts_.completePage);
  Engine::Input::PressKey(Engine::Key::Escape);
  host_.Frame();
  Engine::Input::Reset();
  ASSERT_TRUE(ScreenClosed());
  EXPECT_EQ(CacheCount(ItemType::Coin), 200);
  EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 250);
}

// Below the target when the time ran out: the time-out page, whose OK tells the server and pays
// nothing, whatever the place.
TEST_F(RivaZezEruverezurTest, ATimedOutRaceShowsItsPlaceAndPaysNothing) {
  LogIn();
  PutRoom({MeAt(12), Bot("runner", 3)}, 4000);
  OpenFinishedRace(parts_.timeOutPage);
  EXPECT_FALSE(parts_.completePage->IsActive());
  EXPECT_EQ(TextOf(module_->timeOutRankText), "You've finished 1st!");
  EXPECT_EQ(ActiveBadge(module_->timeOutRankBadges), 0);
  Tap(parts_.timeOutOkButton);
  ASSERT_TRUE(ScreenClosed());
  EXPECT_EQ(CacheCount(ItemType::Coin), 0);
  EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 0);
  EXPECT_EQ(ServerEntry(Me())->hasShowResult, 1);
  EXPECT_EQ(module_->roomData->key, "new") << "the room is read again after the result";
}

// A result the server does not take pays nothing; the overlay goes and the back key comes back.
TEST_F(RivaZezEruverezurTest, AFailedResultPaysNothingAndGivesBackTheOverlayAndTheBackKey) {
  using FaultKind = Server::FaultKind;
  struct Case {
    const char* name;
    FaultKind kind;
  };
  const Case cases[] = {{"server error", FaultKind::Status}, {"dropped connection", FaultKind::DropConnection}};
  LogIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Reset();
    ASSERT_TRUE(Await(serverManager_->Initialize()).Ok());
    // A fresh login after the reset: the old account is gone.
    serverManager_->OnDisconnect();
    ASSERT_TRUE(Await(serverManager_->Initialize()).Ok());
    PutRoom({MeAt(30, 0), Bot("runner", 10)});
    OpenFinishedRace(parts_.completePage);
    server.InjectFault({c.kind, 500, 2, "/v2/rpc/UpdateShowResultTournamentRoom", false});
    Tap(parts_.claimButton);
    ASSERT_TRUE(RunUntil([this] { return NoticeUp(); })) << "no connection-failed notice";
    host_.Advance(1.0);
    EXPECT_FALSE(LoadingUp());
    EXPECT_FALSE(popups_.loading->BlocksBackKey());
    EXPECT_EQ(CacheCount(ItemType::Coin), 0);
    EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 0);
    popups_.connectionFailed->Hide();
    ASSERT_TRUE(ScreenClosed());
    EXPECT_TRUE(buttons_->canClickBack());
    EXPECT_FALSE(module_->BlocksBackKey());
    server.ClearFaults();
  }
}

// The server has closed the result once ShowResult succeeds: a leaderboard write that fails
// afterwards is logged and the reward is paid all the same.
TEST_F(RivaZezEruverezurTest, AFailedLeaderboardWriteAfterTheResultStillPays) {
  LogIn();
  PutRoom({MeAt(30, 0), Bot("runner", 10)});
  OpenFinishedRace(parts_.completePage);
  server.FailNext(20, 500, "/v2/leaderboard");
  Tap(parts_.claimButton);
  ASSERT_TRUE(ScreenClosed());
  EXPECT_EQ(CacheCount(ItemType::Coin), 200);
  EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 250);
  EXPECT_FALSE(NoticeUp());
  EXPECT_TRUE(log.Contains("reward is paid all the same", Engine::LogLevel::Warning));
}

// A place the reward table does not cover earns nothing and shows no wrong badge.
TEST_F(RivaZezEruverezurTest, APlaceOutsideTheRewardTableEarnsNothing) {
  LogIn();
  // The table has five places; a room the server filled past five puts the player sixth.
  PutRoom({Bot("a", 30, 0), Bot("b", 30, 1), Bot("c", 30, 2), Bot("d", 30, 3), Bot("e", 30, 4), MeAt(30, 5)});
  OpenFinishedRace(parts_.completePage);
  EXPECT_EQ(TextOf(module_->completeCoinRewardText), "0");
  Tap(parts_.claimButton);
  ASSERT_TRUE(ScreenClosed());
  EXPECT_EQ(CacheCount(ItemType::Coin), 0);
  EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 0);
}

// A step of the claim that fails (here its click animation, which has lost its markers) does not
// leave the claim half done: the result is sent, the reward paid and the screen closed.
TEST_F(RivaZezEruverezurTest, AClaimWhoseStepFailsStillEndsWithTheOverlayDownAndTheBackKeyOn) {
  LogIn();
  PutRoom({MeAt(30, 0), Bot("runner", 10)});
  OpenFinishedRace(parts_.completePage);
  auto* broken = parts_.claimButton->GetNode()->AddComponent<Fenra::UI::Animation::AnchoredPositionAnimation>();
  broken->steps.resize(2);
  module_->completeClaimClickAnimation = broken;
  Tap(parts_.claimButton);
  ASSERT_TRUE(ScreenClosed());
  EXPECT_TRUE(log.Contains("AnchoredPositionAnimation", Engine::LogLevel::Error)) << "the failing step was not logged";
  EXPECT_EQ(CacheCount(ItemType::Coin), 200);
  EXPECT_TRUE(buttons_->canClickBack());
}

// The screen goes away while a claim waits on the server: the overlay is hidden and its back-key
// block given back all the same.
TEST_F(RivaZezEruverezurTest, AClaimCutShortGivesBackTheOverlayAndTheBackKey) {
  LogIn();
  PutRoom({MeAt(30, 0), Bot("runner", 10)});
  OpenFinishedRace(parts_.completePage);
  server.SetDelay(std::chrono::milliseconds(300), "/v2/rpc/UpdateShowResultTournamentRoom");
  Tap(parts_.claimButton);
  ASSERT_TRUE(RunUntil([this] { return LoadingUp() && !buttons_->canClickBack(); }));
  Engine::Destroy(parts_.root);
  ASSERT_TRUE(RunUntil([this] { return !LoadingUp(); })) << "the overlay stayed up";
  EXPECT_FALSE(popups_.loading->BlocksBackKey());
  EXPECT_TRUE(buttons_->canClickBack());
  // The answer that comes after the screen is gone reaches nothing.
  host_.Advance(0.5);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  host_.Advance(0.5);
  server.SetDelay(std::chrono::milliseconds(0), "/v2/rpc/UpdateShowResultTournamentRoom");
}

TEST_F(RivaZezEruverezurTest, PlayWhileOfflineShowsTheNoticeAndTheScreenStays) {
  LogIn();
  PutRoom({MeAt(5), Bot("bot", 7)});
  Engine::Task<void> shown = module_->Show();
  ASSERT_TRUE(PageShown(parts_.racePage));
  device.SetReachable(false);
  Tap(parts_.playButton);
  ASSERT_TRUE(RunUntil([this] { return NoticeUp(); }));
  host_.Advance(1.0);
  EXPECT_TRUE(parts_.racePage->IsActive());
  EXPECT_TRUE(module_->canClickPlay);
}

// The race runs out while the race page is open: the labels show "00:00", the room turns
// WAIT_CLAIM on the client, and the time-out page follows for a player below the target.
TEST_F(RivaZezEruverezurTest, TheRaceRunningOutOnTheRacePageTurnsToTheTimeOutPage) {
  LogIn();
  std::vector<const Fenra::UI::Modules::RoomData*> ticks;
  module_->onRoomTick = [&ticks](const Fenra::UI::Modules::RoomData* room) { ticks.push_back(room); };
  PutRoom({MeAt(5), Bot("bot", 7)}, 3600 - 30);
  Engine::Task<void> shown = module_->Show();
  ASSERT_TRUE(PageShown(parts_.racePage));
  host_.Advance(1.1);
  EXPECT_EQ(TextOf(module_->timerTexts.back()).find(':') != std::string::npos, true);
  const float angle = module_->clockPins.back().Get()->LocalEulerAngles().z;
  EXPECT_LT(angle, -300.0f) << "the pin has gone most of a turn clockwise";

  clock_.Advance(Engine::TimeSpan::FromSeconds(40));
  ASSERT_TRUE(RunUntil([this] { return module_->Status() == RoomStatus::WAIT_CLAIM; }, 3));
  EXPECT_EQ(TextOf(module_->timerTexts.back()), "00:00");
  ASSERT_TRUE(PageShown(parts_.timeOutPage));
  EXPECT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.back(), module_->CurrentRoom());
}

TEST_F(RivaZezEruverezurTest, InitializeWithAnInactiveClientEmptiesTheKeyAndStartsNoTimer) {
  ASSERT_FALSE(serverManager_->clientActive);
  module_->roomData->key = "room";
  EXPECT_FALSE(Await(module_->InitializeRoom()));
  EXPECT_TRUE(module_->roomData->key.empty());
  EXPECT_FALSE(module_->TimerRunning());
}

TEST_F(RivaZezEruverezurTest, AFailedRoomReadShowsTheNoticeAndClosesTheScreen) {
  LogIn();
  server.FailNext(2, 500, "/v2/rpc/GetTournamentRoom");
  Engine::Task<void> shown = module_->Show();
  ASSERT_TRUE(RunUntil([this] { return NoticeUp(); }));
  EXPECT_FALSE(module_->roomData.has_value());
  EXPECT_FALSE(LoadingUp());
  popups_.connectionFailed->Hide();
  ASSERT_TRUE(RunUntil([&shown] { return shown.IsCompleted(); }));
  EXPECT_FALSE(parts_.joinPage->IsActive());
  EXPECT_FALSE(parts_.racePage->IsActive());
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty()) << "the screen left its back action behind";
}

}  // namespace
