#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace App::TrackingSample {

// The command line of the install-tracking sample app.
struct Options {
  bool headless = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> settingsFile;
  // Without a script: how many frames to run before quitting; 0 runs headless until the first
  // app's list has been fetched, and in the window until it is closed.
  int frames = 0;
  bool software = false;
};

// Parses the arguments. On a bad command line (or --help), returns none with the message in
// `message` and the process's exit code in `exitCode`.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& message, int& exitCode);

}  // namespace App::TrackingSample
