/*
 * Checks how a splash canvas shows and hides. Show starts its animations together and completes
 * without waiting for them, while Hide plays its own one after another and deactivates the node at
 * the end. The timed animations count their starts and ends and write to the shared trace, which
 * gives the tests their order.
 */
#include "game/ui/splash_canvas.h"

#include "engine/node.h"
#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>

namespace {

using Fenra::SplashCanvas;
using UITestSupport::TimedAnimation;

class SplashCanvasTest : public UITestSupport::UIFixture {
 protected:
  SplashCanvasTest() {
    splashNode_ = AddFull(canvas_, "SplashCanvas");
    splash_ = splashNode_->AddComponent<SplashCanvas>();
  }

  Engine::Node* splashNode_ = nullptr;
  SplashCanvas* splash_ = nullptr;
};

TEST_F(SplashCanvasTest, ShowCompletesAtOnceWhileItsAnimationsPlayTogether) {
  TimedAnimation* shortOne = AddAnimation(splashNode_, "short", 0.3f);
  TimedAnimation* longOne = AddAnimation(splashNode_, "long", 0.5f);
  splash_->showAnimations = {Ref(shortOne), Ref(longOne)};

  Engine::Task<void> shown = splash_->Show();
  EXPECT_TRUE(shown.IsCompleted());
  EXPECT_EQ(shortOne->Starts(), 1);
  EXPECT_EQ(longOne->Starts(), 1);
  // At 0.2 s neither animation is over; the next advance reaches 0.6 s, past the longer one's 0.5.
  host_.Advance(0.2);
  EXPECT_EQ(shortOne->Ends() + longOne->Ends(), 0) << "both still play after Show has completed";
  host_.Advance(0.4);
  EXPECT_EQ(shortOne->Ends(), 1);
  EXPECT_EQ(longOne->Ends(), 1);
  EXPECT_TRUE(splashNode_->ActiveSelf());
}

TEST_F(SplashCanvasTest, HideDeactivatesTheCanvasOnlyAfterItsLastAnimationInTurn) {
  TimedAnimation* first = AddAnimation(splashNode_, "first", 0.3f);
  TimedAnimation* second = AddAnimation(splashNode_, "second", 0.4f);
  splash_->hideAnimations = {Ref(first), Ref(second)};

  Engine::Task<void> hidden = splash_->Hide();
  bool wasInactiveBeforeSecondEnded = false;
  ASSERT_TRUE(host_->RunUntil(
      [&] {
        // The condition doubles as a probe while the host runs, catching a node switched off too
        // early even if it were on again later.
        if (second->Ends() == 0 && !splashNode_->ActiveSelf()) wasInactiveBeforeSecondEnded = true;
        return hidden.IsCompleted();
      },
      3, TestSupport::TestHost::kFrame));
  EXPECT_FALSE(wasInactiveBeforeSecondEnded);
  EXPECT_EQ(trace_, (UITestSupport::Trace{"first start", "first end", "second start", "second end"}));
  EXPECT_GE(second->StartedAt(), first->EndedAt());
  EXPECT_FALSE(splashNode_->ActiveSelf());
  // In turn the two take 0.3 + 0.4 = 0.7 s; played together they would be done after 0.4.
  EXPECT_GE(host_->Time(), 0.7 - 1e-6);
}

TEST_F(SplashCanvasTest, HideWithoutAnimationsDeactivatesAtOnce) {
  Engine::Task<void> hidden = splash_->Hide();
  EXPECT_TRUE(hidden.IsCompleted());
  EXPECT_FALSE(splashNode_->ActiveSelf());
}

TEST_F(SplashCanvasTest, HideOfACanvasDestroyedMeanwhileEndsQuietly) {
  // Placed on the outer canvas, so it is not destroyed with the splash node and Hide still has an
  // animation to wait for when its own canvas is gone.
  TimedAnimation* elsewhere = AddAnimation(canvas_, "elsewhere", 0.3f);
  splash_->hideAnimations = {Ref(elsewhere)};
  Engine::Task<void> hidden = splash_->Hide();
  Engine::Destroy(splashNode_);
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_EQ(SplashCanvas::Instance(), nullptr);
}

}  // namespace
