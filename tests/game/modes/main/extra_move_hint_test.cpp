/*
 * Follows a bubble as it flies from the hint bar to a target, and checks that a second flight
 * starts clean. PlayUseAnimation moves and enlarges the bubble and leaves the bar grown;
 * PlayCompleteAnimation then brings the bar back to scale 1, so a full use is the two calls in
 * that order.
 */
#include "game/modes/main/extra_move_hint_animation.h"

#include "engine/ui/rect_transform.h"
#include "game/modes/main/extra_move_hint_animation_prefab.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::UI::RectTransform;
using Fenra::GameMode::Main::ExtraMoveHintAnimation;

class ExtraMoveHintTest : public ModeWidgetTests::WidgetFixture {
 protected:
  ExtraMoveHintTest() {
    // The bar has to exist before the animation is built, because the builder takes it as an
    // argument.
    bar_ = AddRect(canvas_, "HintsPanel", {40, 60, 1000, 240});
    animation_ = Fenra::GameMode::Main::BuildExtraMoveHintAnimation(canvas_, bar_);
    target_ = RectTransform::Of(AddRect(canvas_, "Bubble3", {700, 1500, 76, 76}));
    other_ = RectTransform::Of(AddRect(canvas_, "Bubble1", {300, 1500, 76, 76}));
    host_.Frame();
  }

  RectTransform* Bubble() const { return RectTransform::Of(animation_->bubbleElement->GetNode()); }
  float BarScale() const { return RectTransform::Of(bar_)->LocalScale().x; }

  Engine::Node* bar_ = nullptr;
  ExtraMoveHintAnimation* animation_ = nullptr;
  RectTransform* target_ = nullptr;
  RectTransform* other_ = nullptr;
};

TEST_F(ExtraMoveHintTest, TheBubbleGrowsOntoTheTargetAndTheBarShrinksBackAfterwards) {
  // Taken before the first flight, since the bubble then ends on the target and its start could no
  // longer be read.
  const Engine::Vector3 home = Bubble()->Position();
  Engine::Task<void> use = animation_->PlayUseAnimation(target_);
  Finish(use);
  EXPECT_NEAR(Bubble()->Position().x, target_->Position().x, 0.01);
  EXPECT_NEAR(Bubble()->Position().y, target_->Position().y, 0.01);
  EXPECT_FLOAT_EQ(Bubble()->LocalScale().x, 2.0f);
  EXPECT_GT(BarScale(), 1.0f) << "the bar stays grown until the complete animation";
  host_.Frames(30);
  EXPECT_FALSE(animation_->bubbleElement->IsActive()) << "the bubble hides after landing";

  Engine::Task<void> complete = animation_->PlayCompleteAnimation();
  Finish(complete);
  EXPECT_FLOAT_EQ(BarScale(), 1.0f);

  // A second flight leaves from the bar again, at its normal size.
  Engine::Task<void> again = animation_->PlayUseAnimation(other_);
  // Read before any frame runs, so the call itself must reset the bubble from the target and scale
  // 2 to its start and scale 1.
  EXPECT_NEAR(Bubble()->Position().x, home.x, 0.01);
  EXPECT_NEAR(Bubble()->Position().y, home.y, 0.01);
  EXPECT_FLOAT_EQ(Bubble()->LocalScale().x, 1.0f);
  Finish(again);
  EXPECT_NEAR(Bubble()->Position().x, other_->Position().x, 0.01);
}

}  // namespace
