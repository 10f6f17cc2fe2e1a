/*
 * Measures text by a fixed estimate and holds one process-wide pointer to installed metrics, which
 * Current prefers over that estimate when it is not null.
 */
#include "engine/ui/text_metrics.h"

#include <atomic>

namespace Engine::UI {
namespace {

std::atomic<const TextMetrics*> g_current{nullptr};

}  // namespace

float TextMetrics::Width(std::string_view text, float fontSize) const {
  std::size_t codePoints = 0;
  // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" at size 10 counts once and
  // measures 5.
  for (const char c : text) codePoints += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
  return static_cast<float>(codePoints) * kAdvance * fontSize;
}

float TextMetrics::LineHeight(float fontSize) const { return kLineSpacing * fontSize; }

const TextMetrics& TextMetrics::Current() {
  static const TextMetrics headless;
  const TextMetrics* installed = g_current.load();
  return installed != nullptr ? *installed : headless;
}

const TextMetrics* TextMetrics::SetCurrent(const TextMetrics* metrics) { return g_current.exchange(metrics); }

}  // namespace Engine::UI
