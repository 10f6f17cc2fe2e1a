// The wheel table: the authored asset loads whole, and each bad row or empty tour is logged and
// refused.
#include "game/modes/wheel/wheel_table.h"

#include "engine/resource_store.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

using Fenra::GameMode::ZazirAvEzi::WheelResult;
using Fenra::GameMode::ZazirAvEzi::WheelTable;
using Json = nlohmann::ordered_json;

// The defaults make a row that passes the rate check, with weight 1 in each of the five tours, so
// a test can spoil one field at a time. The label repeats the type.
Json Row(const std::string& type, float angle, int count, Json rates = Json::array({1, 1, 1, 1, 1})) {
  return Json{{"type", type}, {"angle", angle}, {"count", count}, {"label", type}, {"rates", std::move(rates)}};
}

// Wraps rows in a table with a valid light count, so that a refusal comes from the rows.
Json Table(Json rows) { return Json{{"lights", 8}, {"slices", std::move(rows)}}; }

TEST(WheelTableTest, TheAuthoredTableHasEightSlicesAtDistinctAnglesAndEveryTourCanLand) {
  // The test reads the real asset directory, so it fails at once when the variable is not set.
  const char* assets = std::getenv("TALLYQUEST_ASSETS_DIR");
  ASSERT_NE(assets, nullptr);
  Engine::ResourceStore store(assets);
  Engine::ResourceStore* previous = Engine::ResourceStore::SetCurrent(&store);
  TestSupport::CaptureLog log;
  const std::optional<WheelTable> table = WheelTable::Load();
  // The previous store is put back before the first assertion on the table, because a failed
  // ASSERT returns early and would leave the current store pointing at a destroyed local.
  Engine::ResourceStore::SetCurrent(previous);
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(log.CountErrors(), 0);
  EXPECT_EQ(table->slices.size(), 8u);
  EXPECT_GT(table->lights, 0);
  std::set<float> angles;
  std::set<WheelResult> types;
  for (const auto& slice : table->slices) {
    angles.insert(slice.angle);
    types.insert(slice.type);
  }
  // Angles are multiples of 45 below 360, which leaves eight places, so eight distinct angles fill
  // the whole wheel.
  EXPECT_EQ(angles.size(), 8u);
  EXPECT_EQ(types.size(), 8u);
  for (int tour = 0; tour < 5; ++tour) {
    int total = 0;
    int ticket = 0;
    int category = 0;
    for (const auto& slice : table->slices) {
      // The sum is the size of the draw bag for this tour; at 0 the wheel would have nothing to
      // land on.
      total += slice.rates[static_cast<std::size_t>(tour)];
      // Types are distinct, as checked above, so a plain assignment finds the one slice of that
      // type.
      if (slice.type == WheelResult::Ticket) ticket = slice.rates[static_cast<std::size_t>(tour)];
      if (slice.type == WheelResult::History) category = slice.rates[static_cast<std::size_t>(tour)];
    }
    EXPECT_GT(total, 0) << "tour " << tour;
    EXPECT_LT(ticket, category) << "tickets are rarer than a category in tour " << tour;
  }
}

// One spoiled row: name also becomes the test's suffix, and logged is the part of the error that
// must appear.
struct BadRowCase {
  const char* name;
  Json row;
  const char* logged;
};

class WheelTableBadRowTest : public ::testing::TestWithParam<BadRowCase> {};

TEST_P(WheelTableBadRowTest, ABadRowIsLoggedAndLeftOut) {
  TestSupport::CaptureLog log;
  // The good row sits at index 0, which makes the tested row slice 1 in the log. It also supplies
  // the type History and the angle 45 that the duplicate cases collide with.
  const std::optional<WheelTable> table = WheelTable::Parse(Table(Json::array({Row("History", 45, 0), GetParam().row})));
  ASSERT_TRUE(table.has_value()) << "the good row keeps the table";
  // A bad row costs just itself: the table survives as long as the remaining rows still give each
  // tour something to draw.
  ASSERT_EQ(table->slices.size(), 1u);
  EXPECT_EQ(table->slices[0].type, WheelResult::History);
  EXPECT_TRUE(log.Contains(GetParam().logged, Engine::LogLevel::Error)) << GetParam().name;
  EXPECT_TRUE(log.Contains("slice 1: left out", Engine::LogLevel::Error));
}

// Each row breaks one rule and keeps the others. The repeated History uses the free angle 90, and
// the row on the taken angle 45 uses another type, so the two duplicate checks are told apart.
INSTANTIATE_TEST_SUITE_P(
    Rows, WheelTableBadRowTest,
    ::testing::Values(BadRowCase{"unknown type", Row("Jackpot", 90, 0), "has no known type"},
                      BadRowCase{"second slice of a type", Row("History", 90, 0), "already has a slice"},
                      BadRowCase{"angle off the 45 grid", Row("Sports", 100, 0), "not a multiple of 45"},
                      BadRowCase{"angle of a full turn", Row("Sports", 360, 0), "not a multiple of 45"},
                      BadRowCase{"angle taken", Row("Sports", 45, 0), "taken by an earlier slice"},
                      BadRowCase{"coin count off the 5 grid", Row("Coin", 90, 12), "not a positive multiple of 5"},
                      BadRowCase{"popularity count 0", Row("Popularity", 90, 0), "not a positive multiple of 5"},
                      BadRowCase{"negative count", Row("Sports", 90, -5), "is negative"},
                      BadRowCase{"four rates", Row("Sports", 90, 0, Json::array({1, 1, 1, 1})), "does not have 5 rates"},
                      BadRowCase{"negative rate", Row("Sports", 90, 0, Json::array({1, -1, 1, 1, 1})),
                                 "not a whole number of 0 or more"}),
    [](const ::testing::TestParamInfo<BadRowCase>& rowCase) {
      // Test names may not contain spaces, so "angle taken" becomes "angle_taken".
      std::string name = rowCase.param.name;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST(WheelTableTest, EveryFailedCheckOfARowIsLoggedOnItsOwn) {
  TestSupport::CaptureLog log;
  // Four faults in one row: 100 is off the 45 grid, 7 is no multiple of 5, there is one rate
  // instead of five, and the label is removed. Checking must go on after the first fault for all
  // four to be logged.
  Json row = Row("Coin", 100, 7, Json::array({1}));
  row.erase("label");
  const auto table = WheelTable::Parse(Table(Json::array({Row("History", 45, 0), row})));
  ASSERT_TRUE(table.has_value());
  EXPECT_TRUE(log.Contains("not a multiple of 45", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("not a positive multiple of 5", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("has no label", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("does not have 5 rates", Engine::LogLevel::Error));
}

TEST(WheelTableTest, ATourWithNothingToDrawRefusesTheTable) {
  TestSupport::CaptureLog log;
  // Per tour the rates add up to 4, 0, 2, 0 and 2, so tours 1 and 3 are empty. Both rows are valid
  // on their own, yet one empty tour is enough to refuse the whole table.
  const auto table = WheelTable::Parse(Table(Json::array({Row("History", 45, 0, Json::array({1, 0, 2, 0, 1})),
                                                          Row("Coin", 90, 10, Json::array({3, 0, 0, 0, 1}))})));
  EXPECT_FALSE(table.has_value());
  EXPECT_TRUE(log.Contains("tour 1 has nothing to draw", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("tour 3 has nothing to draw", Engine::LogLevel::Error));
  // Tour 0 has weight, so naming it would mean that the check reports tours without looking at
  // their sums.
  EXPECT_FALSE(log.Contains("tour 0 has nothing to draw"));
  EXPECT_TRUE(log.Contains("refused", Engine::LogLevel::Error));
}

TEST(WheelTableTest, ALightCountOutOfRangeOrNoSliceListRefusesTheTable) {
  TestSupport::CaptureLog log;
  Json noLights = Table(Json::array({Row("History", 45, 0)}));
  noLights["lights"] = 0;
  EXPECT_FALSE(WheelTable::Parse(noLights).has_value());
  EXPECT_TRUE(log.Contains("light count", Engine::LogLevel::Error));
  // A missing slice list and an empty one are both refused, even with a valid light count.
  EXPECT_FALSE(WheelTable::Parse(Json{{"lights", 4}}).has_value());
  EXPECT_FALSE(WheelTable::Parse(Table(Json::array())).has_value());
}

}  // namespace
