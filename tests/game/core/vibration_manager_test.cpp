/*
 * Adds the component to a node in its own test host and checks the flag it starts with.
 */
#include "game/core/vibration_manager.h"

#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

using Fenra::VibrationManager;

TEST(VibrationManagerTest, ANewManagerHasVibrationActive) {
  TestSupport::TestHost host;
  auto* manager = host->CreateNode("Vibration")->AddComponent<VibrationManager>();
  EXPECT_TRUE(manager->vibrationActive);
}

}  // namespace
