/*
 * Exercises a counter widget that draws a wallet item's count in a text label. A typical test
 * builds the counter on an inactive node, sets its fields, then activates the node, which draws
 * the wallet's number and starts the redraws on wallet changes. Fake counts are added to the shown
 * number alone and vanish at the next redraw from the wallet. The tests also cover the icon that a
 * counter registers with the particle manager, the ticket counter's special formats, and the
 * animations a redraw plays.
 */
#include "game/ui/widgets/item_module.h"

#include "engine/date_time.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/prefab/animations.h"
#include "tests/game/ui/widgets/free_ticket_fixture.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using Fenra::ItemModule;
using namespace Fenra::Extensions::Database::ExtensionMethods;

// GoogleTest makes a new fixture object for each test, so a counter or a registered icon does not
// carry over from one test to the next.
class ItemModuleTest : public TestSupport::FreeTicketFixture {
 protected:
  // Two sample types are registered, so a test can check that a counter fills in its own type's
  // end position and leaves the other type's empty.
  ItemModuleTest() {
    manager_ = host_->CreateNode("ItemParticleAnimationManager")->AddComponent<Fenra::ItemParticleAnimationManager>();
    for (ItemType type : {ItemType::Coin, ItemType::PopularityPoint}) {
      Fenra::ParticleSample sample;
      sample.type = type;
      manager_->particleSamples.push_back(sample);
    }
  }

  // The z angle is in degrees. It tells an upright label (0) from the sideways 8 that serves as
  // the infinity sign (90).
  static float Turn(const Engine::UI::Text* label) {
    return Engine::UI::RectTransform::Of(label->GetNode())->LocalEulerAngles().z;
  }

  // The pointers refer to components held by the counter's node, so they must not be used once
  // that node is destroyed. The icon is null when the counter was built without one.
  struct Counter {
    ItemModule* module;
    Engine::UI::RectTransform* icon;
    Engine::UI::Text* label;
  };

  // A counter built inactive and configured, as a prefab would.
  Counter Build(ItemType type, bool setReference, bool withIcon) {
    Engine::Node* node = host_->CreateNode("Counter");
    // Inactive before the component is added, so the enable step runs when a test activates the
    // node and finds the type, icon and label already set.
    node->SetActive(false);
    Counter counter{node->AddComponent<ItemModule>(), nullptr, nullptr};
    counter.module->type = type;
    counter.module->setReferenceParticleManager = setReference;
    if (withIcon) {
      counter.icon = Engine::UI::RectTransform::Of(node->AddChild("Icon"));
      counter.module->icon = counter.icon;
    }
    counter.label = node->AddChild("Count")->AddComponent<Engine::UI::Text>();
    counter.module->countText = counter.label;
    return counter;
  }

  // Null means either that no sample has this type or that its reference is unset. For the two
  // types added in the constructor it can only be the latter.
  Engine::UI::RectTransform* Reference(ItemType type) const {
    for (const auto& sample : manager_->particleSamples) {
      if (sample.type == type) return sample.endPositionReference.Get();
    }
    return nullptr;
  }

  TestSupport::TestHost host_;
  Fenra::ItemParticleAnimationManager* manager_ = nullptr;
};

TEST_F(ItemModuleTest, ShowsTheWalletCountAndFakeCountsOnTopWithoutTouchingTheWallet) {
  SetCount(ItemType::Coin, 120);
  Counter counter = Build(ItemType::Coin, false, true);
  counter.module->GetNode()->SetActive(true);
  EXPECT_EQ(counter.label->GetText(), "120");
  // The fake counts add up: 120 + 5 + 5 shows 130 while the wallet stays at 120. UpdateCount then
  // draws from the wallet again, which drops the ten.
  counter.module->AddFakeCount(5);
  counter.module->AddFakeCount(5);
  EXPECT_EQ(counter.label->GetText(), "130");
  EXPECT_EQ(counter.module->DisplayedCount(), 130);
  EXPECT_EQ(Count(ItemType::Coin), 120);
  counter.module->UpdateCount();
  EXPECT_EQ(counter.label->GetText(), "120");
}

TEST_F(ItemModuleTest, FakeCountsStopAtTheEndsOfTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // The first two sums pass the int range by 2 and must stop at its end instead of wrapping. The
  // third, kMax + kMin, is exactly -1 and must come out unclamped although both operands are
  // extremes.
  const struct {
    int count;
    int fake;
    int shown;
  } cases[] = {{kMax - 3, 5, kMax}, {kMin + 3, -5, kMin}, {kMax, kMin, -1}};
  Counter counter = Build(ItemType::Coin, false, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    SetCount(ItemType::Coin, c.count);
    counter.module->GetNode()->SetActive(true);
    counter.module->AddFakeCount(c.fake);
    EXPECT_EQ(counter.module->DisplayedCount(), c.shown);
    EXPECT_EQ(counter.label->GetText(), std::to_string(c.shown));
    // Disabling ends the case: the next count is set while the counter is inactive, and enabling
    // it draws that count without the previous fake amount.
    counter.module->GetNode()->SetActive(false);
  }
}

TEST_F(ItemModuleTest, RedrawsWhenTheWalletChangesItsItemWhileEnabled) {
  struct Change {
    ItemType type;
    int count;
    bool enabled;
    const char* shown;
  };
  SetCount(ItemType::Coin, 10);
  Counter counter = Build(ItemType::Coin, false, true);
  counter.module->GetNode()->SetActive(true);
  const Change changes[] = {
      {ItemType::Coin, 25, true, "25"},
      {ItemType::PopularityPoint, 900, true, "25"},  // another item: no redraw
      {ItemType::Coin, 40, false, "25"},             // disabled: no redraw
      {ItemType::Coin, 55, true, "55"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.count);
    // In the last row this enables the counter again, which draws the 40 it missed while disabled;
    // the change to 55 must then be drawn as well.
    counter.module->GetNode()->SetActive(c.enabled);
    counter.module->AddFakeCount(0);
    // Read after the activation step, so a disabled row is compared with what the label held just
    // before the wallet changed.
    const std::string before = counter.label->GetText();
    SetCount(c.type, c.count);
    if (c.enabled) {
      EXPECT_EQ(counter.label->GetText(), c.shown);
    } else {
      EXPECT_EQ(counter.label->GetText(), before);
    }
  }
}

TEST_F(ItemModuleTest, RegistersItsIconAsTheFlightsFallbackWhenEnabledAndAskedTo) {
  struct Case {
    const char* name;
    bool setReference;
    bool withIcon;
    bool registered;
  };
  const Case cases[] = {
      {"flag and icon", true, true, true},
      {"no flag", false, true, false},
      {"flag without icon", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager outlives the counters of the single cases, so an icon left from an earlier case
    // could pass for a new registration.
    for (auto& sample : manager_->particleSamples) sample.endPositionReference = {};
    Counter counter = Build(ItemType::PopularityPoint, c.setReference, c.withIcon);
    EXPECT_EQ(Reference(ItemType::PopularityPoint), nullptr) << "nothing before it is enabled";
    counter.module->GetNode()->SetActive(true);
    EXPECT_EQ(Reference(ItemType::PopularityPoint), c.registered ? counter.icon : nullptr);
    EXPECT_EQ(Reference(ItemType::Coin), nullptr) << "only its own item";
    Engine::Destroy(counter.module->GetNode());
    host_.Frame();
  }
}

// Disabling the counter must not withdraw the icon it registered on enable, so a flight can still
// aim at a counter that is currently hidden.
TEST_F(ItemModuleTest, AnInactiveCounterStillServesAsTheFallbackTarget) {
  Counter counter = Build(ItemType::PopularityPoint, true, true);
  counter.module->GetNode()->SetActive(true);
  counter.module->GetNode()->SetActive(false);
  Engine::UI::RectTransform* start = Engine::UI::RectTransform::Of(host_->CreateNode("Start"));
  EXPECT_EQ(manager_->FindTarget(ItemType::PopularityPoint, *start), counter.icon);
}

// The maximum is 5 here: up to 5 tickets read as "3/5", while 7 reads as a bare "7". During a free
// period the count does not matter, and both 3 and 7 tickets show the turned yellow 8.
TEST_F(ItemModuleTest, TicketCounterReadsCountOverMaxUpToTheMaxAndTheInfinitySignInAFreePeriod) {
  constexpr Engine::Color kWhite{1, 1, 1, 1};
  constexpr Engine::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  struct Case {
    int tickets;
    double freeMinutes;
    const char* shown;
    Engine::Color color;
    float turn;
  };
  const Case cases[] = {
      {3, 0, "3/5", kWhite, 0},  {5, 0, "5/5", kWhite, 0}, {0, 0, "0/5", kWhite, 0},
      {7, 0, "7", kWhite, 0},    {3, 10, "8", kYellow, 90}, {7, 10, "8", kYellow, 90},
      {3, -1, "3/5", kWhite, 0},  // a period that has ended: the count again, upright and white
  };
  Counter counter = Build(ItemType::Ticket, false, true);
  counter.module->GetNode()->SetActive(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tickets << " tickets, free for " << c.freeMinutes << " min");
    // The period is set before the count because the wallet change is what redraws the label.
    // Neighbouring rows use different counts, so each row gives the wallet a real change to
    // report.
    FreeTicketFor(Engine::TimeSpan::FromMinutes(c.freeMinutes));
    SetCount(ItemType::Ticket, c.tickets);
    EXPECT_EQ(counter.label->GetText(), c.shown);
    // Green and blue are enough to tell the colours apart, since white and this yellow both have
    // red and alpha at 1.
    EXPECT_EQ(counter.label->GetColor().g, c.color.g);
    EXPECT_EQ(counter.label->GetColor().b, c.color.b);
    EXPECT_EQ(Turn(counter.label), c.turn);
  }
}

TEST_F(ItemModuleTest, OtherCountersShowTheBareNumberUprightInWhiteEvenInAFreePeriod) {
  FreeTicketFor(Engine::TimeSpan::FromMinutes(10));
  const ItemType types[] = {ItemType::Coin,          ItemType::PopularityPoint,   ItemType::PerfectAnswer,
                            ItemType::Hint_Remove,   ItemType::Hint_Double_Point, ItemType::Hint_Extra_Move,
                            ItemType::Hint_Fifty_Fifty};
  for (ItemType type : types) {
    SCOPED_TRACE(ToString(type));
    SetCount(type, 5);
    Counter counter = Build(type, false, true);
    // Starting from red proves that the redraw itself sets white, rather than leaving the label's
    // colour as it was.
    counter.label->SetColor({1, 0, 0, 1});
    counter.module->GetNode()->SetActive(true);
    EXPECT_EQ(counter.label->GetText(), "5");
    EXPECT_EQ(counter.label->GetColor().g, 1.0f);
    EXPECT_EQ(Turn(counter.label), 0.0f);
    SetCount(type, 6);
    EXPECT_EQ(counter.label->GetText(), "6");
  }
}

TEST_F(ItemModuleTest, AFakeCountLastsUntilTheNextWalletChangeOrEnable) {
  SetCount(ItemType::Coin, 10);
  Counter counter = Build(ItemType::Coin, false, true);
  counter.module->GetNode()->SetActive(true);
  counter.module->AddFakeCount(3);
  EXPECT_EQ(counter.label->GetText(), "13");
  // The wallet goes from 10 to 11 and the label follows it to 11, not 14, so the fake 3 is dropped
  // rather than carried along.
  Add(ItemType::Coin, 1);
  EXPECT_EQ(counter.label->GetText(), "11");

  counter.module->AddFakeCount(3);
  counter.module->GetNode()->SetActive(false);
  SetCount(ItemType::Coin, 40);  // while disabled: not drawn
  EXPECT_EQ(counter.label->GetText(), "14");
  counter.module->GetNode()->SetActive(true);
  EXPECT_EQ(counter.label->GetText(), "40");
  EXPECT_EQ(counter.module->DisplayedCount(), 40);
}

TEST_F(ItemModuleTest, ARedrawPlaysTheChangeAnimationsAndDoesNotRestartThemWhilePlaying) {
  SetCount(ItemType::Coin, 1);
  Counter counter = Build(ItemType::Coin, false, true);
  // The two lengths differ on purpose: 0.2 s after a redraw the 0.1 s pop has ended while the 0.5
  // s pulse still runs. One running animation is enough to keep both from starting again.
  auto* pulse = Fenra::Prefab::AddPulseAnimation(counter.label->GetNode(), 1.5f, 0.5f);
  auto* pop = Fenra::Prefab::AddPulseAnimation(counter.icon->GetNode(), 1.2f, 0.1f);
  counter.module->onCountChangeAnimations = {pulse, pop};
  counter.module->GetNode()->SetActive(true);
  host_.Advance(1.0);  // the enable's own redraw has played out
  ASSERT_FALSE(pulse->IsPlaying());

  Engine::Task<void> first = counter.module->UpdatePoint(2);
  EXPECT_EQ(counter.label->GetText(), "2");
  EXPECT_TRUE(pulse->IsPlaying());
  EXPECT_FALSE(first.IsCompleted());
  host_.Advance(0.2);
  const float midway = Engine::UI::RectTransform::Of(counter.label->GetNode())->LocalScale().x;
  EXPECT_GT(midway, 1.0f);

  Engine::Task<void> second = counter.module->UpdatePoint(3);
  EXPECT_EQ(counter.label->GetText(), "3") << "the number is drawn all the same";
  EXPECT_TRUE(second.IsCompleted()) << "a redraw during the animation does not wait for it";
  EXPECT_FALSE(pop->IsPlaying()) << "nor does it start the shorter one again";
  // This is 0.6 s after the first redraw, past the pulse's 0.5 s. Had the second redraw at 0.2 s
  // restarted it, it would run until 0.7 s and still be playing here.
  host_.Advance(0.4);
  EXPECT_TRUE(first.IsCompleted()) << "the first run was not restarted";
  EXPECT_FALSE(pulse->IsPlaying());
  EXPECT_EQ(Engine::UI::RectTransform::Of(counter.label->GetNode())->LocalScale().x, 1.0f);
}

TEST_F(ItemModuleTest, WithoutAnimationsOrALabelARedrawCompletesAtOnce) {
  Counter counter = Build(ItemType::Coin, false, false);
  counter.module->countText = {};
  counter.module->GetNode()->SetActive(true);
  Engine::Task<void> drawn = counter.module->UpdatePoint(9);
  EXPECT_TRUE(drawn.IsCompleted());
  // The 9 handed to UpdatePoint does not show up here: without a label, DisplayedCount still
  // matches the wallet.
  EXPECT_EQ(counter.module->DisplayedCount(), Count(ItemType::Coin));
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(ItemModuleTest, ACounterThatHidesOnZeroHidesAtZeroOnly) {
  struct Case {
    int count;
    bool hidden;
  };
  const Case cases[] = {{3, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Both cases start from 5 so that the counter is visible after enabling, and the change to 3
    // or 0 is what decides whether it hides.
    SetCount(ItemType::Hint_Remove, 5);
    Counter counter = Build(ItemType::Hint_Remove, false, true);
    counter.module->hideOnZero = true;
    counter.module->GetNode()->SetActive(true);
    host_.Advance(0.5);
    ASSERT_TRUE(counter.module->GetNode()->ActiveSelf());
    SetCount(ItemType::Hint_Remove, c.count);
    host_.Advance(0.5);
    EXPECT_EQ(counter.module->GetNode()->ActiveSelf(), !c.hidden);
    Engine::Destroy(counter.module->GetNode());
    host_.Frame();
  }
}

// Even with showOnEnable set, enabling must not call onStartShow. The half second that follows
// rules out a delayed call too.
TEST_F(ItemModuleTest, EnablingACounterNeverStartsItsShow) {
  Counter counter = Build(ItemType::Coin, false, true);
  int shows = 0;
  counter.module->showOnEnable = true;
  counter.module->onStartShow = [&shows] { ++shows; };
  counter.module->GetNode()->SetActive(true);
  host_.Advance(0.5);
  EXPECT_EQ(shows, 0);
}

}  // namespace
