/*
 * Draws numbers from one engine per source, so each draw or reseed changes what later calls
 * return; callers reach a source through an unowned global pointer, with a lazily built default
 * behind it.
 */
#include "engine/random.h"

namespace Engine {
namespace {
RandomSource& DefaultSource() {
  static RandomSource source{std::random_device{}()};
  return source;
}
RandomSource* g_current = nullptr;
}  // namespace

RandomSource::RandomSource(std::uint64_t seed) : engine_(seed) {}

void RandomSource::Seed(std::uint64_t seed) { engine_.seed(seed); }

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes both ends, hence the minus one: Range(0, 3) draws 0, 1 or 2. The
  // check above keeps its bounds in order.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(engine_);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
  return dist(engine_);
}

double RandomSource::Value() {
  std::uniform_real_distribution<double> dist(0.0, 1.0);
  return dist(engine_);
}

RandomSource& RandomSource::Current() { return g_current != nullptr ? *g_current : DefaultSource(); }

RandomSource* RandomSource::SetCurrent(RandomSource* source) {
  RandomSource* previous = g_current;
  g_current = source;
  return previous;
}

}  // namespace Engine
