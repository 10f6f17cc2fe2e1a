#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/core/sound_type.h"
#include "engine/singleton_behaviour.h"
#include "platform/audio.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Fenra {

// Plays the background music and the sound effects, through Platform::Audio::Current().
//
// Every effect plays on its own short-lived child node of the manager, so effects of one type
// overlap freely; the node goes when its clip has played (a looping effect: after its play time)
// or when StopSfx stops its type. The saved "Sound" switch silences effects, "Music" sets the
// music volume (0 or 1; muted music keeps playing).
//
// The clip table (which clips each type has, the music clip) is an asset, by default
// "audio/sounds.json", read when the manager wakes:
//   { "music": { "clip": "<asset path>", "loop": true },
//     "soundClips": [ { "soundType": "<SoundType member name>", "clips": ["<asset path>", ...] }, ... ] }
//
// One instance, kept across scene loads: a second manager destroys its own node.
class SoundManager final : public SingletonBehaviour<SoundManager, SingleInstanceRule::FirstWins> {
 public:
  // The audio source of one playing effect: stops its platform source when it goes inactive or is
  // destroyed.
  class EffectSource final : public Engine::Component {
   public:
    EffectSource(std::string clip, Platform::Audio::SourceId source, bool loop)
        : clip_(std::move(clip)), source_(source), loop_(loop) {}
    const std::string& Clip() const { return clip_; }
    Platform::Audio::SourceId Source() const { return source_; }
    bool Loop() const { return loop_; }

   protected:
    void OnDisable() override;

   private:
    std::string clip_;
    Platform::Audio::SourceId source_;
    bool loop_;
  };

  struct SoundClip {
    SoundType soundType = SoundType::SFX_UI_Click_Generic;
    // Asset paths; one is picked at random per play.
    std::vector<std::string> clips;
    // The effects of this type playing now (run-time state).
    std::vector<Engine::WeakRef<EffectSource>> instances;
  };

  struct MusicSource {
    std::string clip;
    bool loop = true;
  };

  static SoundManager* Instance() { return instance; }

  // Scene data. soundClips: the first entry of a type is the one used.
  std::string clipTablePath = "audio/sounds.json";
  MusicSource musicSource;
  std::vector<SoundClip> soundClips;

  // Replaces musicSource and soundClips with the table of the asset at path (through
  // Engine::ResourceStore::Current()). False, with an error log and nothing changed, when the asset
  // is missing or not of the table's form; entries naming no SoundType are skipped with an error.
  bool LoadClipTable(std::string_view path);

  // Plays one effect: with "Sound" on, after playDelay seconds of scaled time (at least until the
  // next frame), a random clip of the type; with loop, for playTime seconds of scaled time or until
  // StopSfx; otherwise for the clip's length. With justOneInstance, nothing when an effect of the
  // type is playing. Returns at once.
  void PlaySFX(SoundType soundType, bool loop = false, float playTime = 0, float playDelay = 0,
               bool justOneInstance = false);
  // Stops and removes every playing effect of the type.
  void StopSfx(SoundType soundType);
  // Music volume from the saved switch: 1 when "Music" is on, 0 when off.
  void UpdateMusic();
  // Starts the music source.
  void PlayMusic();

  // How many effects of the type are playing.
  std::size_t PlayingCount(SoundType soundType) const;

 protected:
  void OnSingletonAwake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  SoundClip* FindClip(SoundType soundType);
  const SoundClip* FindClip(SoundType soundType) const;
  Engine::Task<void> PlayRoutine(SoundType soundType, bool loop, float playTime, float playDelay);
  // The audio service, or null with a warning (once per manager).
  Platform::Audio* AudioOrWarn();

  Engine::Subscription musicSubscription_;
  bool warnedNoAudio_ = false;
};

}  // namespace Fenra
