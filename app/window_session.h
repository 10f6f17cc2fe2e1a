#pragma once

#include "engine/event.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Host;
namespace Sdl {
class Window;
}
}  // namespace Engine

namespace App {

// The game's window for one run: opened before the scene exists, it then draws every frame the
// host runs (at the frame's end, whoever runs it: the player's loop or a script), feeds the host
// the player's mouse, touch, keys and focus, and keeps the time each frame took.
class WindowSession {
 public:
  WindowSession();
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // False, with the reason, when there is no display or no way to draw on it.
  bool Open(bool software, std::string& error);
  // From now on every frame of the host ends with the window's events and a drawn frame.
  void Attach(Engine::Host& host);
  void Detach();

  // The last drawn frame as a PNG; false with the reason.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

  // The player's loop: frames on the host's own clock, at most 60 a second, until the game quits
  // (the window closed, or the game's quit) or, when frames > 0, that many frames ran.
  void Play(Engine::Host& host, int frames);

  // Seconds each attached frame took, from its start to its drawn end, oldest first.
  const std::vector<double>& FrameSeconds() const { return frameSeconds_; }
  void ClearFrameSeconds() { frameSeconds_.clear(); }
  // Text textures the last drawn frame had to make (0 when its labels were all drawn before).
  int NewTextTexturesLastFrame() const;

 private:
  std::unique_ptr<Engine::Sdl::Window> window_;
  Engine::Host* host_ = nullptr;
  Engine::Subscription frameStart_;
  Engine::Subscription frameEnd_;
  std::chrono::steady_clock::time_point frameStartedAt_{};
  std::vector<double> frameSeconds_;
};

}  // namespace App
