#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

// Where the player's data lives: $TALLYQUEST_DATA_DIR, else $XDG_DATA_HOME/tallyquest, else
// ~/.local/share/tallyquest. An explicit directory (the --data-dir option) wins over all of them,
// and so does the run's directory once the app has set it.
std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& explicitDir = std::nullopt);

// The directory the running app chose (its --data-dir, or the resolved default), which every later
// ResolveDataDirectory() without an explicit directory answers; none: back to the rules above.
// Any thread.
void SetRunDataDirectory(std::optional<std::filesystem::path> dir);

// Creates the directory (and its parents) with mode 0700 when missing. False, with a log line, on failure.
bool EnsureDirectory(const std::filesystem::path& dir);

// Writes a whole file with mode 0600, replacing it atomically (write to a temporary, then rename).
bool WritePrivateFile(const std::filesystem::path& file, std::string_view contents);

// Reads a whole file; none when it is missing or unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace Engine
