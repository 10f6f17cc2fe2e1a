/*
 * Runs one check over two controller types, each of which must offer a static instance pointer and
 * log a line holding "has started". Two controllers are made in one host and then a scene is
 * loaded; the first must survive both steps.
 */
#include "engine/host.h"
#include "engine/node.h"
#include "engine/scene_loader.h"
#include "game/ads/audio_ad_controller.h"
#include "game/ads/social_sdk_controller.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FenraStudio::FenraLibs::General::SocialSdkController;
using Fenra::AudioAdController;

// Both SDK controllers are single instances of the first-wins kind that outlive scene loads.
template <class Controller>
class SdkControllerSingleInstanceTest : public testing::Test {};

using Controllers = testing::Types<SocialSdkController, AudioAdController>;
TYPED_TEST_SUITE(SdkControllerSingleInstanceTest, Controllers);

TYPED_TEST(SdkControllerSingleInstanceTest, ASecondOneDestroysItsOwnNodeWithoutStartingAndTheFirstOutlivesASceneLoad) {
  TestSupport::CaptureLog log;
  TestSupport::TestHost host;
  Engine::SceneLoader scenes(*host);
  scenes.Register("Next", [](Engine::Host& h) { h.CreateNode("NextScreen"); });

  TypeParam* first = host->CreateNode("First")->template AddComponent<TypeParam>();
  host->CreateNode("Second")->template AddComponent<TypeParam>();
  host.Frames(2);

  EXPECT_EQ(host->Find("Second"), nullptr);
  ASSERT_NE(host->Find("First"), nullptr);
  EXPECT_EQ(TypeParam::instance, first);
  int starts = 0;
  // Counts start lines from either controller: 2 would mean the second one started before its node
  // was destroyed.
  for (const auto& line : log.Lines()) starts += line.message.find("has started") != std::string::npos ? 1 : 0;
  EXPECT_EQ(starts, 1);

  ASSERT_NE(scenes.LoadSceneAsync("Next"), nullptr);
  host.Frames(2);
  ASSERT_NE(host->Find("NextScreen"), nullptr);
  ASSERT_NE(host->Find("First"), nullptr);
  // Comparing pointers shows that this is the same component, not a new one on a node of the same
  // name.
  EXPECT_EQ(host->Find("First")->template GetComponent<TypeParam>(), first);
  EXPECT_EQ(TypeParam::instance, first);
}

}  // namespace
