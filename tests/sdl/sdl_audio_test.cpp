/*
 * Plays the game's real clips through SdlAudio and compares its answers with what SDL_mixer
 * reports for channels and music. The fixture installs the asset store first and then opens the
 * audio, and takes them down in the opposite order. Effects are followed by the id that Play
 * returns, where 0 means nothing was played, while music is a single track known by its clip name.
 * Failure cases also count log lines, so that a broken clip is reported without filling the log.
 */
#include "platform/sdl/sdl_audio.h"

#include "engine/resource_store.h"
#include "tests/support/capture_log.h"
#include "tests/support/scoped_environment.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Engine::ResourceStore;
using Platform::SdlAudio;
using SourceId = Platform::Audio::SourceId;
using TestSupport::CaptureLog;

// The effects are played looped in the tests that ask IsPlaying, so a source cannot end on its own
// between two checks.
constexpr const char* kLoopA = "audio/sfx/sfx_ui_fillup_coin_loop.wav";
constexpr const char* kLoopB = "audio/sfx/sfx_ui_zaziravezi_spin_loop.wav";
constexpr const char* kMusic = "audio/music/main_theme.ogg";

// Counts lines and not occurrences, so a message naming the clip twice still counts as one.
int CountLinesWith(const CaptureLog& log, const std::string& text) {
  const auto lines = log.Lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const CaptureLog::Line& line) { return line.message.find(text) != std::string::npos; }));
}

// The checkout's assets as the current store, and the audio opened on SDL's dummy device.
class SdlAudioTest : public ::testing::Test {
 protected:
  SdlAudioTest() : store_(ResourceStore::DefaultRoot()) { previousStore_ = ResourceStore::SetCurrent(&store_); }
  ~SdlAudioTest() override {
    // Members are destroyed only after this body has run, so without the explicit reset the audio
    // would outlive the installation of its store.
    audio_.reset();
    ResourceStore::SetCurrent(previousStore_);
  }
  void SetUp() override {
    // Opened here and not in the constructor, because a fatal assertion needs a function it can
    // return from.
    audio_ = SdlAudio::Open();
    ASSERT_NE(audio_, nullptr);
  }

  // The effect clips sounds.json names, and its music clip.
  std::vector<std::string> EffectClips() const {
    std::vector<std::string> clips;
    const auto table = store_.LoadJson("audio/sounds.json");
    if (!table.has_value()) return clips;
    for (const auto& entry : (*table)["soundClips"]) {
      for (const auto& clip : entry["clips"]) clips.push_back(clip.get<std::string>());
    }
    return clips;
  }
  std::string MusicClipOfTable() const {
    // A table that cannot be loaded gives an empty name, which then fails the comparison with
    // kMusic.
    const auto table = store_.LoadJson("audio/sounds.json");
    return table.has_value() ? (*table)["music"]["clip"].get<std::string>() : std::string();
  }

  ResourceStore store_;
  ResourceStore* previousStore_ = nullptr;
  std::unique_ptr<SdlAudio> audio_;
};

TEST_F(SdlAudioTest, EveryClipOfTheSoundTableLoadsPlaysAndHasItsFilesLength) {
  CaptureLog log;
  const auto clips = EffectClips();
  // EffectClips returns an empty list when the table is missing, and the loop below would then
  // pass without checking anything. The number has to change along with the table.
  ASSERT_EQ(clips.size(), 44u);
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip);
    const double length = audio_->ClipLength(clip);
    EXPECT_GE(length, 0.05);
    EXPECT_LE(length, 5.0);
    // The effects are 16-bit mono 22050 Hz WAVs with a 44-byte header: the decoded length has to
    // match the file's, whatever the device's own format is.
    const auto bytes = std::filesystem::file_size(store_.Root() / clip);
    // Two bytes a sample at 22050 Hz are 44100 bytes a second, so a file of 44144 bytes lasts 1
    // second. The tolerance of 0.002 s is about 88 bytes.
    EXPECT_NEAR(length, static_cast<double>(bytes - 44) / (2 * 22050), 0.002);
    EXPECT_NE(audio_->Play(clip, false), 0u);
  }

  const std::string music = MusicClipOfTable();
  ASSERT_EQ(music, kMusic);
  EXPECT_GT(audio_->ClipLength(music), 10.0);
  EXPECT_LT(audio_->ClipLength(music), 60.0);
  audio_->PlayMusic(music, true);
  EXPECT_NE(Mix_PlayingMusic(), 0);
  EXPECT_EQ(audio_->MusicClip(), music);
  EXPECT_EQ(log.CountErrors(), 0) << (log.Errors().empty() ? "" : log.Errors().front());

  // An empty clip name stops the music and clears the remembered clip.
  audio_->PlayMusic("", true);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(audio_->MusicClip(), "");
}

TEST_F(SdlAudioTest, StopEndsOnlyItsSourceAndAReusedChannelDoesNotReviveAnOldId) {
  const SourceId a = audio_->Play(kLoopA, true);
  const SourceId b = audio_->Play(kLoopB, true);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_TRUE(audio_->IsPlaying(a));
  EXPECT_TRUE(audio_->IsPlaying(b));

  audio_->Stop(a);
  EXPECT_FALSE(audio_->IsPlaying(a));
  EXPECT_TRUE(audio_->IsPlaying(b));
  // Stopping an ended source, the id 0 or an id that was not handed out must leave the other
  // source alone.
  audio_->Stop(a);
  audio_->Stop(0);
  audio_->Stop(b + 1000);
  EXPECT_TRUE(audio_->IsPlaying(b));

  // The channel a left is the first free one, so c takes it over.
  const SourceId c = audio_->Play(kLoopA, true);
  ASSERT_NE(c, 0u);
  EXPECT_TRUE(audio_->IsPlaying(c));
  // The channel is busy again, but with c. Looking only at the channel would wrongly report a as
  // playing.
  EXPECT_FALSE(audio_->IsPlaying(a));
  EXPECT_FALSE(audio_->IsPlaying(0));
  EXPECT_FALSE(audio_->IsPlaying(c + 1));
}

TEST_F(SdlAudioTest, ChannelsGrowWhenAllAreBusyAndIdsAreNeverHandedOutTwice) {
  // Three more than twice the initial number, so doubling the channels once is not enough: from 8
  // channels, 19 sources would need a second growth.
  const int count = SdlAudio::kInitialChannels * 2 + 3;
  std::set<SourceId> seen;
  std::vector<SourceId> first;
  for (int i = 0; i < count; ++i) first.push_back(audio_->Play(i % 2 == 0 ? kLoopA : kLoopB, true));
  EXPECT_GE(audio_->ChannelCount(), count);
  for (const SourceId id : first) {
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio_->IsPlaying(id)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), first.size());

  // Frees the channels so that the second round can reuse them. The ids must be new all the same,
  // and insert reports false for one that was seen before.
  for (const SourceId id : first) audio_->Stop(id);
  for (int i = 0; i < count; ++i) {
    const SourceId id = audio_->Play(kLoopA, true);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(seen.insert(id).second) << "id " << id << " handed out again";
  }
  for (const SourceId id : first) EXPECT_FALSE(audio_->IsPlaying(id)) << id;
}

TEST_F(SdlAudioTest, VolumesAreClampedAndTheListenerScalesEveryChannelAndTheMusic) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float music;
    float listener;
    float musicAfter;
    float listenerAfter;
    int channelVolume;
    int musicVolume;
  };
  // Channels follow the listener alone, music the product of both. With MIX_MAX_VOLUME at 128,
  // music 0.5 and listener 0.5 give channels 64 and music 32. Values are held to 0 to 1, so 3
  // becomes 1 and -2 becomes 0, and NaN counts as 0.
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f, MIX_MAX_VOLUME, MIX_MAX_VOLUME},
      {0.5f, 1.0f, 0.5f, 1.0f, MIX_MAX_VOLUME, MIX_MAX_VOLUME / 2},
      {1.0f, 0.25f, 1.0f, 0.25f, MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME / 4},
      {0.5f, 0.5f, 0.5f, 0.5f, MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME / 4},
      {0.8f, 0.0f, 0.8f, 0.0f, 0, 0},
      {3.0f, -2.0f, 1.0f, 0.0f, 0, 0},
      {nan, 2.0f, 0.0f, 1.0f, MIX_MAX_VOLUME, 0},
  };
  audio_->PlayMusic(kMusic, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << ", listener " << c.listener);
    audio_->SetMusicVolume(c.music);
    audio_->SetListenerVolume(c.listener);
    EXPECT_FLOAT_EQ(audio_->MusicVolume(), c.musicAfter);
    EXPECT_FLOAT_EQ(audio_->ListenerVolume(), c.listenerAfter);
    // A volume of -1 only asks. For channel -1 the answer is the average over the channels, which
    // equals the expected value when they all agree.
    EXPECT_EQ(Mix_Volume(-1, -1), c.channelVolume);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.musicVolume);
  }
}

TEST_F(SdlAudioTest, AMutedListenerStaysMutedOnNewChannelsAndComesBack) {
  audio_->PlayMusic(kMusic, true);
  audio_->SetMusicVolume(0.5f);
  audio_->SetListenerVolume(0.0f);
  // SDL_mixer starts newly allocated channels at full volume, so the mute has to be applied again
  // whenever the channels grow.
  for (int i = 0; i < SdlAudio::kInitialChannels + 4; ++i) ASSERT_NE(audio_->Play(kLoopA, true), 0u);
  ASSERT_GT(audio_->ChannelCount(), SdlAudio::kInitialChannels);
  EXPECT_EQ(Mix_Volume(-1, -1), 0);
  // Looks at each channel, since the average is a whole number and could round a faint one away.
  for (int channel = 0; channel < audio_->ChannelCount(); ++channel) EXPECT_EQ(Mix_Volume(channel, -1), 0) << channel;
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);

  audio_->SetListenerVolume(1.0f);
  EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
  // The music volume of 0.5 set before the mute is still in force, so it returns to half and not
  // to full.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
}

TEST_F(SdlAudioTest, AClipThatCannotBeLoadedPlaysNothingAndIsLoggedOnce) {
  // A file that is not there, and one that is there but is no sound.
  for (const std::string clip : {"audio/sfx/no_such_clip.wav", "audio/sounds.json"}) {
    SCOPED_TRACE(clip);
    CaptureLog log;
    EXPECT_EQ(audio_->Play(clip, false), 0u);
    EXPECT_EQ(audio_->Play(clip, true), 0u);
    EXPECT_DOUBLE_EQ(audio_->ClipLength(clip), 0.0);
    // Three calls, two plays and one length, share a single line, so the failure is remembered for
    // each clip.
    EXPECT_EQ(CountLinesWith(log, clip), 1);
    EXPECT_EQ(log.CountErrors(), 1);

    audio_->PlayMusic(clip, true);
    audio_->PlayMusic(clip, true);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Music adds one line of its own over two attempts, which makes two in all; an earlier failure
    // as an effect does not silence it.
    EXPECT_EQ(CountLinesWith(log, clip), 2);
  }
  CaptureLog log;
  EXPECT_EQ(audio_->Play("", false), 0u);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SdlAudioTest, OpenGivesNoneAndSaysWhyWhenTheDeviceIsTakenOrMissing) {
  {
    CaptureLog log;
    // SetUp already holds the device, so a second open has to be turned down.
    EXPECT_EQ(SdlAudio::Open(), nullptr);
    EXPECT_TRUE(log.Contains("already open"));
    EXPECT_NE(audio_->Play(kLoopA, true), 0u) << "the failed second open must leave the first one working";
  }
  // The device must be given up first, or the next open would stop at "already open" and not get
  // as far as the driver.
  audio_.reset();
  {
    TestSupport::ScopedEnvironment environment;
    environment.Set("SDL_AUDIODRIVER", "no_such_audio_driver");
    CaptureLog log;
    EXPECT_EQ(SdlAudio::Open(), nullptr);
    EXPECT_TRUE(log.Contains("no audio device", Engine::LogLevel::Warning));
  }
  // The driver name went out of force with the block above, so opening works again, which also
  // shows that the failed attempt left nothing behind to block it.
  audio_ = SdlAudio::Open();
  ASSERT_NE(audio_, nullptr);
  EXPECT_NE(audio_->Play(kLoopA, true), 0u);
}

}  // namespace
