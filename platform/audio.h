#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Audio playback: short effects on their own sources, and one music source.
// Clips are named by asset path (for example "sounds/ui_click.wav").
class Audio {
 public:
  using SourceId = std::uint64_t;

  virtual ~Audio() = default;
  // Starts a clip on a new source; 0 when it cannot play.
  virtual SourceId Play(const std::string& clip, bool loop) = 0;
  virtual void Stop(SourceId source) = 0;
  virtual bool IsPlaying(SourceId source) const = 0;
  // The clip's length in seconds (0 when unknown).
  virtual double ClipLength(const std::string& clip) const = 0;

  virtual void PlayMusic(const std::string& clip, bool loop) = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual float MusicVolume() const = 0;
  // The global listener volume (1 normal, 0 muted).
  virtual void SetListenerVolume(float volume) = 0;
  virtual float ListenerVolume() const = 0;

  static Audio* Current();
  // Installs a service (not owned); nullptr uninstalls. Returns the previous one.
  static Audio* SetCurrent(Audio* audio);
};

}  // namespace Platform
