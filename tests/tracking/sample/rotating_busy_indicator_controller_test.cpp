/*
 * Runs the busy indicator frame by frame and reads the z angle of its image to check speed,
 * direction, stopping and starting. The fixture puts the indicator on a node below a parent, so
 * that a test can deactivate the parent without touching the indicator itself. The last test drops
 * the fixture and drives the indicator through the overlay of the full sample screens.
 */
#include "tracking/sample/rotating_busy_indicator_controller.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_host.h"
#include "tests/tracking/sample/sample_screens_fixture.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"

#include <gtest/gtest.h>

namespace {

using SampleTests::Sample::RotatingBusyIndicatorController;

class RotatingBusyIndicatorControllerTest : public ::testing::Test {
 protected:
  RotatingBusyIndicatorControllerTest() {
    parent_ = host_->CreateNode("Overlay");
    Engine::Node* node = parent_->AddChild("Indicator");
    image_ = node->AddChild("Spinner")->AddComponent<Engine::UI::Image>();
    indicator_ = node->AddComponent<RotatingBusyIndicatorController>();
    indicator_->loadingIndicatorImage = Engine::WeakRef<Engine::UI::Image>(image_);
  }

  // The angle is read in the range 0 to 360, so a clockwise quarter turn from 0 shows as 270 and
  // not as -90.
  float Angle() const { return image_->GetRectTransform()->LocalEulerAngles().z; }

  TestSupport::TestHost host_;
  Engine::Node* parent_ = nullptr;
  Engine::UI::Image* image_ = nullptr;
  RotatingBusyIndicatorController* indicator_ = nullptr;
};

TEST_F(RotatingBusyIndicatorControllerTest, TurnsClockwiseAtItsFrequencyOnTheScaledClock) {
  // Half a turn per second: 30 frames turn 0.5 * 0.5 * 360 = 90 degrees, and 60 more add 180,
  // taking 270 down to 90.
  indicator_->indicatorRotationFrequency = 0.5f;
  indicator_->IsActive(true);
  EXPECT_TRUE(image_->Enabled());
  host_.Frames(30);  // half a second: a quarter turn, clockwise
  EXPECT_NEAR(Angle(), 270.0f, 0.01f);
  host_.Frames(60);
  EXPECT_NEAR(Angle(), 90.0f, 0.01f) << "three quarters of a turn in all";

  host_->SetTimeScale(0);
  host_.Frames(30);
  EXPECT_NEAR(Angle(), 90.0f, 0.01f) << "it stops with the game's time";
}

TEST_F(RotatingBusyIndicatorControllerTest, SwitchedOffItStopsAndHidesItsImage) {
  indicator_->IsActive(true);
  host_.Frames(6);
  const float stopped = Angle();
  indicator_->IsActive(false);
  EXPECT_FALSE(image_->Enabled());
  EXPECT_FALSE(indicator_->Rotating());
  host_.Frames(6);
  // Exact equality holds, as a stopped indicator adds nothing to the angle.
  EXPECT_EQ(Angle(), stopped);
}

TEST_F(RotatingBusyIndicatorControllerTest, SwitchedOnWhileInactiveItStartsOnlyOnceItsObjectIsActive) {
  parent_->SetActive(false);
  indicator_->IsActive(true);
  EXPECT_FALSE(indicator_->Rotating());
  host_.Frames(6);
  EXPECT_EQ(Angle(), 0.0f);

  // The request made while inactive is remembered: activating the parent is enough, with no second
  // IsActive(true).
  parent_->SetActive(true);
  EXPECT_TRUE(indicator_->Rotating());
  host_.Frames(6);
  // Six frames are 0.1 s, so the frequency the fixture leaves unset turns 36 degrees, one turn per
  // second.
  EXPECT_NEAR(Angle(), 360.0f - 36.0f, 0.01f);
}

TEST(BusyIndicatorOverlayControllerTest, TheIndicatorTurnsWhileTheOverlayShows) {
  TestSupport::TestHost host;
  const SampleTests::Sample::SampleScreens screens = SampleTests::Sample::BuildSampleScreens(*host);
  host.Frame();
  EXPECT_FALSE(screens.overlay->IsVisible());
  EXPECT_FALSE(screens.indicator->IsActive());
  screens.overlay->Show();
  EXPECT_TRUE(screens.indicator->IsActive());
  EXPECT_TRUE(screens.indicator->Rotating());
  screens.overlay->Hide();
  EXPECT_FALSE(screens.indicator->IsActive());
  EXPECT_FALSE(screens.indicator->Rotating());
}

}  // namespace
