#pragma once

#include "platform/audio.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace Platform {

// Audio through SDL2_mixer on the machine's sound device. Clips are asset paths under
// Engine::ResourceStore::Current()->Root(); each is loaded once, on first use, and kept until the
// audio closes. Every Play gets its own mixing channel (more channels are allocated when all are
// busy) and a source id that is never handed out again. No mixer callback is used: whether a
// source still sounds is asked of the mixer on the calling thread, so nothing runs on the mixer's
// thread but the mixer itself. Main thread only; at most one is open at a time.
class SdlAudio final : public Audio {
 public:
  static constexpr int kInitialChannels = 16;
  static constexpr int kMaxChannels = 256;

  // Opens the default sound device (44100 Hz, stereo). None, with the reason logged, when SDL has
  // no audio device or another SdlAudio is open; the caller can then fall back to HeadlessAudio.
  static std::unique_ptr<SdlAudio> Open();

  // Halts every sound, frees the clips and closes the device.
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // 0 for an empty clip, a clip that cannot be loaded (logged once per clip) or when all
  // kMaxChannels channels are busy.
  SourceId Play(const std::string& clip, bool loop) override;
  // Unknown and finished sources are ignored.
  void Stop(SourceId source) override;
  // False once the source has ended, was stopped, or its channel went on to another source.
  bool IsPlaying(SourceId source) const override;
  // Seconds of the decoded clip at the device's format (loads it if needed); 0 when it cannot be
  // loaded.
  double ClipLength(const std::string& clip) const override;

  // Starts the clip as the one music (loop: forever, else once). The same clip while it still plays
  // with the same looping keeps playing from where it is; an empty clip stops the music.
  void PlayMusic(const std::string& clip, bool loop) override;
  // Volumes are clamped to [0, 1]; the music sounds at its volume times the listener volume.
  void SetMusicVolume(float volume) override;
  float MusicVolume() const override;
  // Scales every channel and the music; 0 mutes.
  void SetListenerVolume(float volume) override;
  float ListenerVolume() const override;

  // The mixing channels allocated now.
  int ChannelCount() const { return static_cast<int>(channelSource_.size()); }
  // The clip of the music loaded last (empty before any, and after the music was stopped).
  const std::string& MusicClip() const { return musicClip_; }

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct MusicDeleter {
    void operator()(_Mix_Music* music) const;
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  using MusicPtr = std::unique_ptr<_Mix_Music, MusicDeleter>;

  SdlAudio(int frequency, unsigned format, int channels);

  // The cached chunk of a clip, loading it on first use; null when it cannot be loaded.
  Mix_Chunk* Chunk(const std::string& clip) const;
  // A channel free to play on, allocating more when all are busy; -1 when none can be had.
  int FreeChannel();
  int ChannelOf(SourceId source) const;
  void ApplyVolumes() const;

  int frequency_;
  unsigned format_;
  int outputChannels_;
  // Null for a clip that failed to load, so the failure is logged once.
  mutable std::map<std::string, ChunkPtr> chunks_;
  // The source each mixing channel was last given (0: none).
  std::vector<SourceId> channelSource_;
  SourceId nextSource_ = 1;
  MusicPtr music_;
  std::string musicClip_;
  bool musicLoop_ = false;
  std::set<std::string> failedMusic_;
  float musicVolume_ = 1.0f;
  float listenerVolume_ = 1.0f;
};

}  // namespace Platform
