#pragma once

#include <string_view>

namespace Engine::UI {

// How wide a run of a label's text is set and how far apart its lines are, in reference-canvas
// units for a font size in the same units. This base is the headless rule, an approximation with
// no font behind it: every code point advances 0.5 x the font size, and lines are 1.2 x the font
// size apart. A drawing backend installs metrics from its glyphs while it draws, so that what a
// label reports of its layout (Text::LinkAt) matches what shows.
class TextMetrics {
 public:
  static constexpr float kAdvance = 0.5f;
  static constexpr float kLineSpacing = 1.2f;

  virtual ~TextMetrics() = default;

  virtual float Width(std::string_view text, float fontSize) const;
  virtual float LineHeight(float fontSize) const;

  // The installed metrics, else the headless rule.
  static const TextMetrics& Current();
  // Installs metrics (not owned); nullptr goes back to the headless rule. Returns the previous.
  static const TextMetrics* SetCurrent(const TextMetrics* metrics);
};

}  // namespace Engine::UI
