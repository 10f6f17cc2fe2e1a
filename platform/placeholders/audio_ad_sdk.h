#pragma once

#include <functional>
#include <string_view>

namespace Platform::Placeholders {

// The audio-ad SDK's place in this build: its types as the game's controller uses them, and
// static operations that throw NotImplemented. A real SDK would take this class's place behind the
// same operations.
class AudioAdSdk {
 public:
  enum class Position { BottomLeft = 0 };
  enum class AdUnitType { AudioLogoAd = 0 };
  enum class LogLevel { Debug = 0, Info = 1 };
  enum class AdUnitActionButtonType { Mute = 0 };

  using AudioAdNoArgsDelegate = std::function<void()>;
  using AudioAdStateDelegate = std::function<void(bool)>;
  using AudioAdFloatDelegate = std::function<void(float)>;

  AudioAdSdk() = delete;

  // Each throws NotImplemented.
  static void SetLogLevel(LogLevel level);
  static void Initialize(std::string_view apiKey, std::string_view storeId);
  static void onApplicationPause(bool paused);
};

}  // namespace Platform::Placeholders
