#include "platform/placeholders/audio_ad_sdk.h"

#include "platform/placeholders/not_implemented.h"

namespace Platform::Placeholders {

void AudioAdSdk::SetLogLevel(LogLevel /*level*/) { throw NotImplemented("AudioAdSdk.SetLogLevel"); }

// The key and store id go nowhere: there is no SDK to hand them to.
void AudioAdSdk::Initialize(std::string_view /*apiKey*/, std::string_view /*storeId*/) {
  throw NotImplemented("AudioAdSdk.Initialize");
}

void AudioAdSdk::onApplicationPause(bool /*paused*/) { throw NotImplemented("AudioAdSdk.onApplicationPause"); }

}  // namespace Platform::Placeholders
