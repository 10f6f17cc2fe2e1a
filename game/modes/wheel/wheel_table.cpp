/*
 * Turns the wheel's JSON document into a checked table. Load fetches the document from the
 * resource store and hands it to Parse, which passes each slice entry to ReadRow along with the
 * rows accepted so far. A bad row is dropped alone, while a bad light count, an empty slice list
 * or a tour without weight refuses the whole table. Checking goes on after most failures, so one
 * load can log several problems.
 */
#include "game/modes/wheel/wheel_table.h"

#include "engine/resource_store.h"
#include "game/util/guard.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

constexpr std::string_view kOperation = "WheelTable.Load";

// Reads one row, logging every check that fails; none when any did.
std::optional<WheelSliceRow> ReadRow(const nlohmann::ordered_json& entry, std::size_t position,
                                     const std::vector<WheelSliceRow>& accepted) {
  const auto fail = [position](const std::string& what) {
    Guard::Fail(kOperation, fmt::format("slice {}: {}", position, what));
  };
  // Without an object there are no fields to look up, so this check returns at once; the later
  // ones only clear ok and carry on.
  if (!entry.is_object()) {
    fail("is not an object; left out");
    return std::nullopt;
  }
  bool ok = true;
  WheelSliceRow row;

  // The contains test has to come first: reading a missing key from a const JSON object is
  // undefined in nlohmann::json.
  const auto type = entry.contains("type") && entry["type"].is_string()
                        ? ParseWheelResult(entry["type"].get<std::string>())
                        : std::nullopt;
  if (!type) {
    fail("has no known type");
    ok = false;
  } else {
    row.type = *type;
    // Only accepted rows are compared, so a row that was left out does not reserve its type or its
    // angle for later ones.
    const bool taken = std::any_of(accepted.begin(), accepted.end(),
                                   [&row](const WheelSliceRow& other) { return other.type == row.type; });
    if (taken) {
      fail(fmt::format("type {} already has a slice", WheelResultName(row.type)));
      ok = false;
    }
  }

  if (!entry.contains("angle") || !entry["angle"].is_number()) {
    fail("has no angle");
    ok = false;
  } else {
    row.angle = entry["angle"].get<float>();
    const float steps = row.angle / kSliceAngle;
    // 90 / 45 = 2 passes, while 100 / 45 is about 2.22 and fails. Multiples of 45 in this range
    // are exact as floats, so the equality tests here and below need no tolerance.
    if (row.angle < 0 || row.angle >= 360 || steps != std::floor(steps)) {
      fail(fmt::format("angle {} is not a multiple of 45 in [0, 360)", row.angle));
      ok = false;
    } else if (std::any_of(accepted.begin(), accepted.end(),
                           [&row](const WheelSliceRow& other) { return other.angle == row.angle; })) {
      fail(fmt::format("angle {} is taken by an earlier slice", row.angle));
      ok = false;
    }
  }

  if (!entry.contains("count") || !entry["count"].is_number_integer()) {
    fail("has no whole count");
    ok = false;
  } else {
    row.count = entry["count"].get<int>();
    // A row whose type was not recognised still holds the default type, so the paid rule applies
    // only when the type was read.
    const bool paid = type.has_value() && (row.type == WheelResult::Coin || row.type == WheelResult::Popularity);
    if (row.count < 0) {
      fail(fmt::format("count {} is negative", row.count));
      ok = false;
    } else if (paid && (row.count == 0 || row.count % 5 != 0)) {
      fail(fmt::format("count {} is not a positive multiple of 5", row.count));
      ok = false;
    }
  }

  if (!entry.contains("label") || !entry["label"].is_string()) {
    fail("has no label");
    ok = false;
  } else {
    row.label = entry["label"].get<std::string>();
  }

  if (!entry.contains("rates") || !entry["rates"].is_array() ||
      entry["rates"].size() != static_cast<std::size_t>(kWheelTourCount)) {
    fail(fmt::format("does not have {} rates", kWheelTourCount));
    ok = false;
  } else {
    for (const auto& rate : entry["rates"]) {
      if (!rate.is_number_integer() || rate.get<int>() < 0) {
        fail("has a rate that is not a whole number of 0 or more");
        ok = false;
        // One bad rate is enough to drop the row, so the rest are not read. The partly filled
        // rates go with it.
        break;
      }
      row.rates.push_back(rate.get<int>());
    }
  }

  if (!ok) {
    fail("left out");
    return std::nullopt;
  }
  return row;
}

}  // namespace

std::optional<WheelTable> WheelTable::Parse(const nlohmann::ordered_json& document) {
  if (!document.is_object() || !document.contains("slices") || !document["slices"].is_array()) {
    return Guard::Fail(kOperation, "the table has no slice list; refused", std::optional<WheelTable>{});
  }
  WheelTable table;
  bool ok = true;
  // The type test precedes the conversion to int. A bad light count does not return yet, so the
  // slices are still checked and logged.
  if (!document.contains("lights") || !document["lights"].is_number_integer() ||
      document["lights"].get<int>() < 1 || document["lights"].get<int>() > kMaxLights) {
    Guard::Fail(kOperation, fmt::format("the light count is not a whole number in [1, {}]", kMaxLights));
    ok = false;
  } else {
    table.lights = document["lights"].get<int>();
  }

  std::size_t position = 0;
  for (const auto& entry : document["slices"]) {
    // The position advances for dropped entries too, so a logged number is the zero-based index in
    // the document.
    std::optional<WheelSliceRow> row = ReadRow(entry, position++, table.slices);
    if (row) table.slices.push_back(std::move(*row));
  }
  if (table.slices.empty()) {
    Guard::Fail(kOperation, "no slice is left");
    ok = false;
  }
  for (int tour = 0; tour < kWheelTourCount; ++tour) {
    const bool drawable = std::any_of(table.slices.begin(), table.slices.end(), [tour](const WheelSliceRow& row) {
      // The index is in range because ReadRow accepts only rows with exactly kWheelTourCount
      // rates. With no rows left, every tour is reported as having nothing to draw.
      return row.rates[static_cast<std::size_t>(tour)] > 0;
    });
    if (!drawable) {
      Guard::Fail(kOperation, fmt::format("tour {} has nothing to draw", tour));
      ok = false;
    }
  }
  if (!ok) return Guard::Fail(kOperation, "the wheel table is refused", std::optional<WheelTable>{});
  return table;
}

// A missing store and an unreadable document are logged here; faults in the content are logged by
// Parse.
std::optional<WheelTable> WheelTable::Load(std::string_view path) {
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) return Guard::Fail(kOperation, "there is no resource store", std::optional<WheelTable>{});
  const std::optional<nlohmann::ordered_json> document = store->LoadJson(path);
  if (!document) {
    return Guard::Fail(kOperation, fmt::format("'{}' is missing or unreadable", path), std::optional<WheelTable>{});
  }
  return Parse(*document);
}

}  // namespace Fenra::GameMode::ZazirAvEzi
