#include "engine/input.h"

#include "engine/host.h"
#include "engine/log.h"

#include <array>

namespace Engine {
namespace {

constexpr std::size_t kKeyCount = 2;  // keep in step with Key

struct PressedKey {
  std::uint64_t frame = 0;  // the frame of the running host during which the key reads as down; 0: none
};

std::array<PressedKey, kKeyCount> g_pressed{};

std::size_t IndexOf(Key key) { return static_cast<std::size_t>(key); }

}  // namespace

bool Input::GetKeyDown(Key key) {
  const Host* host = Host::Current();
  const std::size_t index = IndexOf(key);
  if (host == nullptr || index >= kKeyCount) return false;
  const PressedKey& pressed = g_pressed[index];
  return pressed.frame != 0 && pressed.frame == host->FrameCount();
}

void Input::PressKey(Key key) {
  const std::size_t index = IndexOf(key);
  if (index >= kKeyCount) {
    Log::Error("Input::PressKey() --> unknown key {}", index);
    return;
  }
  const Host* host = Host::Current();
  if (host == nullptr) {
    Log::Warning("Input::PressKey() --> no host is running; the key press is dropped");
    return;
  }
  // The frame counter moves on at the start of a frame, so the next frame is the current count + 1.
  g_pressed[index] = PressedKey{host->FrameCount() + 1};
}

void Input::Reset() { g_pressed.fill(PressedKey{}); }

}  // namespace Engine
