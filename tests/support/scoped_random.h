#pragma once

#include "engine/random.h"

#include <cstdint>

namespace TestSupport {

// Installs a random source with the given seed, so a run repeats itself, and puts the source
// before it back when the object goes away.
class ScopedRandom {
 public:
  explicit ScopedRandom(std::uint64_t seed) : source_(seed), previous_(Engine::RandomSource::SetCurrent(&source_)) {}
  ~ScopedRandom() { Engine::RandomSource::SetCurrent(previous_); }
  ScopedRandom(const ScopedRandom&) = delete;
  ScopedRandom& operator=(const ScopedRandom&) = delete;

 private:
  Engine::RandomSource source_;
  Engine::RandomSource* previous_;
};

}  // namespace TestSupport
