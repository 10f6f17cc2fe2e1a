#pragma once

#include "game/modes/wheel/wheel_result.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Fenra::GameMode::ZazirAvEzi {

// The wheel has five tours, one step per spin.
inline constexpr int kWheelTourCount = 5;
// The slices stand at multiples of this angle, one slice per step.
inline constexpr float kSliceAngle = 45;

// One slice row of the wheel table.
struct WheelSliceRow {
  WheelResult type = WheelResult::Ticket;
  float angle = 0;
  int count = 0;
  std::string label;
  // One weight per tour.
  std::vector<int> rates;
};

// The slices of the wheel and the bulbs around it, read from assets/tables/wheel.json:
//   { "about": "...", "lights": <count>, "slices": [ { "type": "<WheelResult name>", "angle": <degrees>,
//     "count": <int>, "label": "<text>", "rates": [<int> x 5] }, ... ] }
//
// Each row is checked as it loads and every failed check is logged on its own: a known type, one
// slice per type, an angle that is a multiple of 45 in [0, 360) and not taken by an earlier slice,
// a count of 0 or more (a positive multiple of 5 on the coin and popularity slices), a label, and
// five rates of 0 or more. A row failing a check is left out. The table is refused when a tour would
// have nothing to draw (each such tour logged), when no slice is left, or when the light count is
// not in [1, 64].
struct WheelTable {
  std::vector<WheelSliceRow> slices;
  int lights = 0;

  static constexpr std::string_view kPath = "tables/wheel.json";
  static constexpr int kMaxLights = 64;

  // The checked table of the parsed document; none (logged) when it is refused.
  static std::optional<WheelTable> Parse(const nlohmann::ordered_json& document);
  // Parse of the asset at path through the resource store; none (logged) without it.
  static std::optional<WheelTable> Load(std::string_view path = kPath);
};

}  // namespace Fenra::GameMode::ZazirAvEzi
