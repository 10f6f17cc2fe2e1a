/*
 * Simulates playback by bookkeeping alone: a source is a map entry with an optional end time, and
 * whether it still sounds is worked out against the host's real clock when asked. Nothing runs in
 * the background, so a source that ended stays in the map until a later Play sweeps it out, and
 * the queries filter it meanwhile. The play history is separate and keeps its entries.
 */
#include "platform/headless_audio.h"

#include "engine/host.h"
#include "engine/log.h"

#include <algorithm>
#include <utility>

namespace Platform {
namespace {

float ClampVolume(float volume) {
  // NaN fails both comparisons and ends up silent.
  if (!(volume > 0.0f)) return 0.0f;
  return std::min(volume, 1.0f);
}

}  // namespace

HeadlessAudio::HeadlessAudio() : HeadlessAudio(Options{}) {}

HeadlessAudio::HeadlessAudio(Options options) : options_(std::move(options)) {}

Audio::SourceId HeadlessAudio::Play(const std::string& clip, bool loop) {
  if (clip.empty()) {
    Engine::Log::Warning("HeadlessAudio: Play without a clip");
    return 0;
  }
  ForgetEnded();
  const Engine::Host* host = Engine::Host::Current();
  // Ids start at 1 and grow, which leaves 0 free to mean that nothing was started and makes the
  // map's key order the order of starting.
  const SourceId id = nextSource_++;
  PlayRecord record{id, clip, loop, host != nullptr ? host->RealTime() : 0.0};
  Source source;
  // The end is fixed here: a 0.5 s clip started at 10.0 ends at 10.5, and a later SetClipLength
  // does not move it.
  if (!loop && host != nullptr) source.endRealTime = record.startRealTime + ClipLength(clip);
  playing_.emplace(id, source);
  played_.push_back(std::move(record));
  return id;
}

void HeadlessAudio::Stop(SourceId source) { playing_.erase(source); }

bool HeadlessAudio::IsPlaying(SourceId source) const {
  const auto found = playing_.find(source);
  if (found == playing_.end()) return false;
  if (!found->second.endRealTime.has_value()) return true;
  const Engine::Host* host = Engine::Host::Current();
  // The end itself is excluded, so the source ending at 10.5 is already silent at 10.5. A timed
  // source counts as playing while there is no host to give the time.
  return host == nullptr || host->RealTime() < *found->second.endRealTime;
}

double HeadlessAudio::ClipLength(const std::string& clip) const {
  const auto found = options_.clipLengths.find(clip);
  return found != options_.clipLengths.end() ? found->second : options_.defaultClipLength;
}

void HeadlessAudio::PlayMusic(const std::string& clip, bool loop) {
  musicClip_ = clip;
  musicLoop_ = loop;
}

void HeadlessAudio::SetMusicVolume(float volume) { musicVolume_ = ClampVolume(volume); }
float HeadlessAudio::MusicVolume() const { return musicVolume_; }
void HeadlessAudio::SetListenerVolume(float volume) { listenerVolume_ = ClampVolume(volume); }
float HeadlessAudio::ListenerVolume() const { return listenerVolume_; }

std::vector<Audio::SourceId> HeadlessAudio::PlayingSources() const {
  std::vector<SourceId> out;
  for (const auto& [id, source] : playing_) {
    if (IsPlaying(id)) out.push_back(id);
  }
  return out;
}

void HeadlessAudio::SetClipLength(const std::string& clip, double seconds) { options_.clipLengths[clip] = seconds; }

void HeadlessAudio::ForgetEnded() {
  std::erase_if(playing_, [this](const auto& entry) { return !IsPlaying(entry.first); });
}

}  // namespace Platform
