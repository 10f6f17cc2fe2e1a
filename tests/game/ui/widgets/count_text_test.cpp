/*
 * Checks the label that shows the price of a play, or a turned "8" during a free-ticket period.
 * The label is refreshed when it is enabled, when the ticket count changes and when the language
 * changes, but not by the passing of time. The tests therefore set the period or move the clock
 * first, and then trigger one of these refreshes.
 */
#include "game/ui/widgets/count_text.h"

#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "tests/game/ui/widgets/free_ticket_fixture.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::TimeSpan;
using Fenra::UI::Modules::Ticket::CountText;
using namespace Fenra::Extensions::Database::ExtensionMethods;

class CountTextTest : public TestSupport::FreeTicketFixture {
 protected:
  CountTextTest() {
    TranslateEverywhere(*host_->CreateNode("Localization")->AddComponent<Fenra::LocalizationManager>(), "x1", "1x");
    Engine::Node* node = host_->CreateNode("Cost");
    // The node is inactive before the components are added, so each test can set the period or the
    // texts before the first enable.
    node->SetActive(false);
    label_ = node->AddComponent<Engine::UI::Text>();
    countText_ = node->AddComponent<CountText>();
  }
  float Turn() const { return Engine::UI::RectTransform::Of(label_->GetNode())->LocalEulerAngles().z; }

  // As a member of the derived class the host is destroyed before the base fixture unloads the
  // wallet and puts the previous clock and store back.
  TestSupport::TestHost host_;
  Engine::UI::Text* label_ = nullptr;
  CountText* countText_ = nullptr;
};

TEST_F(CountTextTest, ShowsTheCostOfAPlayOrTheInfinitySignDuringAFreePeriod) {
  struct Case {
    double freeMinutes;
    const char* shown;
    float turn;
  };
  // An end time one minute in the past means no period is running. The third row repeats the first
  // to prove that both the text and the 90 degree turn are undone.
  const Case cases[] = {{-1, "1x", 0}, {10, "8", 90}, {-1, "1x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freeMinutes);
    FreeTicketFor(TimeSpan::FromMinutes(c.freeMinutes));
    label_->GetNode()->SetActive(true);
    EXPECT_EQ(label_->GetText(), c.shown);
    EXPECT_EQ(Turn(), c.turn);
    label_->GetNode()->SetActive(false);
  }
}

TEST_F(CountTextTest, KeepsTheSignAfterThePeriodUntilTheNextTicketChange) {
  FreeTicketFor(TimeSpan::FromMinutes(1));
  label_->GetNode()->SetActive(true);
  ASSERT_EQ(label_->GetText(), "8");
  // Two minutes take the clock past the one-minute period, yet nothing has told the label to
  // refresh.
  clock_.Advance(TimeSpan::FromMinutes(2));
  SetCount(ItemType::Coin, 50);
  EXPECT_EQ(label_->GetText(), "8") << "other items leave it alone";
  Add(ItemType::Ticket, -1);
  EXPECT_EQ(label_->GetText(), "1x");
  EXPECT_EQ(Turn(), 0.0f);
}

TEST_F(CountTextTest, StopsFollowingTheWalletWhenDisabled) {
  label_->GetNode()->SetActive(true);
  label_->GetNode()->SetActive(false);
  // With a period running, a label that still followed the wallet would change to "8" at the
  // ticket change below.
  FreeTicketFor(TimeSpan::FromMinutes(5));
  Add(ItemType::Ticket, -1);
  EXPECT_EQ(label_->GetText(), "1x");
}

TEST_F(CountTextTest, TheCostFollowsALanguageChangeWhileEnabled) {
  // Replaces the fixture's table, which has the same text in each language, with a row whose two
  // texts differ.
  Fenra::LocalizationManager::Instance()->localizedTexts = {{"x1", {{10, "x1"}, {37, "1 bilet"}}}};
  Fenra::PrefsHelper::SetSelectedLanguage(10);
  // An ended period keeps the label on its translated price; the sign would hide a language
  // change.
  FreeTicketFor(TimeSpan::FromMinutes(-1));
  label_->GetNode()->SetActive(true);
  ASSERT_EQ(label_->GetText(), "x1");
  Fenra::PrefsHelper::SetSelectedLanguage(37);
  EXPECT_EQ(label_->GetText(), "1 bilet");
  label_->GetNode()->SetActive(false);
  Fenra::PrefsHelper::SetSelectedLanguage(10);
  EXPECT_EQ(label_->GetText(), "1 bilet") << "a disabled cost does not listen";
  // Enabling reads the current language again, so a change missed while disabled is caught up.
  label_->GetNode()->SetActive(true);
  EXPECT_EQ(label_->GetText(), "x1");
}

}  // namespace
