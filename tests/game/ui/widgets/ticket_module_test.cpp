/*
 * Tests a ticket counter that draws two labels: the number of tickets over the maximum, and a
 * countdown taken from the TimeManager. The stored free period decides whether the time label
 * shows a free period or the wait for the next ticket, while the TimeManager supplies the time
 * left. The module draws on being enabled and then follows changes of countdown and language until
 * it is disabled. The tests therefore prepare data first and activate the node afterwards, or
 * change data on an active node to see it follow.
 */
#include "game/ui/widgets/ticket_module.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/time_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "tests/game/ui/widgets/free_ticket_fixture.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::TimeSpan;
using Fenra::TicketModule;
using namespace Fenra::Extensions::Database::ExtensionMethods;

// Green channel of the time label during a free period. Blue is then 4/255; outside a free period
// both channels are 1.
constexpr float kYellowGreen = 235.0f / 255.0f;

// A ticket counter with its count and time labels, a clock that is never stepped (the test sets
// its countdowns), and a text table whose "End" reads "Over" in every language.
class TicketModuleTest : public TestSupport::FreeTicketFixture {
 protected:
  TicketModuleTest() {
    TranslateEverywhere(*host_->CreateNode("Localization")->AddComponent<Fenra::LocalizationManager>(), "End", "Over");
    timeManager_ = host_->CreateNode("TimeManager")->AddComponent<Fenra::TimeManager>();

    Engine::Node* node = host_->CreateNode("Tickets");
    // Inactive while it is put together, so that the module is first enabled, and first draws,
    // with both labels assigned.
    node->SetActive(false);
    module_ = node->AddComponent<TicketModule>();
    count_ = node->AddChild("Count")->AddComponent<Engine::UI::Text>();
    time_ = node->AddChild("Time")->AddComponent<Engine::UI::Text>();
    module_->countText = count_;
    module_->timeText = time_;
  }

  TestSupport::TestHost host_;
  Fenra::TimeManager* timeManager_ = nullptr;
  TicketModule* module_ = nullptr;
  Engine::UI::Text* count_ = nullptr;
  Engine::UI::Text* time_ = nullptr;
};

TEST_F(TicketModuleTest, IsATicketCounterThatReadsCountOverMax) {
  SetCount(ItemType::Ticket, 4);
  module_->GetNode()->SetActive(true);
  EXPECT_EQ(module_->type, ItemType::Ticket);
  EXPECT_EQ(count_->GetText(), "4/5");
}

TEST_F(TicketModuleTest, TheTimeLabelFollowsTheClocksCountdowns) {
  struct Case {
    const char* name;
    bool freePeriod;
    TimeSpan left;  // of the free period, or to the next ticket
    const char* shown;
    bool yellow;
  };
  // One millisecond left already counts as finished: the refill text goes blank and the free
  // period reads "Over". At two milliseconds the countdown still runs and shows its whole seconds,
  // "00:00". Hours appear only once there is one to show.
  const Case cases[] = {
      {"next ticket", false, TimeSpan::FromParts(0, 0, 4, 59), "04:59", false},
      {"next ticket in 1 ms", false, TimeSpan::FromMilliseconds(1), "", false},
      {"wallet full", false, TimeSpan{}, "", false},
      {"free period", true, TimeSpan::FromParts(0, 0, 10, 5), "10:05", true},
      {"free period over an hour", true, TimeSpan::FromParts(0, 1, 5, 0), "01:05:00", true},
      {"free period ending", true, TimeSpan::FromMilliseconds(1), "Over", true},
      {"free period just ending", true, TimeSpan::FromMilliseconds(2), "00:00", true},
  };
  module_->GetNode()->SetActive(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only selects the mode: a period that ended a minute ago is no free period. The time shown
    // comes from c.left, not from these 30 minutes.
    FreeTicketFor(c.freePeriod ? TimeSpan::FromMinutes(30) : TimeSpan::FromMinutes(-1));
    // Makes an expected empty text prove that the label was really written.
    time_->SetText("stale");
    if (c.freePeriod) {
      timeManager_->SetFreeTicket(c.left);
    } else {
      timeManager_->SetTicketRefill(c.left);
    }
    EXPECT_EQ(time_->GetText(), c.shown);
    EXPECT_EQ(time_->GetColor().g, c.yellow ? kYellowGreen : 1.0f);
    EXPECT_EQ(time_->GetColor().b, c.yellow ? 4.0f / 255.0f : 1.0f);
  }
}

TEST_F(TicketModuleTest, DrawsTheCountdownWhenEnabledAndStopsFollowingTheClockWhenDisabled) {
  // 125 seconds are 2 minutes and 5 seconds. The countdown is set before the node is enabled, so
  // the text can only come from the draw on enabling.
  timeManager_->SetTicketRefill(TimeSpan::FromSeconds(125));
  module_->GetNode()->SetActive(true);
  EXPECT_EQ(time_->GetText(), "02:05");

  module_->GetNode()->SetActive(false);
  timeManager_->SetTicketRefill(TimeSpan::FromSeconds(30));
  SetCount(ItemType::Ticket, 2);
  EXPECT_EQ(time_->GetText(), "02:05");
  // Still the full wallet drawn at the first enabling, although two tickets are stored by now.
  EXPECT_EQ(count_->GetText(), "5/5");

  // Enabling again must redraw both labels from current data, as the changes made meanwhile were
  // not followed.
  module_->GetNode()->SetActive(true);
  EXPECT_EQ(time_->GetText(), "00:30");
  EXPECT_EQ(count_->GetText(), "2/5");
}

TEST_F(TicketModuleTest, WithoutATimeLabelOrAClockOnlyTheCountIsDrawn) {
  module_->timeText = {};
  Engine::Destroy(timeManager_->GetNode());
  // The destroyed clock is gone only after a frame has run; the assertion below makes sure of it
  // before the module is enabled.
  host_.Frame();
  ASSERT_EQ(Fenra::TimeManager::Instance(), nullptr);
  SetCount(ItemType::Ticket, 1);
  module_->GetNode()->SetActive(true);
  EXPECT_EQ(count_->GetText(), "1/5");
  module_->timeText = time_;
  time_->SetText("stale");
  // Called directly, since without a clock there is no countdown change to trigger it.
  module_->UpdateTimerText();
  EXPECT_EQ(time_->GetText(), "") << "no clock: no countdown";
}

TEST_F(TicketModuleTest, TheEndOfAFreePeriodFollowsALanguageChange) {
  // Replaces the fixture's table, in which every language reads the same and a language change
  // could not be seen.
  Fenra::LocalizationManager::Instance()->localizedTexts = {{"End", {{10, "End"}, {37, "Bitti"}}}};
  Fenra::PrefsHelper::SetSelectedLanguage(10);
  FreeTicketFor(TimeSpan::FromMinutes(30));
  timeManager_->SetFreeTicket(TimeSpan::FromMilliseconds(1));
  module_->GetNode()->SetActive(true);
  ASSERT_EQ(time_->GetText(), "End");
  // No countdown is set here, so the new text must come from the language change alone.
  Fenra::PrefsHelper::SetSelectedLanguage(37);
  EXPECT_EQ(time_->GetText(), "Bitti");
  module_->GetNode()->SetActive(false);
  Fenra::PrefsHelper::SetSelectedLanguage(10);
  EXPECT_EQ(time_->GetText(), "Bitti") << "a disabled counter does not listen";
}

}  // namespace
