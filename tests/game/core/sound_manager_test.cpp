/*
 * Checks SoundManager against a fake audio service and a host whose time the test moves by hand.
 * PlaySFX only requests an effect; a frame must run before its child node and audio source exist,
 * so the tests call it, step the host, then read the child count, PlayingCount and the fake's
 * record of started clips. Music is checked through the clip and volume the fake reports, with
 * PrefsHelper's switch as the input. The final tests load clip tables from a resource store and
 * run a manager without an audio service.
 */
#include "game/core/sound_manager.h"

#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/resource_store.h"
#include "game/core/prefs_helper.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_audio.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Fenra::PrefsHelper;
using Fenra::SoundManager;
using Fenra::SoundType;

constexpr SoundType kClick = SoundType::SFX_UI_Click_Generic;
constexpr SoundType kFlip = SoundType::SFX_UI_Answer_Flip;
constexpr SoundType kSpin = SoundType::SFX_UI_ZaziravEzi_Spin_Loop;
constexpr SoundType kVaried = SoundType::SFX_CorrectAnswer;

// Known lengths let a test step to just before and just after the moment an effect should end. The
// clips of kVaried have no length here, as only their names are checked.
TestSupport::FakeAudio::Options ClipLengths() {
  TestSupport::FakeAudio::Options options;
  options.clipLengths = {{"click.wav", 1.0}, {"flip.wav", 0.25}, {"spin.wav", 0.5}};
  return options;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    node_ = host_->CreateNode("SoundManager");
    manager_ = node_->AddComponent<SoundManager>();
    manager_->musicSource = {"music.ogg", true};
    // The rejected-table test relies on there being five entries. SFX_WrongAnswer has an entry
    // with no clips, while SFX_UI_RFP_WIN has no entry, which gives both ways a type can lack a
    // sound.
    manager_->soundClips = {
        {kClick, {"click.wav"}, {}},
        {kFlip, {"flip.wav"}, {}},
        {kSpin, {"spin.wav"}, {}},
        {kVaried, {"v0.wav", "v1.wav", "v2.wav"}, {}},
        {SoundType::SFX_WrongAnswer, {}, {}},
    };
  }
  void TearDown() override { Engine::PrefsStore::SetCurrent(nullptr); }

  // An effect lives on a child node of its own, so the child count stands for the effects alive.
  // Parenting anything else to node_ would shift these counts.
  std::size_t EffectNodes() const { return node_->ChildCount(); }

  Engine::PrefsStore prefs_;
  TestSupport::FakeAudio audio_{ClipLengths()};
  TestSupport::TestHost host_;  // last, so the scene goes before the audio and the store
  Engine::Node* node_ = nullptr;
  SoundManager* manager_ = nullptr;
};

TEST_F(SoundManagerTest, EffectPlaysFromTheNextFrameOnItsOwnNodeForTheClipsLength) {
  manager_->PlaySFX(kClick);
  EXPECT_EQ(EffectNodes(), 0u);
  host_.Frame();
  ASSERT_EQ(EffectNodes(), 1u);
  ASSERT_EQ(audio_.Played().size(), 1u);
  EXPECT_EQ(audio_.Played()[0].clip, "click.wav");
  EXPECT_FALSE(audio_.Played()[0].loop);
  EXPECT_EQ(manager_->PlayingCount(kClick), 1u);
  // The clip lasts 1.0 s: after 0.95 s its node must still be there, and a further 0.1 s makes
  // 1.05 s, past its end.
  host_.Advance(0.95);
  EXPECT_EQ(EffectNodes(), 1u);
  host_.Advance(0.1);
  EXPECT_EQ(EffectNodes(), 0u);
  EXPECT_EQ(manager_->PlayingCount(kClick), 0u);
}

TEST_F(SoundManagerTest, SoundSwitchedOffCreatesNothing) {
  PrefsHelper::SetSound(false);
  manager_->PlaySFX(kClick);
  manager_->PlaySFX(kSpin, true, 2.0f);
  host_.Frames(5);
  EXPECT_EQ(EffectNodes(), 0u);
  EXPECT_TRUE(audio_.Played().empty());
}

TEST_F(SoundManagerTest, QuickCallsOverlap) {
  // Without the single-instance argument, two requests in the same frame are not merged.
  manager_->PlaySFX(kClick);
  manager_->PlaySFX(kClick);
  host_.Frame();
  EXPECT_EQ(EffectNodes(), 2u);
  EXPECT_EQ(manager_->PlayingCount(kClick), 2u);
  EXPECT_EQ(audio_.PlayingSources().size(), 2u);
}

TEST_F(SoundManagerTest, JustOneInstancePlaysOnlyWhileNoneOfTheTypeIsPlaying) {
  // The last argument asks for a single instance. The frame between the two calls lets the first
  // effect start, so that the second call finds its type playing and is dropped.
  manager_->PlaySFX(kClick, false, 0, 0, true);
  host_.Frame();
  manager_->PlaySFX(kClick, false, 0, 0, true);
  host_.Frame();
  EXPECT_EQ(audio_.Played().size(), 1u);
  manager_->PlaySFX(kFlip, false, 0, 0, true);  // another type is free to play
  host_.Frame();
  EXPECT_EQ(audio_.Played().size(), 2u);
  // 1.1 s outlasts the 1.0 s click, so its type is free again and the same call now adds a third
  // record.
  host_.Advance(1.1);
  ASSERT_EQ(manager_->PlayingCount(kClick), 0u);
  manager_->PlaySFX(kClick, false, 0, 0, true);
  host_.Frame();
  EXPECT_EQ(audio_.Played().size(), 3u);
}

TEST_F(SoundManagerTest, LoopPlaysForItsPlayTimeThenStops) {
  manager_->PlaySFX(kSpin, true, 2.0f);
  host_.Frame();
  ASSERT_EQ(audio_.Played().size(), 1u);
  EXPECT_TRUE(audio_.Played()[0].loop);
  const auto source = audio_.Played()[0].source;
  host_.Advance(1.9);  // well past the 0.5 s clip
  EXPECT_EQ(manager_->PlayingCount(kSpin), 1u);
  EXPECT_TRUE(audio_.IsPlaying(source));
  // 1.9 s + 0.2 s = 2.1 s, past the play time of 2.0 s; the loop ends by that time and not by the
  // clip's length.
  host_.Advance(0.2);
  EXPECT_EQ(manager_->PlayingCount(kSpin), 0u);
  EXPECT_EQ(EffectNodes(), 0u);
  EXPECT_FALSE(audio_.IsPlaying(source));
}

TEST_F(SoundManagerTest, StopSfxEndsALoopBeforeItsPlayTime) {
  manager_->PlaySFX(kSpin, true, 5000.0f);
  manager_->PlaySFX(kClick);
  host_.Frame();
  // The record keeps the order of starting, so index 0 is the spin, which was requested first.
  const auto spinSource = audio_.Played()[0].source;
  manager_->StopSfx(kSpin);
  // Count and source change inside StopSfx, before another frame; the node is counted only after a
  // frame has run.
  EXPECT_EQ(manager_->PlayingCount(kSpin), 0u);
  EXPECT_FALSE(audio_.IsPlaying(spinSource));
  host_.Frame();
  EXPECT_EQ(EffectNodes(), 1u);  // the click goes on
  EXPECT_EQ(manager_->PlayingCount(kClick), 1u);
  host_.Advance(2.0);
  EXPECT_EQ(EffectNodes(), 0u);
}

TEST_F(SoundManagerTest, StopSfxWithNothingPlayingDoesNothing) {
  manager_->PlaySFX(kClick);
  host_.Frame();
  manager_->StopSfx(kSpin);
  manager_->StopSfx(SoundType::SFX_UI_RFP_WIN);  // no entry at all
  host_.Frame();
  EXPECT_EQ(manager_->PlayingCount(kClick), 1u);
  EXPECT_EQ(EffectNodes(), 1u);
}

TEST_F(SoundManagerTest, DelayRunsOnScaledTime) {
  manager_->PlaySFX(kClick, false, 0, 0.5f);
  // After 0.45 s of the 0.5 s delay, 2.0 s at time scale 0 add nothing, so 0.05 s remain and the
  // last 0.1 s covers them. A delay on unscaled time would have ended during the pause.
  host_.Advance(0.45);
  EXPECT_TRUE(audio_.Played().empty());
  host_->SetTimeScale(0);
  host_.Advance(2.0);
  EXPECT_TRUE(audio_.Played().empty());
  host_->SetTimeScale(1);
  host_.Advance(0.1);
  EXPECT_EQ(audio_.Played().size(), 1u);
}

TEST_F(SoundManagerTest, TypeWithoutAnEntryOrClipsPlaysNothing) {
  manager_->PlaySFX(SoundType::SFX_WrongAnswer);
  manager_->PlaySFX(SoundType::SFX_UI_RFP_WIN);
  host_.Frames(3);
  EXPECT_EQ(EffectNodes(), 0u);
  EXPECT_TRUE(audio_.Played().empty());
}

TEST_F(SoundManagerTest, ClipIsPickedWithTheInjectedRandomSource) {
  Engine::RandomSource random(42);
  Engine::RandomSource* previous = Engine::RandomSource::SetCurrent(&random);
  constexpr int kPlays = 30;
  for (int i = 0; i < kPlays; ++i) {
    manager_->PlaySFX(kVaried);
    // One frame per call keeps the records in call order, and the whole loop runs before the
    // former random source is put back.
    host_.Frame();
  }
  Engine::RandomSource::SetCurrent(previous);
  // A second source with the same seed repeats the sequence, so the expected clips can be worked
  // out draw by draw. They match only if each play takes exactly one draw, Range(0, 3), where 3 is
  // the number of clips.
  Engine::RandomSource expected(42);
  ASSERT_EQ(audio_.Played().size(), static_cast<std::size_t>(kPlays));
  std::set<std::string> seen;
  for (int i = 0; i < kPlays; ++i) {
    const std::string clip = audio_.Played()[static_cast<std::size_t>(i)].clip;
    EXPECT_EQ(clip, "v" + std::to_string(expected.Range(0, 3)) + ".wav") << i;
    seen.insert(clip);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SoundManagerTest, MusicVolumeFollowsTheSwitchThroughItsEvent) {
  // With nothing stored, the volume starts at 1. No frame runs between the switch and the checks,
  // so the change has to arrive at once.
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 1.0f);
  PrefsHelper::SetMusic(false);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.0f);
  PrefsHelper::SetMusic(true);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 1.0f);
}

TEST_F(SoundManagerTest, InactiveManagerStopsFollowingTheMusicSwitch) {
  node_->SetActive(false);
  PrefsHelper::SetMusic(false);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 1.0f);
  // The change made while inactive was missed and its event will not come again, so activation has
  // to read the switch afresh.
  node_->SetActive(true);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.0f);
}

TEST_F(SoundManagerTest, MusicStartsWithTheConfiguredSourceAndKeepsPlayingMuted) {
  PrefsHelper::SetMusic(false);
  manager_->PlayMusic();
  EXPECT_EQ(audio_.MusicClip(), "music.ogg");
  EXPECT_TRUE(audio_.MusicLoops());
  // Muted means volume 0 and not an unstarted clip, so the music is already running when the
  // switch is turned on.
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.0f);
}

TEST_F(SoundManagerTest, DestroyedManagerStopsItsEffects) {
  manager_->PlaySFX(kSpin, true, 100.0f);
  host_.Frame();
  const auto source = audio_.Played()[0].source;
  host_->Destroy(node_);
  host_.Frame();
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  EXPECT_FALSE(audio_.IsPlaying(source));
  // Another second of frames would bring out leftover work of the 100 s loop that still reaches
  // for the destroyed manager.
  host_.Advance(1.0);
}

TEST_F(SoundManagerTest, ShippedClipTableNamesAClipForEveryType) {
  Engine::ResourceStore assets(Engine::ResourceStore::DefaultRoot());
  Engine::ResourceStore::SetCurrent(&assets);
  ASSERT_TRUE(manager_->LoadClipTable("audio/sounds.json"));
  Engine::ResourceStore::SetCurrent(nullptr);
  // The shipped table holds one entry per enum value in enum order, since entry i is compared with
  // SoundType i. A new type therefore needs its row at the same position.
  ASSERT_EQ(manager_->soundClips.size(), Fenra::kSoundTypeCount);
  for (std::size_t i = 0; i < Fenra::kSoundTypeCount; ++i) {
    const auto& entry = manager_->soundClips[i];
    EXPECT_EQ(entry.soundType, static_cast<SoundType>(i));
    ASSERT_EQ(entry.clips.size(), 1u);
    EXPECT_TRUE(entry.clips[0].starts_with("audio/sfx/sfx_")) << entry.clips[0];
    EXPECT_TRUE(entry.clips[0].ends_with(".wav")) << entry.clips[0];
  }
  EXPECT_FALSE(manager_->musicSource.clip.empty());
}

TEST_F(SoundManagerTest, ClipTableSkipsUnknownTypesAndRejectsOtherForms) {
  TestSupport::TempDirectory root("sounds");
  Engine::ResourceStore assets(root.Path());
  Engine::ResourceStore::SetCurrent(&assets);
  TestSupport::CaptureLog log;
  std::ofstream(root / "table.json") << R"({"music":{"clip":"m.ogg","loop":false},"soundClips":[
      {"soundType":"SFX_UI_Click_Generic","clips":["a.wav","b.wav"]},
      {"soundType":"SFX_Not_A_Type","clips":["x.wav"]}]})";
  // A number where the type's name belongs fails the whole table, whereas an unknown name costs
  // only its own row.
  std::ofstream(root / "bad.json") << R"({"soundClips":[{"soundType":3}]})";
  EXPECT_FALSE(manager_->LoadClipTable("bad.json"));
  EXPECT_EQ(manager_->soundClips.size(), 5u);  // unchanged
  ASSERT_TRUE(manager_->LoadClipTable("table.json"));
  Engine::ResourceStore::SetCurrent(nullptr);
  // A successful load replaces the table and does not add to it: the five entries give way to the
  // one valid row.
  ASSERT_EQ(manager_->soundClips.size(), 1u);
  EXPECT_EQ(manager_->soundClips[0].clips, (std::vector<std::string>{"a.wav", "b.wav"}));
  EXPECT_EQ(manager_->musicSource.clip, "m.ogg");
  EXPECT_FALSE(manager_->musicSource.loop);
  EXPECT_TRUE(log.Contains("SFX_Not_A_Type", Engine::LogLevel::Error));
}

// Uses a plain TEST because the fixture would supply a FakeAudio. The inner block ends the host
// before the log is counted and the preferences are cleared.
TEST(SoundManagerNoAudioTest, WithoutAnAudioServiceNothingPlaysAndItWarnsOnce) {
  Engine::PrefsStore prefs;
  Engine::PrefsStore::SetCurrent(&prefs);
  TestSupport::CaptureLog log;
  {
    TestSupport::TestHost host;
    Engine::Node* node = host->CreateNode("SoundManager");
    auto* manager = node->AddComponent<SoundManager>();
    manager->soundClips = {{kClick, {"click.wav"}, {}}};
    manager->PlaySFX(kClick);
    manager->PlaySFX(kClick);
    host.Frames(2);
    EXPECT_EQ(node->ChildCount(), 0u);
  }
  int warnings = 0;
  // Each comparison adds 1 for a line with these words and 0 otherwise; two plays must still add
  // up to one warning.
  for (const auto& line : log.Lines()) warnings += line.message.find("no audio service") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  Engine::PrefsStore::SetCurrent(nullptr);
}

}  // namespace
