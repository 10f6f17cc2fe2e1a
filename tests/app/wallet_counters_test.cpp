/*
 * Starts the game headless, brings it to the main menu and checks the two labels of the ticket
 * counter as the wallet changes. The steps build on each other: a full wallet, then one ticket
 * spent, then a free period stored in the preferences. Game time is advanced before each countdown
 * is read, and the countdowns are matched by pattern because the exact second depends on how long
 * start-up took.
 */
#include "app/application.h"

#include "engine/date_time.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using AppTests::HeadlessOptions;
using AppTests::ReachMain;

// Gives a marker text instead of failing when the node or its label is missing, so the comparison
// in the test prints which of the two was absent.
std::string LabelAt(App::Application& app, const char* path) {
  Engine::Node* node = app.GetHost().Find(path);
  if (node == nullptr) return "<no node " + std::string(path) + ">";
  const Engine::UI::Text* label = node->GetComponent<Engine::UI::Text>();
  return label != nullptr ? label->GetText() : "<no label>";
}

constexpr const char* kTickets = "MainMenu/MenuCanvas/TicketCounter/Label";
constexpr const char* kTime = "MainMenu/MenuCanvas/TicketCounter/Time";

// The main menu's ticket counter on a fresh start, after a ticket is spent, and in a free period.
TEST(WalletCountersHeadlessTest, TheTicketCounterShowsCountRefillAndFreePeriod) {
  TestSupport::TempDirectory dir("wallet");
  App::Application app(HeadlessOptions(dir.Path()));
  std::string error;
  ASSERT_TRUE(app.Start(error)) << error;
  ASSERT_TRUE(ReachMain(app));
  EXPECT_EQ(LabelAt(app, kTickets), "5/5");
  EXPECT_EQ(LabelAt(app, kTime), "") << "a full wallet has nothing to wait for";

  Fenra::Extensions::Database::ExtensionMethods::Add(ItemType::Ticket, -1);
  EXPECT_EQ(LabelAt(app, kTickets), "4/5");
  app.GetHost().Advance(1.5);
  // Start-up took a few seconds of the first refill period already.
  EXPECT_TRUE(std::regex_match(LabelAt(app, kTime), std::regex("04:[0-5][0-9]"))) << LabelAt(app, kTime);

  const Engine::DateTime now = Engine::DateTimeSource::Current().Now();
  // Only the stored end time changes here; the forced update that follows makes the counter take
  // it up. Ten minutes less the 1.5 s advanced below leaves a time that starts with 09:5.
  Fenra::PrefsHelper::SetTime(std::string(Fenra::PrefKeys::FreeTicket), now + Engine::TimeSpan::FromMinutes(10));
  Fenra::Database::Wallet::Wallet::ForceUpdateItem(ItemType::Ticket);
  EXPECT_EQ(LabelAt(app, kTickets), "8");
  app.GetHost().Advance(1.5);
  EXPECT_TRUE(std::regex_match(LabelAt(app, kTime), std::regex("09:5[0-9]"))) << LabelAt(app, kTime);
  app.Shutdown();
}

}  // namespace
