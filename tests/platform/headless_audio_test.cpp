/*
 * Checks how the silent audio backend records plays, decides when a source has ended, and keeps
 * music and volume settings. Time comes from the test host: each Frame call moves the clock on by
 * the given seconds, and the audio object is queried afterwards with no update call of its own. A
 * host therefore has to exist before Play for a source to run out by length.
 */
#include "platform/headless_audio.h"

#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Platform::HeadlessAudio;
using TestSupport::TestHost;

HeadlessAudio::Options Lengths() {
  HeadlessAudio::Options options;
  // Clips not listed here, such as sounds/unknown.wav, fall back to the default of 0.5 seconds.
  options.clipLengths = {{"sounds/win.wav", 2.0}, {"sounds/click.wav", 0.1}};
  options.defaultClipLength = 0.5;
  return options;
}

TEST(HeadlessAudioTest, RecordsEveryPlayWithItsClipLoopAndStartTime) {
  TestHost host;
  HeadlessAudio audio(Lengths());
  host.Frame(1.0);
  const auto first = audio.Play("sounds/click.wav", false);
  host.Frame(0.5);
  const auto second = audio.Play("sounds/music_loop.wav", true);
  // An empty clip name yields id 0 and leaves no record, so the count below stays at 2.
  EXPECT_EQ(audio.Play("", false), 0u);

  // Must be fatal, since the indexing below would run past the end of a shorter list.
  ASSERT_EQ(audio.Played().size(), 2u);
  EXPECT_NE(first, second);
  EXPECT_EQ(audio.Played()[0].source, first);
  EXPECT_EQ(audio.Played()[0].clip, "sounds/click.wav");
  EXPECT_FALSE(audio.Played()[0].loop);
  EXPECT_DOUBLE_EQ(audio.Played()[0].startRealTime, 1.0);
  EXPECT_EQ(audio.Played()[1].clip, "sounds/music_loop.wav");
  EXPECT_TRUE(audio.Played()[1].loop);
  EXPECT_DOUBLE_EQ(audio.Played()[1].startRealTime, 1.5);
}

TEST(HeadlessAudioTest, SourceEndsWhenItsLengthHasPassedOnRealTimeOrWhenStopped) {
  TestHost host;
  HeadlessAudio audio(Lengths());
  EXPECT_DOUBLE_EQ(audio.ClipLength("sounds/win.wav"), 2.0);
  EXPECT_DOUBLE_EQ(audio.ClipLength("sounds/unknown.wav"), 0.5);
  const auto win = audio.Play("sounds/win.wav", false);
  const auto unknown = audio.Play("sounds/unknown.wav", false);
  const auto loop = audio.Play("sounds/win.wav", true);
  const auto stopped = audio.Play("sounds/win.wav", false);
  audio.Stop(stopped);
  EXPECT_EQ(audio.PlayingSources(), (std::vector<Platform::Audio::SourceId>{win, unknown, loop}));

  host->SetTimeScale(0);  // real time runs on while the game is paused
  host.Frame(0.4);
  EXPECT_TRUE(audio.IsPlaying(unknown));
  // Total is now 0.6 s, past the 0.5 s default but short of the 2.0 s of win.wav.
  host.Frame(0.2);
  EXPECT_FALSE(audio.IsPlaying(unknown));
  EXPECT_TRUE(audio.IsPlaying(win));
  // 0.4 + 0.2 + 1.5 = 2.1 s, just past 2.0.
  host.Frame(1.5);
  EXPECT_FALSE(audio.IsPlaying(win));
  host.Frame(100.0);
  EXPECT_TRUE(audio.IsPlaying(loop));
  EXPECT_FALSE(audio.IsPlaying(stopped));
  audio.Stop(loop);
  EXPECT_FALSE(audio.IsPlaying(loop));
  EXPECT_TRUE(audio.PlayingSources().empty());
}

TEST(HeadlessAudioTest, WithoutAHostASourcePlaysUntilStopped) {
  HeadlessAudio audio(Lengths());
  const auto click = audio.Play("sounds/click.wav", false);
  EXPECT_TRUE(audio.IsPlaying(click));
  EXPECT_DOUBLE_EQ(audio.Played()[0].startRealTime, 0.0);
  {
    TestHost host;
    host.Frame(10.0);
    // Ten seconds far exceed the clip's 0.1, yet a source started without a host does not begin to
    // expire when one appears later.
    EXPECT_TRUE(audio.IsPlaying(click));
  }
  audio.Stop(click);
  EXPECT_FALSE(audio.IsPlaying(click));
  // An id that was never handed out simply reads as not playing.
  EXPECT_FALSE(audio.IsPlaying(12345));
}

TEST(HeadlessAudioTest, MusicAndVolumesAreKeptAndVolumesClamped) {
  HeadlessAudio audio;
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio.ListenerVolume(), 1.0f);
  audio.PlayMusic("music/main.ogg", true);
  EXPECT_EQ(audio.MusicClip(), "music/main.ogg");
  EXPECT_TRUE(audio.MusicLoops());
  // Pairs of volume set and volume expected back. NaN needs its own row because it compares false
  // with both bounds, so a plain min/max clamp could let it through; it must become 0.
  const std::pair<float, float> volumes[] = {
      {0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& [given, kept] : volumes) {
    audio.SetMusicVolume(given);
    audio.SetListenerVolume(given);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), kept) << given;
    EXPECT_FLOAT_EQ(audio.ListenerVolume(), kept) << given;
  }
}

}  // namespace
