/*
 * Checks how TimeManager refills tickets from the time since the last refill, counts down a
 * free-ticket period and adds up play time. The stored times live in the preferences, the tickets
 * in the Wallet and the current time in a manual clock. A test sets these up, then either calls
 * UpdateTicket directly or runs the host so that the manager ticks by itself. Host time and the
 * manual clock are separate: moving one leaves the other where it was.
 */
#include "game/core/time_manager.h"

#include "engine/date_time.h"
#include "engine/prefs_store.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using Fenra::PrefsHelper;
using Fenra::TimeManager;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using Fenra::Database::Wallet::Wallet;

const std::string kLastTicketTime(Fenra::PrefKeys::LastTicketTime);
const std::string kFreeTicket(Fenra::PrefKeys::FreeTicket);

DateTime Noon() { return *DateTime::Make(2024, 3, 5, 12, 0, 0); }

// In-memory preferences, a fresh wallet and a clock standing at noon. No RemoteConfigManager, so
// the refill period is 300 s and the ticket maximum 5.
class TimeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    previousClock_ = Engine::DateTimeSource::SetCurrent(&clock_);
    // The wallet is shared static state, so it is dropped here and again in TearDown to keep one
    // test's counts out of the next.
    Wallet::Unload();
    manager_ = host_->CreateNode("TimeManager")->AddComponent<TimeManager>();
    refillSubscription_ = manager_->onTicketRefillTimeChanged.Subscribe([this] { ++refillEvents_; });
    freeSubscription_ = manager_->onFreeTicketTimeChanged.Subscribe([this] { ++freeEvents_; });
  }
  void TearDown() override {
    Wallet::Unload();
    Engine::DateTimeSource::SetCurrent(previousClock_);
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  DateTime LastTicketTime() { return PrefsHelper::GetTime(kLastTicketTime, DateTime{}); }

  Engine::PrefsStore prefs_;
  Engine::ManualDateTimeSource clock_{Noon()};
  const Engine::DateTimeSource* previousClock_ = nullptr;
  TestSupport::TestHost host_;
  TimeManager* manager_ = nullptr;
  // Declared after host_, so both subscriptions are destroyed before the scene that holds the
  // manager.
  Engine::Subscription refillSubscription_;
  Engine::Subscription freeSubscription_;
  int refillEvents_ = 0;
  int freeEvents_ = 0;
};

// One row of the refill table: the ticket count and the age of the last refill going in, then the
// count, stored time and remaining wait expected after a single tick.
struct RefillCase {
  const char* name;
  int count;
  TimeSpan sinceLastTicket;
  int expectedCount;
  bool lastTicketMovesToNow;
  TimeSpan expectedRefill;
};

class TimeManagerRefillTest : public TimeManagerTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(TimeManagerRefillTest, TickRefillsWholePeriodsUpToTheMaximum) {
  const RefillCase& c = GetParam();
  const DateTime now = Noon();
  Items::SetCount(ItemType::Ticket, c.count);
  ASSERT_EQ(Items::Max(ItemType::Ticket), 5);
  // A negative age puts the last refill in the future, which is how a clock set back is imitated.
  const DateTime last = now - c.sinceLastTicket;
  PrefsHelper::SetTime(kLastTicketTime, last);
  manager_->UpdateTicket(now);
  EXPECT_EQ(Items::Count(ItemType::Ticket), c.expectedCount);
  EXPECT_EQ(LastTicketTime(), c.lastTicketMovesToNow ? now : last);
  EXPECT_EQ(manager_->TicketRefill(), c.expectedRefill);
  // A tick raises the event once, even in the rows where the count stays the same.
  EXPECT_EQ(refillEvents_, 1);
  EXPECT_EQ(freeEvents_, 0);
}

// Periods last 5 minutes. Eleven minutes hold two whole periods, so 1 becomes 3, the spare minute
// is dropped as the stored time moves to now, and the next wait is a full 5 minutes. Without a
// whole period the stored time stays put: 4:59 leaves 1 s to wait, and a refill time 10 minutes
// ahead leaves 10 + 5 = 15 minutes. At or above the maximum there is no wait, yet the stored time
// still moves once a period has passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeManagerRefillTest,
    ::testing::Values(
        RefillCase{"ThreeAfterTwentyMinutesFills", 3, TimeSpan::FromMinutes(20), 5, true, TimeSpan{}},
        RefillCase{"FourAfterSevenMinutesDropsTheSpareTwo", 4, TimeSpan::FromMinutes(7), 5, true, TimeSpan{}},
        RefillCase{"TwoJustBeforeAPeriodWaitsOneSecond", 2, TimeSpan::FromParts(0, 0, 4, 59), 2, false,
                   TimeSpan::FromSeconds(1)},
        RefillCase{"TwoAfterOnePeriodGainsOne", 2, TimeSpan::FromMinutes(5), 3, true, TimeSpan::FromMinutes(5)},
        RefillCase{"OneAfterElevenMinutesGainsTwoAndDropsTheRest", 1, TimeSpan::FromMinutes(11), 3, true,
                   TimeSpan::FromMinutes(5)},
        RefillCase{"FullWalletStillMovesTheLastTicketTime", 5, TimeSpan::FromMinutes(10), 5, true, TimeSpan{}},
        RefillCase{"CountAboveTheMaximumIsLeftAlone", 7, TimeSpan::FromMinutes(10), 7, true, TimeSpan{}},
        RefillCase{"ClockSetBackRefillsNothing", 2, -TimeSpan::FromMinutes(10), 2, false, TimeSpan::FromMinutes(15)},
        RefillCase{"EmptyRightAfterARefill", 0, TimeSpan{}, 0, false, TimeSpan::FromMinutes(5)}),
    [](const ::testing::TestParamInfo<RefillCase>& param) { return std::string(param.param.name); });

TEST_F(TimeManagerTest, FreeTicketPeriodCountsDownAndPausesTheRefill) {
  const DateTime now = Noon();
  Items::SetCount(ItemType::Ticket, 2);
  PrefsHelper::SetTime(kLastTicketTime, now - TimeSpan::FromMinutes(20));
  PrefsHelper::SetTime(kFreeTicket, now + TimeSpan::FromMinutes(10));
  // Twenty minutes of refill are already due, but while the free period runs they add no tickets
  // and only the free-ticket event is raised.
  manager_->UpdateTicket(now);
  EXPECT_EQ(manager_->FreeTicket(), TimeSpan::FromMinutes(10));
  EXPECT_EQ(Items::Count(ItemType::Ticket), 2);
  EXPECT_EQ(freeEvents_, 1);
  EXPECT_EQ(refillEvents_, 0);

  clock_.Advance(TimeSpan::FromMinutes(4));
  manager_->UpdateTicket(clock_.Now());
  EXPECT_EQ(manager_->FreeTicket(), TimeSpan::FromMinutes(6));
  EXPECT_EQ(Items::Count(ItemType::Ticket), 2);

  // Over: the whole 30 minutes since the last refill count.
  clock_.Advance(TimeSpan::FromMinutes(6));
  manager_->UpdateTicket(clock_.Now());
  // Thirty minutes make six periods; 2 + 6 would be 8, so the count stops at the maximum of 5.
  EXPECT_EQ(Items::Count(ItemType::Ticket), 5);
  EXPECT_EQ(LastTicketTime(), clock_.Now());
  EXPECT_EQ(refillEvents_, 1);
}

TEST_F(TimeManagerTest, FirstTickOfAFreshInstallWritesBothTimesAndCreatesTheTickets) {
  ASSERT_FALSE(prefs_.HasKey(kLastTicketTime));
  ASSERT_FALSE(prefs_.HasKey(kFreeTicket));
  // One frame is enough because the first tick comes at the start of play. It fills both missing
  // keys from the clock, and the new wallet item starts at the maximum, so no wait remains.
  host_.Frame();
  EXPECT_EQ(PrefsHelper::GetTime(kFreeTicket, DateTime{}), Noon());
  EXPECT_EQ(LastTicketTime(), Noon());
  ASSERT_NE(Wallet::GetItem(ItemType::Ticket), nullptr);
  EXPECT_EQ(Items::Count(ItemType::Ticket), 5);
  EXPECT_EQ(manager_->TicketRefill(), TimeSpan{});
  EXPECT_EQ(refillEvents_, 1);
}

TEST_F(TimeManagerTest, RefillPeriodComesFromTheRemoteSettings) {
  auto* remote = host_->CreateNode("RemoteConfig")->AddComponent<Fenra::RemoteConfigManager>();
  remote->TicketRefillTime = 60;
  Items::SetCount(ItemType::Ticket, 1);
  // With 60 s periods, 150 s hold two whole ones, so 1 becomes 3. The spare 30 s are lost, and the
  // next wait is 60 s, not 30 s.
  PrefsHelper::SetTime(kLastTicketTime, Noon() - TimeSpan::FromSeconds(150));
  manager_->UpdateTicket(Noon());
  EXPECT_EQ(Items::Count(ItemType::Ticket), 3);
  EXPECT_EQ(manager_->TicketRefill(), TimeSpan::FromSeconds(60));
}

TEST_F(TimeManagerTest, ClockTicksEverySecondOfPlayAndStandsStillWithoutFocus) {
  Items::SetCount(ItemType::Ticket, 1);
  // Three full seconds pass; the tick at the start raises the event but adds no play time, hence 3
  // against 4.
  host_.Advance(3.5);
  EXPECT_EQ(PrefsHelper::PlayTime(), 3);
  EXPECT_EQ(refillEvents_, 4);  // one tick at the start, one after each second

  host_->SetTimeScale(0);
  host_.Advance(10.0);
  EXPECT_EQ(PrefsHelper::PlayTime(), 3);
  EXPECT_EQ(refillEvents_, 4);

  host_->SetTimeScale(1);
  // Half a second was left over from the 3.5 s, so one more second makes 4.5 s and brings a single
  // further tick.
  host_.Advance(1.0);
  EXPECT_EQ(PrefsHelper::PlayTime(), 4);
  EXPECT_EQ(refillEvents_, 5);
}

TEST_F(TimeManagerTest, TickUsesTheLocalClockForTheCountdown) {
  Items::SetCount(ItemType::Ticket, 1);
  // No refill time is stored yet, so the first tick writes noon and the wait starts at the full 5
  // minutes.
  host_.Frame();
  EXPECT_EQ(manager_->TicketRefill(), TimeSpan::FromMinutes(5));
  // The manual clock jumps 200 s while the host runs just 1 s to bring on a tick. The wait becomes
  // 300 - 200 = 100 s, so it follows the clock and not the frames.
  clock_.Advance(TimeSpan::FromSeconds(200));
  host_.Advance(1.0);
  EXPECT_EQ(manager_->TicketRefill(), TimeSpan::FromSeconds(100));
  // Another 100 s complete the period, which adds one ticket and starts a new wait.
  clock_.Advance(TimeSpan::FromSeconds(100));
  host_.Advance(1.0);
  EXPECT_EQ(Items::Count(ItemType::Ticket), 2);
  EXPECT_EQ(manager_->TicketRefill(), TimeSpan::FromMinutes(5));
}

}  // namespace
