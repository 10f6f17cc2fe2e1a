#pragma once

#include <cstdint>

namespace Engine {

// Escape is the back key; Y is a developer shortcut.
enum class Key : std::uint8_t { Escape, Y };

// Keys that went down, per frame of the running host. A key pressed between frames counts as down
// during the next frame the host runs (the whole of it), and not after.
class Input {
 public:
  static bool GetKeyDown(Key key);
  // The platform (or a script) reports a key going down.
  static void PressKey(Key key);
  // Forgets every pressed key. Every new host does this (through its event system).
  static void Reset();
};

}  // namespace Engine
