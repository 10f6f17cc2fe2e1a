/*
 * Plays sound clips and one music track through SDL_mixer. Open starts SDL audio and the mixer and
 * returns the object, or null when there can be no sound; the destructor undoes those steps. Play
 * gets a clip from the cache, takes an idle mixing channel and records a new source id in that
 * channel's slot, which Stop and IsPlaying search to find the channel again. Music runs apart from
 * these channels, and both volume setters end in ApplyVolumes.
 */
#include "platform/sdl/sdl_audio.h"

#include "engine/log.h"
#include "engine/resource_store.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Platform {
namespace {

constexpr int kFrequency = 44100;
constexpr int kStereo = 2;
// In sample frames: 1024 at 44100 Hz is a buffer of about 23 ms. A larger one delays sounds more,
// a smaller one risks gaps.
constexpr int kChunkSamples = 1024;

// Only one mixer exists per process; a second SdlAudio would share (and close) it.
bool g_open = false;

float ClampVolume(float volume) {
  // NaN fails both comparisons and ends up silent.
  if (!(volume > 0.0f)) return 0.0f;
  return std::min(volume, 1.0f);
}

// Scales 0..1 to SDL_mixer's 0..128, so 0.5 gives 64. The clamp matters here because SDL_mixer
// takes a negative volume as a query and changes nothing.
int MixVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

// The file of a clip under the assets root; the store logs the paths it refuses.
std::optional<std::string> ClipFile(const std::string& clip) {
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) {
    Engine::Log::Error("SdlAudio: no resource store to load {} from", clip);
    return std::nullopt;
  }
  const auto path = store->Resolve(clip);
  if (!path.has_value()) return std::nullopt;
  return path->string();
}

// Whether the machine can have a sound device at all: a driver chosen by name, a sound server's
// socket, or the kernel's sound devices. Without any, trying the drivers only makes the ALSA library
// print its failures.
bool MayHaveSound() {
  // A variable that is set but empty counts as not set.
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER")) return true;
  std::error_code error;
  if (std::filesystem::exists("/dev/snd", error)) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    const std::filesystem::path dir(runtime);
    if (std::filesystem::exists(dir / "pulse" / "native", error) || std::filesystem::exists(dir / "pipewire-0", error)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void SdlAudio::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

std::unique_ptr<SdlAudio> SdlAudio::Open() {
  if (g_open) {
    Engine::Log::Error("SdlAudio: the audio device is already open");
    return nullptr;
  }
  if (!MayHaveSound()) {
    Engine::Log::Info("SdlAudio: this machine has no sound device (no /dev/snd, no sound server); the game is silent");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Engine::Log::Warning("SdlAudio: no audio device: {}", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kStereo, kChunkSamples) != 0) {
    Engine::Log::Warning("SdlAudio: cannot open the audio device: {}", Mix_GetError());
    // Each failure from here on undoes the steps that had succeeded before it, and g_open stays
    // false, so Open can be tried again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Not fatal: the device stays open and sound effects can still play.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    Engine::Log::Warning("SdlAudio: no Ogg Vorbis decoder, music will not play: {}", Mix_GetError());
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // Reads back the format the mixer really runs in, since ClipLength computes with it.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    Engine::Log::Warning("SdlAudio: cannot read the device format: {}", Mix_GetError());
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kInitialChannels);
  g_open = true;
  Engine::Log::Info("SdlAudio: {} Hz, {} channels, {} mixing channels", frequency, channels, kInitialChannels);
  return std::unique_ptr<SdlAudio>(new SdlAudio(frequency, format, channels));
}

SdlAudio::SdlAudio(int frequency, unsigned format, int channels)
    : frequency_(frequency), format_(format), outputChannels_(channels), channelSource_(kInitialChannels, 0) {
  ApplyVolumes();
}

// Playback stops and the clips and music are freed while the mixer is still open; closing it first
// would leave them to be freed after their library had shut down.
SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  music_.reset();
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

// Returns 0, which is never a valid source, when nothing was started.
Audio::SourceId SdlAudio::Play(const std::string& clip, bool loop) {
  if (clip.empty()) {
    Engine::Log::Warning("SdlAudio: Play without a clip");
    return 0;
  }
  Mix_Chunk* chunk = Chunk(clip);
  if (chunk == nullptr) return 0;
  const int channel = FreeChannel();
  if (channel < 0) {
    Engine::Log::Warning("SdlAudio: all {} channels are busy, {} is not played", ChannelCount(), clip);
    return 0;
  }
  // SDL_mixer counts repeats: -1 loops without end, 0 plays once.
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Engine::Log::Error("SdlAudio: cannot play {}: {}", clip, Mix_GetError());
    return 0;
  }
  const SourceId source = nextSource_++;
  // Overwrites the id of the finished source that last used the channel, so a stale id no longer
  // matches and cannot stop the new sound.
  channelSource_[static_cast<std::size_t>(channel)] = source;
  return source;
}

void SdlAudio::Stop(SourceId source) {
  const int channel = ChannelOf(source);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelSource_[static_cast<std::size_t>(channel)] = 0;
}

bool SdlAudio::IsPlaying(SourceId source) const {
  const int channel = ChannelOf(source);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

// Loads the clip if it is not cached yet, and gives 0 when it cannot be loaded.
double SdlAudio::ClipLength(const std::string& clip) const {
  const Mix_Chunk* chunk = Chunk(clip);
  // Loaded chunks are already converted to the device format. For 16-bit stereo a frame is 16 / 8
  // * 2 = 4 bytes, so 176400 bytes at 44100 Hz last 1 second.
  const int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * outputChannels_;
  if (chunk == nullptr || frameBytes <= 0 || frequency_ <= 0) return 0.0;
  return static_cast<double>(chunk->alen) / frameBytes / frequency_;
}

void SdlAudio::PlayMusic(const std::string& clip, bool loop) {
  // Asking again for the track that is already running leaves it running instead of starting it
  // over.
  if (!clip.empty() && clip == musicClip_ && loop == musicLoop_ && Mix_PlayingMusic() != 0) return;
  Mix_HaltMusic();
  if (clip.empty()) {
    music_.reset();
    musicClip_.clear();
    return;
  }
  // The same clip, stopped or with another loop setting, skips the load and restarts from the
  // music already held.
  if (clip != musicClip_) {
    music_.reset();
    musicClip_.clear();
    if (failedMusic_.contains(clip)) return;
    const auto file = ClipFile(clip);
    if (file.has_value()) music_.reset(Mix_LoadMUS(file->c_str()));
    if (music_ == nullptr) {
      if (file.has_value()) Engine::Log::Error("SdlAudio: cannot load the music {}: {}", clip, Mix_GetError());
      // Remembered so that later requests neither read the file nor log the error again.
      failedMusic_.insert(clip);
      return;
    }
    musicClip_ = clip;
  }
  musicLoop_ = loop;
  ApplyVolumes();
  if (Mix_PlayMusic(music_.get(), loop ? -1 : 0) != 0) {
    Engine::Log::Error("SdlAudio: cannot play the music {}: {}", clip, Mix_GetError());
  }
}

void SdlAudio::SetMusicVolume(float volume) {
  musicVolume_ = ClampVolume(volume);
  ApplyVolumes();
}

float SdlAudio::MusicVolume() const { return musicVolume_; }

void SdlAudio::SetListenerVolume(float volume) {
  listenerVolume_ = ClampVolume(volume);
  ApplyVolumes();
}

float SdlAudio::ListenerVolume() const { return listenerVolume_; }

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) const {
  const auto found = chunks_.find(clip);
  if (found != chunks_.end()) return found->second.get();
  ChunkPtr chunk;
  const auto file = ClipFile(clip);
  if (file.has_value()) {
    chunk.reset(Mix_LoadWAV(file->c_str()));
    if (chunk == nullptr) Engine::Log::Error("SdlAudio: cannot load the clip {}: {}", clip, Mix_GetError());
  }
  Mix_Chunk* loaded = chunk.get();
  // A failed load is cached too, as null, so it is tried and logged once per clip.
  chunks_.emplace(clip, std::move(chunk));
  return loaded;
}

// Takes the lowest idle channel, or doubles the channels up to kMaxChannels when all are busy; -1
// when no more can be had.
int SdlAudio::FreeChannel() {
  const int count = ChannelCount();
  for (int channel = 0; channel < count; ++channel) {
    if (Mix_Playing(channel) == 0) return channel;
  }
  if (count >= kMaxChannels) return -1;
  const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
  if (grown <= count) return -1;
  channelSource_.resize(static_cast<std::size_t>(grown), 0);
  // New channels start at full volume.
  ApplyVolumes();
  // The old count is the index of the first new channel: growing from 16 to 32 returns 16.
  return count;
}

int SdlAudio::ChannelOf(SourceId source) const {
  // Slots that never held a source contain 0, so searching for 0 would wrongly find one.
  if (source == 0) return -1;
  const auto found = std::find(channelSource_.begin(), channelSource_.end(), source);
  return found != channelSource_.end() ? static_cast<int>(found - channelSource_.begin()) : -1;
}

// Channel -1 means all channels. The listener volume scales the music as well: 0.5 for each gives
// 0.25, or 32 of 128.
void SdlAudio::ApplyVolumes() const {
  Mix_Volume(-1, MixVolume(listenerVolume_));
  Mix_VolumeMusic(MixVolume(musicVolume_ * listenerVolume_));
}

}  // namespace Platform
