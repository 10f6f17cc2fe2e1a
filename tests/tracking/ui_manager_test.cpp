/*
 * Checks that the UI manager finds its overlay among its node's descendants, that the overlay
 * shows and hides by switching its node, and that the first manager stays the instance until its
 * node is destroyed.
 */
#include "tracking/sample/ui_manager.h"

#include "engine/node.h"
#include "engine/object.h"
#include "tests/support/test_host.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"

#include <gtest/gtest.h>

namespace {

namespace Sample = FenraStudio::FenraTrackingSystem::Sample;

TEST(UIManagerTest, FindsItsInactiveOverlayAndAnotherManagerGivesWay) {
  TestSupport::TestHost host;
  Engine::Node* first = host->CreateNode("UIManager");
  Engine::Node* overlayNode = first->AddChild("Panel")->AddChild("BusyIndicatorOverlay");
  auto* overlay = overlayNode->AddComponent<Sample::BusyIndicatorOverlayController>();
  // Switched off before the manager is added, so the search has to include inactive nodes.
  overlayNode->SetActive(false);
  auto* manager = first->AddComponent<Sample::UIManager>();
  host.Frame();
  ASSERT_EQ(Sample::UIManager::Instance(), manager);
  EXPECT_EQ(manager->BusyIndicatorOverlayController(), overlay);

  EXPECT_FALSE(overlay->IsVisible());
  overlay->Show();
  EXPECT_TRUE(overlay->IsVisible());
  EXPECT_TRUE(overlayNode->ActiveSelf());
  overlay->Hide();
  EXPECT_FALSE(overlayNode->ActiveSelf());

  Engine::Node* second = host->CreateNode("UIManager (2)");
  // The raw pointer dangles once the frame destroys the node; the weak reference can still be
  // tested and then reads as empty.
  const Engine::WeakRef<Engine::Node> secondHandle(second);
  second->AddComponent<Sample::UIManager>();
  host.Frame();
  EXPECT_EQ(Sample::UIManager::Instance(), manager);
  EXPECT_FALSE(secondHandle) << "the later manager destroyed its own object";

  Engine::Destroy(first);
  host.Frame();
  EXPECT_EQ(Sample::UIManager::Instance(), nullptr);
}

}  // namespace
