#include "game/core/vibration_manager.h"

#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

using Fenra::VibrationManager;

TEST(VibrationManagerTest, FirstManagerIsTheInstanceWithVibrationActive) {
  TestSupport::TestHost host;
  auto* first = host->CreateNode("Vibration")->AddComponent<VibrationManager>();
  EXPECT_EQ(VibrationManager::Instance(), first);
  EXPECT_TRUE(first->vibrationActive);
  EXPECT_TRUE(first->GetNode()->DontDestroyOnLoad());
  host->CreateNode("Second")->AddComponent<VibrationManager>();
  host.Frame();
  EXPECT_EQ(VibrationManager::Instance(), first);
  EXPECT_EQ(host->Find("Second"), nullptr);
  host->Destroy(first->GetNode());
  host.Frame();
  EXPECT_EQ(VibrationManager::Instance(), nullptr);
}

}  // namespace
