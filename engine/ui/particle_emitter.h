#pragma once

#include "engine/component.h"

#include <string>

namespace Engine::UI {

// A UI particle effect. It records what was asked of it; the SDL backend draws a simple likeness
// while it plays.
class ParticleEmitter final : public Component {
 public:
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  int PlayCount() const { return playCount_; }
  int StopCount() const { return stopCount_; }
  // What it looks like (a sprite path), for the backend.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

 private:
  bool playing_ = false;
  int playCount_ = 0;
  int stopCount_ = 0;
  std::string sprite_;
};

}  // namespace Engine::UI
