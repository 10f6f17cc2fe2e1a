#pragma once

#include "engine/date_time.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace App {

// The command line of the game.
struct Options {
  bool headless = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> settingsFile;
  bool offline = false;
  std::optional<std::uint64_t> seed;
  std::optional<int> language;
  std::optional<Engine::DateTime> now;
  // Without a script: how many frames to run before quitting; 0 runs headless until the main menu,
  // and in the window until the player closes it.
  int frames = 0;
  // In the window: draw with the software renderer even where an accelerated one exists.
  bool software = false;
  // The scene the run starts with, by its start name (Fenra::Scenes::kStartScenes): "game" (the
  // splash, the game's own start) unless the command line names another.
  std::string scene = "game";
};

// Parses the arguments. On a bad command line, returns none with the message (or the help text)
// in `message`, and `exitCode` set to what the process should return.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& message, int& exitCode);

// "YYYY-MM-DDTHH:MM:SS" as a local date-time.
std::optional<Engine::DateTime> ParseLocalDateTime(const std::string& text);

}  // namespace App
