/*
 * Exercises the state a SkeletalGraphic keeps: the clip on each track, the skin, and the counts of
 * updates and setup-pose resets. Tracks are independent of each other, and a rejected track or
 * skin is logged as one error.
 */
#include "engine/ui/skeletal_graphic.h"

#include "engine/host.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

TEST(SkeletalGraphicTest, RecordsClipsPerTrackAndUpdates) {
  TestSupport::TestHost host;
  auto* skeleton = host->CreateNode("hero")->AddComponent<Engine::UI::SkeletalGraphic>();
  EXPECT_EQ(skeleton->Current(0).clipName, "");
  // Track 2 is filled before track 0 and track 1 is left out, so the gap has to read as an empty
  // clip name, as does the negative index below.
  skeleton->SetAnimation(2, "wave", true);
  skeleton->SetAnimation(0, "idle", false);
  skeleton->SetAnimation(0, "jump", false);  // replaces the clip on its track
  EXPECT_EQ(skeleton->Current(0).clipName, "jump");
  EXPECT_FALSE(skeleton->Current(0).loop);
  EXPECT_EQ(skeleton->Current(2).clipName, "wave");
  EXPECT_TRUE(skeleton->Current(2).loop);
  EXPECT_EQ(skeleton->Current(1).clipName, "");
  EXPECT_EQ(skeleton->Current(-1).clipName, "");

  TestSupport::CaptureLog log;
  skeleton->SetAnimation(-1, "bad", true);
  EXPECT_EQ(log.CountErrors(), 1);
  // A step of zero still counts as an update, hence the count of 2.
  skeleton->UpdateSkeleton(0);
  skeleton->UpdateSkeleton(0.5f);
  EXPECT_EQ(skeleton->UpdateCount(), 2);
}

}  // namespace

namespace {

TEST(SkeletalGraphicTest, TakesOnlyTheSkinsTheArtworkListsOnceItListsThem) {
  TestSupport::TestHost host;
  auto* banner = host->CreateNode("banner")->AddComponent<Engine::UI::SkeletalGraphic>();
  EXPECT_TRUE(banner->SetSkin("anything")) << "an artwork that lists no skins takes any name";
  banner->SetSkinNames({"EN", "TR"});
  EXPECT_TRUE(banner->SetSkin("TR"));
  EXPECT_EQ(banner->Skin(), "TR");
  // Captured from here on, so the one error counted belongs to the refused "DE".
  TestSupport::CaptureLog log;
  EXPECT_FALSE(banner->SetSkin("DE"));
  EXPECT_EQ(banner->Skin(), "TR") << "a skin the artwork lacks leaves the one it wears";
  EXPECT_EQ(log.CountErrors(), 1);
  banner->SetSlotsToSetupPose();
  EXPECT_EQ(banner->SetupPoseCount(), 1);
}

}  // namespace
