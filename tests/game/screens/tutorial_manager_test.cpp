/*
 * Checks that the first TutorialManager remains the instance, that a second one's node is gone
 * after a frame, and that destroying the first clears the instance.
 */
#include "game/screens/tutorial_manager.h"

#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

TEST(TutorialManagerTest, OneInstanceWithNoStepActiveAtFirst) {
  TestSupport::TestHost host;
  auto* first = host->CreateNode("TutorialManager")->AddComponent<Fenra::TutorialManager>();
  EXPECT_EQ(Fenra::TutorialManager::Instance(), first);
  EXPECT_FALSE(first->tutorialActive);
  Engine::Node* secondNode = host->CreateNode("SecondTutorialManager");
  secondNode->AddComponent<Fenra::TutorialManager>();
  host.Frame();
  EXPECT_EQ(Fenra::TutorialManager::Instance(), first);
  EXPECT_EQ(host->Find("SecondTutorialManager"), nullptr);
  Engine::Destroy(first->GetNode());
  // The frame lets the destruction take effect before the instance is read.
  host.Frame();
  EXPECT_EQ(Fenra::TutorialManager::Instance(), nullptr);
}

}  // namespace
