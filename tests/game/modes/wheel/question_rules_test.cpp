/*
 * Checks the pure rules that order the answers and build the category title, and the loader that
 * turns parsed JSON into a question. The ordering test passes in a scripted key source, so each
 * expected order can be worked out by hand. A rejected asset shows itself as a null result
 * together with an error in the captured log.
 */
#include "game/modes/wheel/question_rules.h"

#include "game/modes/wheel/level_resource.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace Rules = Fenra::GameMode::ZazirAvEzi::Rules;
using Fenra::GameMode::ZazirAvEzi::LevelResource;

// The keys belong to right, wrong1 and wrong2 in that order. Keys 50, 10, 90 therefore give wrong1
// (10), right (50), wrong2 (90).
struct OrderCase {
  std::vector<int> keys;
  std::vector<std::string> order;
};

TEST(QuestionRulesTest, AnswersSortByTheirKeysAndEqualKeysKeepTheRightAnswerFirst) {
  const OrderCase cases[] = {
      {{7, 7, 7}, {"right", "wrong1", "wrong2"}},  {{50, 10, 90}, {"wrong1", "right", "wrong2"}},
      {{5, 5, 1}, {"wrong2", "right", "wrong1"}},  {{99, 0, 0}, {"wrong1", "wrong2", "right"}},
      {{30, 20, 10}, {"wrong2", "wrong1", "right"}}, {{0, 99, 99}, {"right", "wrong1", "wrong2"}},
  };
  for (const OrderCase& c : cases) {
    std::size_t next = 0;
    // Keys are handed out in call order, so the expected orders hold only if the right answer
    // draws first, then wrong1, then wrong2.
    const auto key = [&c, &next] { return c.keys[next++]; };
    EXPECT_EQ(Rules::OrderAnswers("right", "wrong1", "wrong2", key), c.order)
        << c.keys[0] << " " << c.keys[1] << " " << c.keys[2];
    EXPECT_EQ(next, 3u) << "one key per answer";
  }
}

struct TitleRow {
  const char* name;
  int language;
  const char* culture;
  const char* title;
};

class QuestionTitleRulesTest : public ::testing::TestWithParam<TitleRow> {};

TEST_P(QuestionTitleRulesTest, TitleIsUpperCasedUnderTheDeviceCulture) {
  const TitleRow& row = GetParam();
  EXPECT_EQ(Rules::CategoryTitle(row.name, row.language, row.culture), row.title);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, QuestionTitleRulesTest,
    ::testing::Values(TitleRow{"History", 10, "en", "HISTORY"}, TitleRow{"History", 10, "tr", "HISTORY"},
                      TitleRow{"Science", 10, "tr", "SCIENCE"}, TitleRow{"Tarih", 37, "tr", "TAR\u0130H"},
                      TitleRow{"Tarih", 37, "en", "TARIH"}, TitleRow{"Co\u011frafya", 37, "tr", "CO\u011eRAFYA"},
                      TitleRow{"G\u00e9ographie", 14, "tr", "G\u00c9OGRAPHIE"},
                      TitleRow{"Ci\u00eancia", 28, "pt", "CI\u00caNCIA"}, TitleRow{"Wissenschaft", 15, "de", "WISSENSCHAFT"}));

TEST(QuestionLevelResourceTest, TheFourTextsAreReadFromTheAsset) {
  Fenra::GameMode::LevelResource loaded;
  loaded.index = 4;
  loaded.path = "levels/wheel/en/history/question_004.json";
  loaded.content = nlohmann::ordered_json::parse(
      R"({"index": 4, "question": "Q?", "correctAnswer": "A", "wrongAnswer1": "B", "wrongAnswer2": "C"})");
  const auto content = LevelResource::FromResource(loaded);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->index, 4);
  EXPECT_EQ(content->path, loaded.path);
  EXPECT_EQ(content->question, "Q?");
  EXPECT_EQ(content->correctAnswer, "A");
  EXPECT_EQ(content->wrongAnswer1, "B");
  EXPECT_EQ(content->wrongAnswer2, "C");
}

TEST(QuestionLevelResourceTest, AnAssetMissingATextIsLoggedAndGivesNothing) {
  // A root that is not an object, a text left out, and a text that is a number instead of a
  // string.
  const char* assets[] = {
      R"([1, 2])",
      R"({"question": "Q?", "correctAnswer": "A", "wrongAnswer1": "B"})",
      R"({"question": "Q?", "correctAnswer": 3, "wrongAnswer1": "B", "wrongAnswer2": "C"})",
  };
  for (const char* asset : assets) {
    // A fresh capture for each asset keeps an error logged for an earlier one from satisfying the
    // check.
    TestSupport::CaptureLog log;
    Fenra::GameMode::LevelResource loaded;
    loaded.path = "levels/wheel/en/history/question_000.json";
    loaded.content = nlohmann::ordered_json::parse(asset);
    EXPECT_EQ(LevelResource::FromResource(loaded), nullptr) << asset;
    EXPECT_TRUE(log.Contains("question_000.json", Engine::LogLevel::Error)) << asset;
  }
}

}  // namespace
