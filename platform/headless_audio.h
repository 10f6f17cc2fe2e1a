#pragma once

#include "platform/audio.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Audio without a sound device: remembers what was played and for how long it would sound.
// A source started with a host running ends when the clip's length has passed on the host's real
// clock (Engine::Host::Current()->RealTime()), or when stopped; a looping source, or one started
// with no host, plays until stopped. Clip lengths come from the table given at construction;
// other clips have the default length. Main thread only.
class HeadlessAudio : public Audio {
 public:
  struct Options {
    // Seconds per clip name.
    std::map<std::string, double> clipLengths;
    double defaultClipLength = 0.5;
  };
  struct PlayRecord {
    SourceId source = 0;
    std::string clip;
    bool loop = false;
    // The host's real time when it started (0 with no host).
    double startRealTime = 0;
  };

  HeadlessAudio();
  explicit HeadlessAudio(Options options);

  // 0 for an empty clip name.
  SourceId Play(const std::string& clip, bool loop) override;
  void Stop(SourceId source) override;
  bool IsPlaying(SourceId source) const override;
  double ClipLength(const std::string& clip) const override;

  void PlayMusic(const std::string& clip, bool loop) override;
  // Volumes are clamped to [0, 1].
  void SetMusicVolume(float volume) override;
  float MusicVolume() const override;
  void SetListenerVolume(float volume) override;
  float ListenerVolume() const override;

  // Every Play, in order.
  const std::vector<PlayRecord>& Played() const { return played_; }
  // The sources playing now, oldest first.
  std::vector<SourceId> PlayingSources() const;
  // The last clip given to PlayMusic (empty before any).
  const std::string& MusicClip() const { return musicClip_; }
  bool MusicLoops() const { return musicLoop_; }
  void SetClipLength(const std::string& clip, double seconds);

 private:
  struct Source {
    // None: plays until stopped.
    std::optional<double> endRealTime;
  };
  void ForgetEnded();

  Options options_;
  std::vector<PlayRecord> played_;
  std::map<SourceId, Source> playing_;
  SourceId nextSource_ = 1;
  std::string musicClip_;
  bool musicLoop_ = false;
  float musicVolume_ = 1.0f;
  float listenerVolume_ = 1.0f;
};

}  // namespace Platform
