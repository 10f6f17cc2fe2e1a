#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The injected source of randomness. Seeded, so a run with the same seed repeats itself.
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed);

  void Seed(std::uint64_t seed);

  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // A uniform value in [0, 1).
  double Value();

  // Bytes for identifiers that must not repeat across runs are not taken from here; see the platform layer.

  // The process-wide source the game's helpers use. Never null: a default one seeded from the
  // system exists until something installs another.
  static RandomSource& Current();
  // Installs a source (not owned); nullptr restores the default. Returns the previous one.
  static RandomSource* SetCurrent(RandomSource* source);

 private:
  std::mt19937_64 engine_;
};

}  // namespace Engine
