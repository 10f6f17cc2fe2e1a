#include "platform/audio.h"

#include <atomic>

namespace Platform {
namespace {

// Read from any thread (completions may look the service up), installed by the main thread.
std::atomic<Audio*> g_current{nullptr};

}  // namespace

Audio* Audio::Current() { return g_current.load(); }

Audio* Audio::SetCurrent(Audio* audio) { return g_current.exchange(audio); }

}  // namespace Platform
