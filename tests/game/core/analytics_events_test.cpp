/*
 * Drives the event senders of RemoteConfigManager and checks which analytics events come out, in
 * which order and with which level. The fixture builds a small scene with the manager on one node
 * and, under a Database node, level lists whose next level the test chooses. A sender takes the
 * level from the list of its mode and logs to the analytics double, whose events Read reduces to
 * comparable name and level pairs. The later tests change one part of this setup, such as the next
 * level, the data store or the analytics service, and look at the captured log as well as the
 * events.
 */
#include "game/core/analytics_events.h"

#include "engine/node.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/level_data_group.h"
#include "platform/analytics.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Fenra::RemoteConfigManager;
using Fenra::Classes::LevelData;
using Fenra::GameMode::FastFame::WordButtonState;
using Mode = Enums::GameMode::GameMode;

// One logged event: its name and its level parameter, if any.
struct Sent {
  std::string name;
  // Empty means the event had no level parameter at all, which is different from a level with an
  // empty text.
  std::optional<std::string> level;
  // Comparing vectors of Sent in EXPECT_EQ needs this operator; it compares both the name and the
  // level.
  bool operator==(const Sent&) const = default;
};

// GoogleTest finds this through the namespace of Sent, so it must stay beside the type. Without it
// a failed comparison would print raw bytes.
void PrintTo(const Sent& sent, std::ostream* os) { *os << sent.name << (sent.level ? " level=" + *sent.level : ""); }

// What the analytics double received, as (name, level) pairs; any other parameter is counted.
struct Received {
  std::vector<Sent> sent;
  // A count is enough because the expected value is zero: an unexpected parameter fails the test
  // without having to be listed in each case.
  int otherParameters = 0;
};

// Keeps the events in the order in which they were received, since the cases compare order as well
// as content.
Received Read(const TestSupport::FakeAnalytics& analytics) {
  Received received;
  for (const auto& event : analytics.Events()) {
    Sent entry{event.name, std::nullopt};
    for (const auto& [key, value] : event.parameters) {
      if (key == "level") {
        entry.level = value;
      } else {
        ++received.otherParameters;
      }
    }
    received.sent.push_back(entry);
  }
  return received;
}

// A level list whose answer is set by hand, so no progress or level assets are needed. Changing
// next affects the following send, and a null next stands for a list with no level left.
class ChosenNextLevel final : public Fenra::GameMode::LevelDataGroup {
 public:
  std::shared_ptr<LevelData> next;
  std::shared_ptr<LevelData> NextLevel() override { return next; }
};

// Only the index is filled in; the other fields keep their defaults.
std::shared_ptr<LevelData> Level(int index) {
  auto level = std::make_shared<LevelData>();
  level->levelIndex = index;
  return level;
}

// Gives each test its own scene, log and analytics double, so a changed next level or a destroyed
// store does not reach the next test.
class AnalyticsEventsTest : public ::testing::Test {
 protected:
  AnalyticsEventsTest() {
    manager_ = host_->CreateNode("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    // The Database node has to exist before the first AddGroup call, which hangs the lists under
    // it.
    store_ = host_->CreateNode("Database");
    store_->AddComponent<Fenra::Database::Database>();
    // The three lists have different next levels so that a sender reading the wrong one shows in
    // the text: "0007" for Main, "0003" for FastFame and "0012" for "History".
    main_ = AddGroup(Mode::Main, "", 7);
    AddGroup(Mode::FastFame, "", 3);
    AddGroup(Mode::ZazirAvEzi, "History", 12);
  }
  std::vector<Sent> SentEvents() const { return Read(analytics_).sent; }

  // Mode and groupID tell the lists apart, so a category list needs both. The returned pointer
  // lets a test change the next level later; only the Main list's is kept.
  ChosenNextLevel* AddGroup(Mode mode, const std::string& groupID, int nextIndex) {
    auto* group = store_->AddChild(std::string(Enums::GameMode::ToString(mode)) + groupID)->AddComponent<ChosenNextLevel>();
    group->gameMode = mode;
    group->groupID = groupID;
    group->next = Level(nextIndex);
    return group;
  }

  // Members are built in this order and destroyed in reverse, so the log exists before the scene
  // and the double and is still there while they are torn down.
  TestSupport::CaptureLog log_;
  TestSupport::TestHost host_;
  TestSupport::FakeAnalytics analytics_;
  // These raw pointers own nothing. Once a test destroys the store node, neither store_ nor main_
  // may be used again.
  RemoteConfigManager* manager_ = nullptr;
  Engine::Node* store_ = nullptr;
  ChosenNextLevel* main_ = nullptr;
};

// One call with the complete list of events it must log, in order. An empty list means that
// nothing may be sent.
struct SenderCase {
  const char* what;
  // The generic lambdas in the tables become callable with the manager through this signature.
  std::function<void(RemoteConfigManager&)> send;
  std::vector<Sent> expected;
};

const std::optional<std::string> none;

TEST_F(AnalyticsEventsTest, EverySenderLogsItsEventsInOrderWithTheNextLevelOfItsList) {
  // Next levels: Main 7, FastFame 3, ZazirAvEzi "History" 12.
  // The FastFame button looks by number: None 0, Correct 1, Wrong 2.
  const auto state = [](int n) { return static_cast<WordButtonState>(n); };
  // Names ending in "_p" carry the level as a parameter, while others put it in the name: with
  // Main at 7, StartLevelEvent logs "c_start_level_p" with "0007" and then "c_start_level_0007"
  // without a parameter. Some senders add the events of another: buying a hint logs its own event
  // and then the two of TotalHintRewardedEvent, and buying Coin logs just those two. Ratings
  // outside 1 to 5 log the bare "c_rateus_".
  const SenderCase cases[] = {
      {"StartLevelEvent", [](auto& m) { m.StartLevelEvent(); }, {{"c_start_level_p", "0007"}, {"c_start_level_0007", none}}},
      {"FinishLevelEvent B", [](auto& m) { m.FinishLevelEvent("B"); }, {{"c_finish_level_B", "0007"}}},
      {"UseBoosterEvent Hint_Remove", [](auto& m) { m.UseBoosterEvent(ItemType::Hint_Remove); }, {{"c_booster_delete_p", "0007"}}},
      {"UseBoosterEvent Hint_Double_Point", [](auto& m) { m.UseBoosterEvent(ItemType::Hint_Double_Point); },
       {{"c_booster_doublepoints_p", "0007"}}},
      {"UseBoosterEvent Hint_Extra_Move", [](auto& m) { m.UseBoosterEvent(ItemType::Hint_Extra_Move); },
       {{"c_booster_extramove_p", "0007"}}},
      {"UseBoosterEvent Hint_Fifty_Fifty", [](auto& m) { m.UseBoosterEvent(ItemType::Hint_Fifty_Fifty); },
       {{"c_booster_fiftyfifty_p", "0007"}}},
      {"UseBoosterEvent Coin", [](auto& m) { m.UseBoosterEvent(ItemType::Coin); }, {}},
      {"BuyBoosterEvent Hint_Remove", [](auto& m) { m.BuyBoosterEvent(ItemType::Hint_Remove); },
       {{"c_add_rewarded_delete_p", "0007"}, {"c_add_rewarded_total", none}, {"c_add_rewarded_hint", none}}},
      {"BuyBoosterEvent Hint_Double_Point", [](auto& m) { m.BuyBoosterEvent(ItemType::Hint_Double_Point); },
       {{"c_add_rewarded_doublepoints_p", "0007"}, {"c_add_rewarded_total", none}, {"c_add_rewarded_hint", none}}},
      {"BuyBoosterEvent Hint_Extra_Move", [](auto& m) { m.BuyBoosterEvent(ItemType::Hint_Extra_Move); },
       {{"c_add_rewarded_extramove_p", "0007"}, {"c_add_rewarded_total", none}, {"c_add_rewarded_hint", none}}},
      {"BuyBoosterEvent Hint_Fifty_Fifty", [](auto& m) { m.BuyBoosterEvent(ItemType::Hint_Fifty_Fifty); },
       {{"c_add_rewarded_fiftyfifty_p", "0007"}, {"c_add_rewarded_total", none}, {"c_add_rewarded_hint", none}}},
      {"BuyBoosterEvent Coin", [](auto& m) { m.BuyBoosterEvent(ItemType::Coin); },
       {{"c_add_rewarded_total", none}, {"c_add_rewarded_hint", none}}},
      {"TotalHintRewardedEvent", [](auto& m) { m.TotalHintRewardedEvent(); },
       {{"c_add_rewarded_total", none}, {"c_add_rewarded_hint", none}}},
      {"MainModeAnswerEvent Good", [](auto& m) { m.MainModeAnswerEvent(AnswerState::Good); }, {{"c_level_goodanswer_p", "0007"}}},
      {"MainModeAnswerEvent Wrong", [](auto& m) { m.MainModeAnswerEvent(AnswerState::Wrong); },
       {{"c_booster_wronganswer_p", "0007"}}},
      {"MainModeAnswerEvent Perfect", [](auto& m) { m.MainModeAnswerEvent(AnswerState::Perfect); },
       {{"c_level_perfectanswer_p", "0007"}}},
      {"MainModeAnswerEvent None", [](auto& m) { m.MainModeAnswerEvent(AnswerState::None); }, {}},
      {"MainModeAnswerEvent Selected", [](auto& m) { m.MainModeAnswerEvent(AnswerState::Selected); }, {}},
      {"FastFameModeAnswerEvent Wrong", [state](auto& m) { m.FastFameModeAnswerEvent(state(2)); },
       {{"c_fastfame_wrong_p", "0003"}, {"c_level_fastfame_wrong_0003", none}}},
      {"FastFameModeAnswerEvent Correct", [state](auto& m) { m.FastFameModeAnswerEvent(state(1)); },
       {{"c_fastfame_right_p", "0003"}, {"c_level_fastfame_right_0003", none}}},
      {"FastFameModeAnswerEvent None", [state](auto& m) { m.FastFameModeAnswerEvent(state(0)); }, {}},
      {"FastFameContinueEvent", [](auto& m) { m.FastFameContinueEvent(); },
       {{"c_level_fastfame_continue_p", "0003"}, {"c_level_fastfame_continue_0003", none}}},
      {"FastFameProtectEvent", [](auto& m) { m.FastFameProtectEvent(); },
       {{"c_level_fastfame_protect_p", "0003"},
        {"c_level_fastfame_protect_0003", none},
        {"c_add_rewarded_total", none},
        {"c_add_fastfameprotect_rewarded", none}}},
      {"TotalFastFameProtectRewardedEvent", [](auto& m) { m.TotalFastFameProtectRewardedEvent(); },
       {{"c_add_rewarded_total", none}, {"c_add_fastfameprotect_rewarded", none}}},
      {"FastFameExitEvent yes", [](auto& m) { m.FastFameExitEvent(true); },
       {{"c_level_fastfame_exit_yes_p", "0003"}, {"c_level_fastfame_exit_yes_0003", none}}},
      {"FastFameExitEvent no", [](auto& m) { m.FastFameExitEvent(false); },
       {{"c_level_fastfame_exit_no_p", "0003"}, {"c_level_fastfame_exit_no_0003", none}}},
      {"FastFamePlayEvent", [](auto& m) { m.FastFamePlayEvent(); }, {{"c_fastfame_play", none}}},
      {"WOFPlayEvent", [](auto& m) { m.WOFPlayEvent(); }, {{"c_zaziravezi_play", none}}},
      {"WOFAnswerEvent History right", [](auto& m) { m.WOFAnswerEvent("History", true); }, {{"c_wf_History_right_p", "0012"}}},
      {"WOFAnswerEvent History wrong", [](auto& m) { m.WOFAnswerEvent("History", false); }, {{"c_wf_History_false_p", "0012"}}},
      {"ProfileRewardedAvatarEvent", [](auto& m) { m.ProfileRewardedAvatarEvent(); }, {{"c_profile_rewarded_avatar", none}}},
      {"SpecialOfferRewardedAvatarEvent", [](auto& m) { m.SpecialOfferRewardedAvatarEvent(); },
       {{"c_special_offer_rewarded_avatar", none}}},
      {"DailyRewardClaimEvent free", [](auto& m) { m.DailyRewardClaimEvent(false); }, {{"c_claim_dailygift", none}}},
      {"DailyRewardClaimEvent rewarded", [](auto& m) { m.DailyRewardClaimEvent(true); },
       {{"c_add_rewarded_total", none}, {"c_add_rewarded_dailygift", none}}},
      {"TotalRewardedEvent", [](auto& m) { m.TotalRewardedEvent(); }, {{"c_add_rewarded_total", none}}},
      {"InterstitialEvent", [](auto& m) { m.InterstitialEvent(); }, {{"c_add_interstitial_total", none}}},
      {"TotalShopTicketRewardedEvent", [](auto& m) { m.TotalShopTicketRewardedEvent(); },
       {{"c_add_rewarded_total", none}, {"c_add_shop_ticket_rewarded", none}}},
      {"TotalShopReturnRewardedEvent", [](auto& m) { m.TotalShopReturnRewardedEvent(); },
       {{"c_add_rewarded_total", none}, {"c_add_shopreturn_rewarded", none}}},
      {"TotalShopRewardedEvent", [](auto& m) { m.TotalShopRewardedEvent(); },
       {{"c_add_rewarded_total", none}, {"c_add_shop_rewarded", none}}},
      {"RivaZezEruverezurDoubleClaim", [](auto& m) { m.RivaZezEruverezurDoubleClaim(); },
       {{"c_add_rewarded_total", none}, {"c_add_rivazezeruverezur_double_claim", none}}},
      {"TotalLevelEndRewardedEvent", [](auto& m) { m.TotalLevelEndRewardedEvent(); },
       {{"c_add_rewarded_total", none}, {"c_add_levelend_rewarded", none}}},
      {"OnRateEvent 0", [](auto& m) { m.OnRateEvent(0); }, {{"c_rateus_", none}}},
      {"OnRateEvent 1", [](auto& m) { m.OnRateEvent(1); }, {{"c_rateus_onestar", none}}},
      {"OnRateEvent 2", [](auto& m) { m.OnRateEvent(2); }, {{"c_rateus_twostar", none}}},
      {"OnRateEvent 3", [](auto& m) { m.OnRateEvent(3); }, {{"c_rateus_threestar", none}}},
      {"OnRateEvent 4", [](auto& m) { m.OnRateEvent(4); }, {{"c_rateus_fourstar", none}}},
      {"OnRateEvent 5", [](auto& m) { m.OnRateEvent(5); }, {{"c_rateus_fivestar", none}}},
      {"OnRateEvent 6", [](auto& m) { m.OnRateEvent(6); }, {{"c_rateus_", none}}},
  };
  int otherParameters = 0;
  for (const SenderCase& c : cases) {
    // The double gathers events across calls, so without this each case would also see those of
    // the cases before it.
    analytics_.Clear();
    c.send(*manager_);
    const Received received = Read(analytics_);
    EXPECT_EQ(received.sent, c.expected) << c.what;
    otherParameters += received.otherParameters;
  }
  EXPECT_EQ(otherParameters, 0);
  // The log is not cleared between cases, so this covers the whole table: values that send
  // nothing, such as AnswerState::None or using Coin, must do so without logging an error.
  EXPECT_EQ(log_.CountErrors(), 0);
}

// Shorter numbers are padded with zeros and longer ones are kept whole, so 12345 is not cut. The
// sign does not count as a digit: -7 becomes "-0007", five characters long.
TEST_F(AnalyticsEventsTest, LevelTextHasAtLeastFourDigits) {
  EXPECT_EQ(RemoteConfigManager::FormatLevel(0), "0000");
  EXPECT_EQ(RemoteConfigManager::FormatLevel(7), "0007");
  EXPECT_EQ(RemoteConfigManager::FormatLevel(12), "0012");
  EXPECT_EQ(RemoteConfigManager::FormatLevel(9999), "9999");
  EXPECT_EQ(RemoteConfigManager::FormatLevel(12345), "12345");
  EXPECT_EQ(RemoteConfigManager::FormatLevel(-7), "-0007");

  // Sends a five-digit level through a real event to show that the parameter and the event name
  // use the same formatted text.
  main_->next = Level(12345);
  manager_->StartLevelEvent();
  EXPECT_EQ(SentEvents(), (std::vector<Sent>{{"c_start_level_p", "12345"}, {"c_start_level_12345", none}}));
}

// Fails if the manager remembers a level between calls: the first send sees 7, the list then moves
// to 8, and the second must report "0008".
TEST_F(AnalyticsEventsTest, LevelIsAskedAtTheMomentOfSending) {
  manager_->StartLevelEvent();
  main_->next = Level(8);
  manager_->FinishLevelEvent("B");
  // Only the last event matters here, because StartLevelEvent has already logged two of its own.
  EXPECT_EQ(SentEvents().back(), (Sent{"c_finish_level_B", "0008"}));
}

// A level that cannot be found stops the whole call, not just the event that carries it: buying a
// hint does not log even the two reward totals, although these need no level.
TEST_F(AnalyticsEventsTest, WithoutANextLevelLevelSendersLogAnErrorAndSendNothing) {
  main_->next = nullptr;  // the list has no next level
  // Only the Main list has lost its level, which covers the first five senders. The category case
  // fails for another reason, as the fixture has a list for "History" alone.
  const SenderCase cases[] = {
      {"StartLevelEvent", [](auto& m) { m.StartLevelEvent(); }, {}},
      {"FinishLevelEvent", [](auto& m) { m.FinishLevelEvent("A"); }, {}},
      {"UseBoosterEvent", [](auto& m) { m.UseBoosterEvent(ItemType::Hint_Remove); }, {}},
      {"BuyBoosterEvent hint", [](auto& m) { m.BuyBoosterEvent(ItemType::Hint_Fifty_Fifty); }, {}},
      {"MainModeAnswerEvent", [](auto& m) { m.MainModeAnswerEvent(AnswerState::Good); }, {}},
      // No group for this category at all.
      {"WOFAnswerEvent", [](auto& m) { m.WOFAnswerEvent("Movies", true); }, {}},
      // Senders that need no level still send.
      {"BuyBoosterEvent Coin", [](auto& m) { m.BuyBoosterEvent(ItemType::Coin); },
       {{"c_add_rewarded_total", none}, {"c_add_rewarded_hint", none}}},
  };
  for (const SenderCase& c : cases) {
    analytics_.Clear();
    // The log must be emptied along with the events; otherwise the errors of earlier cases would
    // be counted against the Coin case, which has to be free of them.
    log_.Clear();
    c.send(*manager_);
    EXPECT_EQ(SentEvents(), c.expected) << c.what;
    // The expected list also decides the expected log: no events means at least one error, and
    // some events means none.
    EXPECT_EQ(log_.CountErrors() > 0, c.expected.empty()) << c.what;
  }
}

TEST_F(AnalyticsEventsTest, WithoutADataStoreLevelSendersLogAnErrorAndSendNothing) {
  Engine::Destroy(store_);
  // The frame lets the destruction take effect, and the assertion after it confirms that the store
  // is gone. Otherwise the sender could still find the FastFame list with level 3, and the test
  // would not exercise the missing store.
  host_.Frame();
  ASSERT_EQ(Fenra::Database::Database::Instance(), nullptr);
  manager_->FastFameContinueEvent();
  EXPECT_TRUE(analytics_.Events().empty());
  EXPECT_GT(log_.CountErrors(), 0);
}

// Having no service is treated as a normal state, unlike a missing level: the event name still
// reaches the log, but at debug level and without an error.
TEST_F(AnalyticsEventsTest, WithoutAnAnalyticsServiceEventsAreDroppedWithADebugLine) {
  // The double itself stays alive but is no longer the current service, so it can still be asked
  // whether anything reached it.
  Platform::Analytics::SetCurrent(nullptr);
  manager_->StartLevelEvent();
  // This sender needs no level, so together with StartLevelEvent both kinds of event are covered.
  manager_->InterstitialEvent();
  EXPECT_TRUE(analytics_.Events().empty());
  EXPECT_TRUE(log_.Contains("c_start_level_p"));
  EXPECT_TRUE(log_.Contains("c_add_interstitial_total"));
  EXPECT_EQ(log_.CountErrors(), 0);
  // Applies to every captured line, so a warning logged while the fixture was being set up would
  // fail here too.
  for (const auto& line : log_.Lines()) EXPECT_EQ(line.level, Engine::LogLevel::Debug) << line.message;
}

}  // namespace
