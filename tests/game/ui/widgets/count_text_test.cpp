#include "game/ui/widgets/count_text.h"

#include "engine/date_time.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::TimeSpan;
using Fenra::UI::Modules::Ticket::CountText;
using namespace Fenra::Extensions::Database::ExtensionMethods;

class CountTextTest : public ::testing::Test {
 protected:
  CountTextTest() {
    Engine::PrefsStore::SetCurrent(&store_);
    previousClock_ = Engine::DateTimeSource::SetCurrent(&clock_);
    Fenra::Database::Wallet::Wallet::Unload();
    auto* localization = host_->CreateNode("Localization")->AddComponent<Fenra::LocalizationManager>();
    Fenra::LocalizedText cost{"x1", {}};
    for (int language : {37, 10, 34, 14, 28, 21, 15}) cost.translatedTexts.push_back({language, "1x"});
    localization->localizedTexts = {cost};
    Engine::Node* node = host_->CreateNode("Cost");
    node->SetActive(false);
    label_ = node->AddComponent<Engine::UI::Text>();
    countText_ = node->AddComponent<CountText>();
  }
  ~CountTextTest() override {
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::DateTimeSource::SetCurrent(previousClock_);
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  void FreeTicketFor(TimeSpan span) {
    Fenra::PrefsHelper::SetTime(std::string(Fenra::PrefKeys::FreeTicket), clock_.Now() + span);
  }
  float Turn() const { return Engine::UI::RectTransform::Of(label_->GetNode())->LocalEulerAngles().z; }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::ManualDateTimeSource clock_{*Engine::DateTime::Make(2024, 3, 5, 12, 0, 0)};
  const Engine::DateTimeSource* previousClock_ = nullptr;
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
  FreeTicketFor(TimeSpan::FromMinutes(5));
  Add(ItemType::Ticket, -1);
  EXPECT_EQ(label_->GetText(), "1x");
}

}  // namespace
