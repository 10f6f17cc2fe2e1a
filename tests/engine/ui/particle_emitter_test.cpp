/*
 * Checks that a second play on a running emitter is still counted, while one stop is enough to end
 * it: two plays and one stop leave counts of 2 and 1.
 */
#include "engine/ui/particle_emitter.h"

#include "engine/host.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

TEST(ParticleEmitterTest, RecordsPlaysAndStops) {
  TestSupport::TestHost host;
  auto* emitter = host->CreateNode("fx")->AddComponent<Engine::UI::ParticleEmitter>();
  EXPECT_FALSE(emitter->IsPlaying());
  emitter->Play();
  emitter->Play();
  EXPECT_TRUE(emitter->IsPlaying());
  emitter->Stop();
  EXPECT_FALSE(emitter->IsPlaying());
  EXPECT_EQ(emitter->PlayCount(), 2);
  EXPECT_EQ(emitter->StopCount(), 1);
}

}  // namespace
