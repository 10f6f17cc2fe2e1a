#pragma once

#include "platform/headless_audio.h"

#include <utility>

namespace TestSupport {

// The headless audio (platform/headless_audio.h) is already what a test wants: it records every
// Play (Played()), knows which sources still play on the host's real clock, and keeps the music
// clip and the volumes. This double only adds the installation.
//
// Installs itself as Platform::Audio::Current() when constructed and puts back whatever was
// installed before when destroyed (RAII).
class FakeAudio final : public Platform::HeadlessAudio {
 public:
  FakeAudio() : FakeAudio(Options{}) {}
  explicit FakeAudio(Options options)
      : Platform::HeadlessAudio(std::move(options)), previous_(Platform::Audio::SetCurrent(this)) {}
  ~FakeAudio() override { Platform::Audio::SetCurrent(previous_); }
  FakeAudio(const FakeAudio&) = delete;
  FakeAudio& operator=(const FakeAudio&) = delete;

 private:
  Platform::Audio* previous_;
};

}  // namespace TestSupport
