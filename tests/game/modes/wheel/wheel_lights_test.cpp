// The wheel's lights (idle chase, landing flash) and the pin following the turning wheel, on a
// manual clock.
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/modes/wheel/light_animation.h"
#include "game/modes/wheel/wheel_module.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/ui_element.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::GameMode::ZazirAvEzi::LightAnimation;
using Fenra::GameMode::ZazirAvEzi::WheelModule;

// Builds three bulbs and a shine that all start hidden, so whatever is lit later was lit by the
// animation under test.
class WheelLightsTest : public ::testing::Test {
 protected:
  WheelLightsTest() {
    Engine::Node* root = host_->CreateNode("Lights");
    lights_ = root->AddComponent<LightAnimation>();
    for (int i = 0; i < 3; ++i) {
      Engine::Node* bulb = root->AddChild("Light" + std::to_string(i));
      lights_->lights.emplace_back(bulb->AddComponent<Fenra::UI::UIElement>());
      bulb->SetActive(false);
      bulbs_.push_back(bulb);
    }
    shine_ = root->AddChild("Shine");
    lights_->rotateShine = shine_->AddComponent<Fenra::UI::UIElement>();
    shine_->SetActive(false);
    // Runs one frame so that the new components are settled before a test starts an animation.
    host_.Frame();
  }

  // Gives one digit per bulb in wheel order, so "010" means that just the second bulb is on.
  std::string Lit() const {
    std::string lit;
    for (const Engine::Node* bulb : bulbs_) lit += bulb->ActiveSelf() ? '1' : '0';
    return lit;
  }

  TestSupport::TestHost host_;
  LightAnimation* lights_ = nullptr;
  std::vector<Engine::Node*> bulbs_;
  Engine::Node* shine_ = nullptr;
};

TEST_F(WheelLightsTest, TheIdleChaseLightsOneBulbAtATimeRoundTheWheelUntilStopped) {
  lights_->PlayIdleAnimation();
  EXPECT_TRUE(lights_->IdleRunning());
  host_.Frame();
  EXPECT_EQ(Lit(), "100");
  // The checks fall at about 0.15, 0.35 and 0.9 s. They fit a step of about 0.3 s with the bulb
  // lit for the first 0.1 s, which brings three bulbs back to the first at 0.9 s.
  host_.Advance(0.15);
  EXPECT_EQ(Lit(), "000") << "shown 0.1 s, then hidden";
  host_.Advance(0.2);
  EXPECT_EQ(Lit(), "010");
  host_.Advance(0.55);
  EXPECT_EQ(Lit(), "100") << "back to the first bulb after the last";
  lights_->PlayIdleAnimation();
  host_.Advance(0.05);
  EXPECT_EQ(Lit(), "100") << "a second start does not add a chase";

  // Stopped while the first bulb is lit, so the dark wheel below shows that stopping also hides
  // the current bulb.
  lights_->StopIdleAnimation();
  host_.Frame();
  EXPECT_FALSE(lights_->IdleRunning());
  EXPECT_EQ(Lit(), "000");
  host_.Advance(1.0);
  EXPECT_EQ(Lit(), "000") << "a stopped chase lights nothing";
}

TEST_F(WheelLightsTest, TheLandingFlashShowsEverythingFiveTimesAndEndsWithTheShineHidden) {
  Engine::Task<void> flash = lights_->PlayAnimation();
  host_.Frame();
  int lit = 0;
  bool wasLit = false;
  // The limit of 200 frames makes a flash that does not end fail the test instead of hanging it.
  for (int frame = 0; frame < 200 && !flash.IsCompleted(); ++frame) {
    const bool allLit = Lit() == "111" && shine_->ActiveSelf();
    // Counts the change from not fully lit to fully lit, so a flash that stays on for several
    // frames counts once. A frame with a bulb or the shine missing does not count as lit.
    if (allLit && !wasLit) ++lit;
    wasLit = allLit;
    host_.Frame();
  }
  EXPECT_TRUE(flash.IsCompleted());
  EXPECT_EQ(lit, 5);
  EXPECT_EQ(Lit(), "000");
  EXPECT_FALSE(shine_->ActiveSelf());
}

TEST(WheelPinTest, ThePinTiltsWithTheClockwiseTravelOfTheWheel) {
  TestSupport::TestHost host;
  Engine::Node* root = host->CreateNode("Wheel");
  Fenra::Prefab::Stretch(root);
  auto* wheel = root->AddComponent<WheelModule>();
  Engine::Node* group = Fenra::Prefab::AddCenteredNode(root, "WheelGroup", {0, 0}, {100, 100});
  Engine::Node* pin = Fenra::Prefab::AddCenteredNode(root, "Pin", {0, 60}, {10, 20});
  wheel->wheelGroup = Engine::UI::RectTransform::Of(group);
  wheel->pinAnimation = Fenra::Prefab::AddPulseAnimation(pin, 1.1f, 0.2f);
  host.Frame();
  // Clockwise turning makes z fall, so travel is minus z. The pin is flat for the first 15 of each
  // 45 degrees, rises to 65 at 30 and falls back to 0 at 45. At -20 it is 5 degrees into the rise,
  // 65 * 5 / 15 = 21.67; at -112.5 the travel within its 45 degrees is 22.5, which gives 32.5.
  const struct {
    float z;
    float tilt;
  } steps[] = {{-10, 0}, {-20, 65.0f * 5 / 15}, {-30, 65}, {-45, 0}, {-75, 65}, {-100, 0}, {-112.5f, 32.5f}};
  for (const auto& step : steps) {
    Engine::UI::RectTransform::Of(group)->SetLocalEulerAngles({0, 0, step.z});
    // One frame per step lets the module measure the turn since the previous one.
    host.Frame();
    EXPECT_NEAR(Engine::UI::RectTransform::Of(pin)->LocalEulerAngles().z, step.tilt, 1e-3f) << "wheel at " << step.z;
  }
  // The separate steps add up to the whole travel, past several 45 degree sections, without being
  // wrapped.
  EXPECT_NEAR(wheel->totalDelta, 112.5f, 1e-3f);
}

}  // namespace
