/*
 * Plays effects and music through the current audio service, driven by a table that maps sound
 * types to clip paths. An effect request passes the player's switch and the optional
 * single-instance check; then a coroutine waits out the delay, picks a clip at random, starts it
 * and ties the source to a child node. Disabling that node stops the sound. Table entries hold
 * weak references to their playing sources, which counting and stopping rely on. Music takes a
 * separate route and is muted by volume.
 */
#include "game/core/sound_manager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/resource_store.h"
#include "game/core/prefs_helper.h"

namespace Fenra {

// Zero marks a source that is not playing, the same value Play gives on failure. Clearing the id
// makes a second disable do nothing.
void SoundManager::EffectSource::OnDisable() {
  if (source_ == 0) return;
  if (Platform::Audio* audio = Platform::Audio::Current()) audio->Stop(source_);
  source_ = 0;
}

void SoundManager::OnSingletonAwake() {
  GetNode()->SetDontDestroyOnLoad(true);
  // A table filled in before waking takes precedence over the asset.
  if (!soundClips.empty() || Engine::ResourceStore::Current() == nullptr) return;
  LoadClipTable(clipTablePath);
}

void SoundManager::OnEnable() {
  // Only the registered instance may subscribe and set the volume. The update below applies the
  // stored setting at once, since the subscription reports later changes only.
  if (instance != this) return;
  musicSubscription_ = PrefsHelper::onMusicChanged.Subscribe([this] { UpdateMusic(); });
  UpdateMusic();
  // Read the effects switch too, so that a first run stores its default beside the music's.
  PrefsHelper::Sound();
}

// The callback captures this manager, so it is dropped on disable and made anew on the next
// enable.
void SoundManager::OnDisable() { musicSubscription_.Reset(); }

bool SoundManager::LoadClipTable(std::string_view path) {
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) {
    Engine::Log::Error("SoundManager::LoadClipTable() --> no resource store is installed");
    return false;
  }
  const auto json = store->LoadJson(path);
  if (!json.has_value()) return false;  // the store logged why
  // Parsing fills locals, so a failure halfway leaves both the music and the clips as they were.
  MusicSource music;
  std::vector<SoundClip> clips;
  try {
    if (!json->is_object() || !json->contains("soundClips") || !json->at("soundClips").is_array()) {
      Engine::Log::Error("SoundManager::LoadClipTable() --> '{}' has no \"soundClips\" list", path);
      return false;
    }
    // Without a "music" object the source falls back to its defaults; it does not keep the
    // previous clip.
    if (const auto it = json->find("music"); it != json->end() && it->is_object()) {
      music.clip = it->value("clip", std::string());
      music.loop = it->value("loop", true);
    }
    for (const auto& entry : json->at("soundClips")) {
      const std::string name = entry.at("soundType").get<std::string>();
      const auto type = SoundTypeFromName(name);
      // An unknown name costs only its own entry, while a missing or non-text "soundType" throws
      // and rejects the whole table.
      if (!type.has_value()) {
        Engine::Log::Error("SoundManager::LoadClipTable() --> '{}' names an unknown sound type '{}'", path, name);
        continue;
      }
      SoundClip clip;
      clip.soundType = *type;
      if (const auto list = entry.find("clips"); list != entry.end() && !list->is_null()) {
        clip.clips = list->get<std::vector<std::string>>();
      }
      clips.push_back(std::move(clip));
    }
  } catch (const std::exception& e) {
    Engine::Log::Error("SoundManager::LoadClipTable() --> '{}' is not a clip table: {}", path, e.what());
    return false;
  }
  musicSource = std::move(music);
  // The new entries start with no instances: sounds already playing drop out of the counts, and
  // their own coroutines still end them.
  soundClips = std::move(clips);
  return true;
}

namespace {

// The first entry of the type in either a mutable or a const table.
template <class Clips>
auto FirstOfType(Clips& clips, SoundType soundType) -> decltype(&clips.front()) {
  const auto it =
      std::find_if(clips.begin(), clips.end(), [soundType](const auto& c) { return c.soundType == soundType; });
  // The pointer leads into the vector and holds only until the table changes, so it must not be
  // kept across a wait.
  return it != clips.end() ? &*it : nullptr;
}

}  // namespace

SoundManager::SoundClip* SoundManager::FindClip(SoundType soundType) { return FirstOfType(soundClips, soundType); }

const SoundManager::SoundClip* SoundManager::FindClip(SoundType soundType) const {
  return FirstOfType(soundClips, soundType);
}

// A node whose destruction has been requested no longer counts, even while its source can still be
// reached.
std::size_t SoundManager::PlayingCount(SoundType soundType) const {
  const SoundClip* clip = FindClip(soundType);
  if (clip == nullptr) return 0;
  return static_cast<std::size_t>(std::count_if(clip->instances.begin(), clip->instances.end(), [](const auto& ref) {
    const EffectSource* source = ref.Get();
    return source != nullptr && !source->GetNode()->DestroyRequested();
  }));
}

Platform::Audio* SoundManager::AudioOrWarn() {
  Platform::Audio* audio = Platform::Audio::Current();
  if (audio == nullptr && !warnedNoAudio_) {
    // The flag is set once and not cleared here, so frequent effects cannot flood the log.
    warnedNoAudio_ = true;
    Engine::Log::Warning("SoundManager() --> no audio service is installed; sound stays silent");
  }
  return audio;
}

void SoundManager::PlaySFX(SoundType soundType, bool loop, float playTime, float playDelay, bool justOneInstance) {
  if (!PrefsHelper::Sound()) return;
  // Counts sources that have started; a request still in its delay is not among them.
  if (justOneInstance && PlayingCount(soundType) > 0) return;
  StartTask(PlayRoutine(soundType, loop, playTime, playDelay));
}

// Owned by the manager's task scope: dropped, never resumed, when the manager goes.
Engine::Task<void> SoundManager::PlayRoutine(SoundType soundType, bool loop, float playTime, float playDelay) {
  {
    // The inner scope keeps this pointer from being used after the wait. The effects switch is
    // read here and not again once the delay is over.
    const SoundClip* clip = FindClip(soundType);
    if (clip == nullptr || clip->clips.empty() || !PrefsHelper::Sound()) co_return;
  }
  co_await Engine::WaitSeconds(playDelay);

  // The table may have changed during the delay: look the entry up again.
  SoundClip* clip = FindClip(soundType);
  if (clip == nullptr || clip->clips.empty()) co_return;
  Platform::Audio* audio = AudioOrWarn();
  if (audio == nullptr) co_return;
  // The pick indexes the list, so the upper bound has to be exclusive: three clips give 0, 1 or 2.
  const int pick = Engine::RandomSource::Current().Range(0, static_cast<int>(clip->clips.size()));
  const std::string clipPath = clip->clips[static_cast<std::size_t>(pick)];
  const Platform::Audio::SourceId id = audio->Play(clipPath, loop);
  if (id == 0) {
    Engine::Log::Warning("SoundManager::PlaySFX() --> clip '{}' of {} could not play", clipPath, ToString(soundType));
    co_return;
  }
  Engine::Node* node = GetNode()->AddChild(std::string(ToString(soundType)));
  // The reference is weak because StopSfx may destroy the node while this coroutine is still
  // waiting.
  const Engine::WeakRef<EffectSource> source = node->AddComponent<EffectSource>(clipPath, id, loop);
  clip->instances.push_back(source);

  // playTime matters only for loops: a loop given 2.5 ends after 2.5 seconds, while a single play
  // lasts as long as its clip.
  const double length = loop ? static_cast<double>(playTime) : audio->ClipLength(clipPath);
  co_await Engine::WaitSeconds(length);

  // The entry is looked up afresh because the table may have been replaced meanwhile, and the node
  // is destroyed only if it still exists.
  if (SoundClip* entry = FindClip(soundType)) std::erase(entry->instances, source);
  if (EffectSource* playing = source.Get()) Engine::Destroy(playing->GetNode());
}

void SoundManager::StopSfx(SoundType soundType) {
  SoundClip* clip = FindClip(soundType);
  if (clip == nullptr) return;
  // The list is emptied before any node is touched, so code that runs during the shutdown already
  // sees nothing playing. The explicit clear is needed because a moved-from vector has no
  // guaranteed content.
  auto instances = std::move(clip->instances);
  clip->instances.clear();
  for (const auto& ref : instances) {
    EffectSource* source = ref.Get();
    if (source == nullptr) continue;  // already gone
    Engine::Node* node = source->GetNode();
    // Deactivating first silences the source at once through OnDisable, whenever the destruction
    // itself is carried out.
    node->SetActive(false);
    Engine::Destroy(node);
  }
}

void SoundManager::UpdateMusic() {
  Platform::Audio* audio = AudioOrWarn();
  if (audio == nullptr) return;
  // Only the volume changes, so switching music off does not stop the track.
  audio->SetMusicVolume(PrefsHelper::Music() ? 1.0f : 0.0f);
}

// Starts the clip even when the music switch is off; the volume set by UpdateMusic keeps it silent
// until the switch changes.
void SoundManager::PlayMusic() {
  Platform::Audio* audio = AudioOrWarn();
  if (audio == nullptr) return;
  if (musicSource.clip.empty()) {
    Engine::Log::Error("SoundManager::PlayMusic() --> no music clip is configured");
    return;
  }
  audio->PlayMusic(musicSource.clip, musicSource.loop);
}

}  // namespace Fenra
