/*
 * Checks that a row of loading dots lights one text at a time, and that a single controller at a
 * time holds the static instance. AddController builds a node with child texts and hands them to
 * the controller, and the static Init then starts the cycle. Cycle advances the host's clock and
 * reads the lit index through Lit, so the expected lists are indexes in the order the texts were
 * added.
 */
#include "game/ui/loading_text_dot_animation_controller.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Fenra::LoadingTextDotAnimationController;

class LoadingTextDotTest : public ::testing::Test {
 protected:
  LoadingTextDotAnimationController* AddController(const char* name, int texts) {
    Engine::Node* node = host_->CreateNode(name);
    auto* controller = node->AddComponent<LoadingTextDotAnimationController>();
    for (int i = 0; i < texts; ++i) {
      auto* text = node->AddChild("Dot")->AddComponent<Engine::UI::Text>(".");
      controller->_loadingDotTexts.emplace_back(text);
    }
    return controller;
  }

  // The index of the one enabled text; -1 for none, -2 for more than one.
  static int Lit(const LoadingTextDotAnimationController& controller) {
    int lit = -1;
    for (std::size_t i = 0; i < controller._loadingDotTexts.size(); ++i) {
      if (!controller._loadingDotTexts[i]->Enabled()) continue;
      // A second enabled text turns lit into -2, and a third leaves it there because lit is no
      // longer -1.
      lit = lit == -1 ? static_cast<int>(i) : -2;
    }
    return lit;
  }

  // The lit text in the middle of each of the next periods.
  std::vector<int> Cycle(const LoadingTextDotAnimationController& controller, int periods, double period) {
    std::vector<int> seen;
    // Starting half a period in keeps the samples away from the switches: with 0.4 they fall at
    // about 0.2, 0.6 and 1.0 s.
    host_.Advance(period / 2);
    for (int i = 0; i < periods; ++i) {
      seen.push_back(Lit(controller));
      host_.Advance(period);
    }
    return seen;
  }

  TestSupport::TestHost host_;
};

TEST_F(LoadingTextDotTest, OneTextAtATimeInTurnEachForThePeriod) {
  LoadingTextDotAnimationController* controller = AddController("Dots", 3);
  LoadingTextDotAnimationController::Init();
  EXPECT_EQ(Lit(*controller), 0) << "the first text lights at once";
  EXPECT_EQ(Cycle(*controller, 5, 0.4), (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(LoadingTextDotTest, ThePeriodComesFromTheSceneData) {
  LoadingTextDotAnimationController* controller = AddController("Dots", 2);
  // Set before Init. At a period of 0.4 the samples at 0.5, 1.5 and 2.5 s would read 1, 1, 0
  // instead of 0, 1, 0.
  controller->_loadingDotAnimationPeriod = 1.0f;
  LoadingTextDotAnimationController::Init();
  EXPECT_EQ(Cycle(*controller, 3, 1.0), (std::vector<int>{0, 1, 0}));
}

TEST_F(LoadingTextDotTest, ASecondControllerRemovesItselfAndTheFirstKeepsCycling) {
  LoadingTextDotAnimationController* first = AddController("Dots", 3);
  LoadingTextDotAnimationController* second = AddController("MoreDots", 3);
  // Taken before the frame, because the second controller is expected to be gone after it and must
  // not be used then.
  Engine::Node* secondNode = second->GetNode();
  host_.Frame();
  EXPECT_EQ(secondNode->GetComponent<LoadingTextDotAnimationController>(), nullptr);
  EXPECT_NE(secondNode->Find("Dot"), nullptr) << "only the component goes, not its node";
  EXPECT_EQ(LoadingTextDotAnimationController::s_instance, first);
  LoadingTextDotAnimationController::Init();
  EXPECT_EQ(Cycle(*first, 4, 0.4), (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(LoadingTextDotTest, TheInstanceGoesWithItsObjectAndANewControllerTakesOver) {
  LoadingTextDotAnimationController* first = AddController("Dots", 3);
  LoadingTextDotAnimationController::Init();
  // Half a second is past the first switch at 0.4 s, so the object is destroyed in mid-cycle.
  host_.Advance(0.5);
  Engine::Destroy(first->GetNode());
  host_.Frame();
  EXPECT_EQ(LoadingTextDotAnimationController::s_instance, nullptr);
  LoadingTextDotAnimationController* next = AddController("NextDots", 2);
  EXPECT_EQ(LoadingTextDotAnimationController::s_instance, next);
  LoadingTextDotAnimationController::Init();
  EXPECT_EQ(Cycle(*next, 3, 0.4), (std::vector<int>{0, 1, 0}));
}

}  // namespace
