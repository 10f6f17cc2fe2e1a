#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace TestSupport {

// A short video made for a test, so that no binary video is kept in the repository: `frames`
// pictures of width x height, picture k a solid ColourOf(k), `fps` a second, MPEG-4 part 2 in an
// AVI file. None on success, else why it could not be written.
struct TestVideo {
  int frames = 16;
  int width = 32;
  int height = 24;
  int fps = 8;

  std::optional<std::string> Write(const std::filesystem::path& file) const;

  // Frame k's colour (RGB), far enough from its neighbours to tell apart after compression.
  static std::array<std::uint8_t, 3> ColourOf(int k);
  // Whether a decoded RGBA pixel shows the colour, within what compression changes.
  static bool Matches(const std::uint8_t* rgba, std::array<std::uint8_t, 3> colour);
};

}  // namespace TestSupport
