/*
 * Plays the flight of a pick's points across the play screen and checks where it starts, what it
 * shows and where it lands. Gains and losses take separate routes with their own particles, and
 * gains alone play the sounds checked here. A doubled gain also works with the double-point
 * module, spending one use from the wallet before the text moves. The tests read the scene right
 * after the flight is started, at the moment of the spend, and again once its task has finished.
 */
#include "game/modes/main/point_animation.h"

#include "engine/ui/particle_emitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/modes/main/double_point_module.h"
#include "game/modes/main/double_point_module_prefab.h"
#include "game/modes/main/point_animation_prefab.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fenra::GameMode::Main::PointAnimation;
using Fenra::SoundType;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

constexpr ItemType kUses = ItemType::Hint_Double_Point_Remaining_Usage;

// Compares x and y within 0.01 and ignores depth.
void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
}

class PointAnimationTest : public ModeWidgetTests::WidgetFixture {
 protected:
  PointAnimationTest() {
    module_ = Fenra::GameMode::Main::BuildDoublePointModule(canvas_);
    Engine::UI::RectTransform::Of(module_->GetNode())->SetAnchoredPosition({300, 700});
    // The animation is given the module because a doubled flight spends one of its marks.
    animation_ = Fenra::GameMode::Main::BuildPointAnimation(canvas_, module_);
    host_.Frame();
  }

  // The transform of the moving text, from which the tests read the start and the landing point.
  Engine::UI::RectTransform* Flying() const {
    return Engine::UI::RectTransform::Of(animation_->pointTextElement->GetNode());
  }

  Fenra::GameMode::Main::DoublePointModule* module_ = nullptr;
  PointAnimation* animation_ = nullptr;
};

TEST_F(PointAnimationTest, TheTextStartsHidden) { EXPECT_FALSE(animation_->pointTextElement->IsActive()); }

TEST_F(PointAnimationTest, TheFlightShowsTheAmountTheColourAndTheTargetOfEachCase) {
  // The expected values are stated separately from the inputs because they do not simply follow
  // isDouble: a loss is never doubled.
  struct Case {
    int point;
    bool isDouble;
    int usesBefore;
    const char* finalText;
    bool red;
    int usesAfter;
    bool gained;
  };
  // A doubled -10 stays -10 and spends nothing. With no uses left, a doubled 100 still lands as
  // 200 and the count stays at 0 instead of going negative.
  const Case cases[] = {
      {100, false, 3, "100", false, 3, true}, {100, true, 3, "200", false, 2, true},
      {25, true, 1, "50", false, 0, true},    {-10, true, 3, "-10", true, 3, false},
      {-10, false, 0, "-10", true, 0, false}, {100, true, 0, "200", false, 0, true},
  };
  const Engine::Vector3 start{540, 900, 0};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.point) + (c.isDouble ? " doubled" : "") + " with " +
                             std::to_string(c.usesBefore);
    Items::SetCount(kUses, c.usesBefore);
    // Lets the module catch up with the new number of uses before the flight begins.
    host_.Frames(30);
    // Play counts add up over the cases, so each case compares with the values taken here.
    const int correctBefore = animation_->correctParticle->PlayCount();
    const int wrongBefore = animation_->wrongParticle->PlayCount();
    const int pointsSoundBefore = PlayedCount(SoundType::SFX_UI_Appear_Points);
    const int boltBefore = PlayedCount(SoundType::SFX_UI_Bolt_DoublePoints);

    Engine::Task<void> flight = animation_->PlayAnimation(c.point, start, c.isDouble);
    // Read before any further frame. A loss ignores the start point it was given and leaves from
    // its own fixed place.
    ExpectNear(Flying()->Position(), c.point < 0 ? animation_->wrongTextStartPosition->Position() : start,
               name + ": start");
    // The text starts with the undoubled amount even in a doubled flight; the sum belongs to the
    // landing.
    EXPECT_EQ(animation_->pointTextObject->GetText(), std::to_string(c.point)) << name;
    const Engine::Color color = animation_->pointTextObject->GetColor();
    // The green channel is enough to tell red, where it is 0, from the normal colour, where it is
    // 1.
    EXPECT_EQ(color.g, c.red ? 0.0f : 1.0f) << name;
    Finish(flight);
    host_.Frame();

    EXPECT_EQ(animation_->pointTextObject->GetText(), c.finalText) << name;
    EXPECT_EQ(Items::Count(kUses), c.usesAfter) << name;
    ExpectNear(Flying()->Position(),
               c.gained ? animation_->endPosition->Position() : animation_->wrongTextEndPosition->Position(),
               name + ": target");
    EXPECT_FALSE(animation_->pointTextElement->IsActive()) << name << ": hidden at the end";
    EXPECT_EQ(animation_->correctParticle->PlayCount() - correctBefore, c.gained ? 1 : 0) << name;
    EXPECT_EQ(animation_->wrongParticle->PlayCount() - wrongBefore, c.gained ? 0 : 1) << name;
    EXPECT_EQ(PlayedCount(SoundType::SFX_UI_Appear_Points) - pointsSoundBefore, c.gained ? 1 : 0) << name;
    // The bolt sounds for every doubled gain, including the one with no use left to spend.
    EXPECT_EQ(PlayedCount(SoundType::SFX_UI_Bolt_DoublePoints) - boltBefore, c.isDouble && c.gained ? 1 : 0)
        << name;
  }
}

TEST_F(PointAnimationTest, ADoubledFlightSpendsTheUseBeforeTheTextMovesAndShowsTheSumOnLanding) {
  Items::SetCount(kUses, 5);
  host_.Frames(30);
  const Engine::Vector3 start{540, 900, 0};
  // Stays empty until the use is spent, so it also serves as the signal that the wait below
  // watches for.
  std::string textAtSpend;
  Engine::Vector3 positionAtSpend{};
  // Captures text and position inside the wallet's change callback, at the very moment of the
  // spend. It is subscribed after the count was set up, so that change is not mistaken for the
  // spend.
  Engine::Subscription watch = Fenra::Database::Wallet::Wallet::onChanged.Subscribe([&](ItemType type) {
    if (type != kUses) return;
    textAtSpend = animation_->pointTextObject->GetText();
    positionAtSpend = Flying()->Position();
  });
  // The flying mark leaves from the last mark that was up before the spend.
  const Engine::Vector3 lastMark = module_->LastElementTransform()->Position();
  Engine::Task<void> flight = animation_->PlayAnimation(100, start, true);
  // Stops as soon as the spend is seen, while the flying mark is still where it started; finishing
  // the flight first would lose that position.
  ASSERT_TRUE(host_->RunUntil([&] { return !textAtSpend.empty(); }, 5));
  EXPECT_EQ(textAtSpend, "100");
  ExpectNear(positionAtSpend, start, "the text has not moved yet");
  ExpectNear(Engine::UI::RectTransform::Of(module_->onUseAnimation->GetNode())->Position(), lastMark,
             "the flying mark starts on the spent mark");
  Finish(flight);
  EXPECT_EQ(animation_->pointTextObject->GetText(), "200");
  EXPECT_EQ(Items::Count(kUses), 4);
}

}  // namespace
