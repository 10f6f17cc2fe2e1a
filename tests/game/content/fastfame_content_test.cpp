// Checks the authored FastFame levels: every language has its levels, and every level the groups
// asset lists loads, deals one right word and three decoys per step, and fits the run screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/level_resource_group.h"
#include "game/data/enums.h"
#include "tests/game/content/content_checks.h"

namespace {

using ContentChecks::DecodeUtf8;
using ContentChecks::Folded;
using ContentChecks::Join;
using ContentChecks::Json;
using Fenra::Editor::LevelResourceGroup;

// The least number of levels, by language.
const std::map<int, int> kMinimumLevels = {{37, 10}, {10, 40}, {34, 10}, {14, 10}, {28, 10}, {21, 10}, {15, 10}};
// The run screen deals a step's words onto four buttons and shows at most five answer rows.
constexpr std::size_t kWrongAnswersPerStep = 3;
// The problem texts below spell these limits out ("3 to 5", "more than two words", "longer than
// 80"), and the fault cases match some of those texts, so a changed limit needs its wording
// changed too.
constexpr std::size_t kMinSteps = 3;
constexpr std::size_t kMaxSteps = 5;
// Lengths are counted in code points, not bytes, so an accented letter stored as one code point
// counts once even though it takes two or more bytes.
constexpr std::size_t kMaxWordLength = 14;
constexpr std::size_t kMaxWordWords = 2;
constexpr std::size_t kMaxQuestionLength = 80;

// What is wrong with one word of a step: not a text, badly encoded, padded, or too long for a button.
std::optional<std::u32string> CheckWord(const Json& word, std::vector<std::string>& problems) {
  // Returns the case-folded word, which LevelProblems uses to find repeats. Only a value that is
  // not a text, is empty or does not decode gives none; the later faults are reported, but the
  // word still takes part in the comparisons.
  if (!word.is_string()) {
    problems.push_back("a word is not a text");
    return std::nullopt;
  }
  const std::string text = word.get<std::string>();
  const auto decoded = DecodeUtf8(text);
  if (!decoded.has_value() || decoded->empty()) {
    problems.push_back("word '" + text + "' is empty or not valid UTF-8");
    return std::nullopt;
  }
  // front() and back() need a non-empty text, which the check above ensures.
  if (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos) {
    problems.push_back("word '" + text + "' has stray spaces");
  }
  // "Enormousanimals" has 15 code points, one over the limit of 14.
  if (decoded->size() > kMaxWordLength) problems.push_back("word '" + text + "' is too long for a word button");
  // Words are counted as spaces plus one: "A big ox" has two spaces, so three words. Stray spaces
  // count too, so a doubled space between two words is reported here as well.
  if (static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1 > kMaxWordWords) {
    problems.push_back("word '" + text + "' has more than two words");
  }
  return Folded(*decoded);
}

// Everything wrong with a FastFame level whose file has the given number; empty when it is fine.
std::vector<std::string> LevelProblems(const Json& level, int fileNumber) {
  if (!level.is_object()) return {"the level is not a JSON object"};
  std::vector<std::string> problems;
  const auto index = level.find("index");
  // The order of the tests matters: get<int> throws on a value that is not a number, so the type
  // is checked first.
  if (index == level.end() || !index->is_number_integer() || index->get<int>() != fileNumber) {
    problems.push_back("index is not " + std::to_string(fileNumber) + ", the file's number");
  }
  const auto question = level.find("question");
  if (question == level.end() || !question->is_string() || question->get<std::string>().empty()) {
    problems.push_back("the question is missing or empty");
  } else if (const auto decoded = DecodeUtf8(question->get<std::string>());
             !decoded.has_value() || decoded->size() > kMaxQuestionLength) {
    problems.push_back("the question is not valid UTF-8 or longer than 80");
  }
  const auto steps = level.find("steps");
  // The comma expression adds the problem and then yields the list, so index and question faults
  // found earlier are returned with it.
  if (steps == level.end() || !steps->is_array()) return problems.push_back("steps is not a list"), problems;
  // A wrong number of steps does not end the check, so faults inside the steps are still reported.
  if (steps->size() < kMinSteps || steps->size() > kMaxSteps) {
    problems.push_back(std::to_string(steps->size()) + " steps, not 3 to 5");
  }
  // Right words of the level, and every decoy: a decoy that is another step's right word is a
  // pick the player cannot know is wrong.
  std::set<std::u32string> rightWords;
  // Each decoy keeps its folded form for comparing and its original text for the message.
  std::vector<std::pair<std::u32string, std::string>> decoys;
  for (const Json& step : *steps) {
    // For a step that is not an object both iterators become step.end(), and the test below stops
    // at is_object() before either is dereferenced.
    const auto correct = step.is_object() ? step.find("correctAnswer") : step.end();
    const auto wrong = step.is_object() ? step.find("wrongAnswers") : step.end();
    if (!step.is_object() || correct == step.end() || wrong == step.end() || !wrong->is_array()) {
      problems.push_back("a step lacks its correctAnswer or its wrongAnswers list");
      continue;
    }
    if (wrong->size() != kWrongAnswersPerStep) {
      problems.push_back("a step has " + std::to_string(wrong->size()) + " wrong answers, not 3");
    }
    const auto right = CheckWord(*correct, problems);
    // insert() reports false for a word already in the set. Words are folded, so "Dog" and "dog"
    // count as the same. A set value also means the JSON was a text, so reading it for the message
    // cannot throw.
    if (right.has_value() && !rightWords.insert(*right).second) {
      problems.push_back("right word '" + correct->get<std::string>() + "' is asked twice");
    }
    for (const Json& decoy : *wrong) {
      if (const auto folded = CheckWord(decoy, problems)) decoys.emplace_back(*folded, decoy.get<std::string>());
    }
  }
  // Decoys are compared only after all steps are read, because one may match the right word of a
  // later step: "cat" in the first step clashes with "Cat" in the second.
  std::set<std::u32string> seenDecoys;
  for (const auto& [folded, text] : decoys) {
    if (rightWords.contains(folded)) problems.push_back("decoy '" + text + "' is a right word of the level");
    // The first use enters the set and each further use is reported, so a decoy used three times
    // gives two problems.
    if (!seenDecoys.insert(folded).second) problems.push_back("decoy '" + text + "' is used twice in the level");
  }
  return problems;
}

// Takes a decoy list of any length, so that the fault cases can build steps with too few.
Json Step(std::string_view right, std::vector<std::string> wrong) {
  return Json{{"correctAnswer", right}, {"wrongAnswers", wrong}};
}

// The index is 4 to match the file number the checks pass. This level must stay free of problems,
// since the fault cases start from it.
Json GoodLevel() {
  return Json{{"index", 4},
              {"question", "Name a pet people keep at home"},
              {"steps", Json::array({Step("Dog", {"Shark", "Moose", "Camel"}), Step("Cat", {"Lion", "Whale", "Hippo"}),
                                     Step("Fish", {"Giraffe", "Penguin", "Bear"})})}};
}

TEST(FastFameContentChecks, AcceptAGoodLevelAndCatchEachFault) {
  EXPECT_TRUE(LevelProblems(GoodLevel(), 4).empty()) << Join(LevelProblems(GoodLevel(), 4));
  const auto withSteps = [](Json steps) {
    Json level = GoodLevel();
    level["steps"] = std::move(steps);
    return level;
  };
  // The same two steps as in GoodLevel, so that a case can keep them and change just the part it
  // is about.
  const Json dog = Step("Dog", {"Shark", "Moose", "Camel"});
  const Json cat = Step("Cat", {"Lion", "Whale", "Hippo"});
  struct Case {
    const char* name;
    Json level;
    // A fragment of the problem text, found by substring search, so it need not be the whole
    // message.
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"index off the file number", [] { Json l = GoodLevel(); l["index"] = 5; return l; }(), "index is not 4"},
      {"too few steps", withSteps(Json::array({dog, cat})), "2 steps, not 3 to 5"},
      {"too many steps", withSteps(Json::array({dog, cat, Step("Fish", {"Bat", "Ox", "Yak"}),
                                                Step("Bird", {"Elk", "Emu", "Asp"}), Step("Mouse", {"Gnu", "Koi", "Ram"}),
                                                Step("Frog", {"Eel", "Cod", "Ant"})})),
       "6 steps, not 3 to 5"},
      {"a decoy short", withSteps(Json::array({dog, cat, Step("Fish", {"Bat", "Ox"})})), "2 wrong answers, not 3"},
      {"a decoy is a later right word", withSteps(Json::array({Step("Dog", {"cat", "Moose", "Camel"}), cat,
                                                               Step("Fish", {"Bat", "Ox", "Yak"})})),
       "decoy 'cat' is a right word of the level"},
      {"a decoy used twice", withSteps(Json::array({dog, Step("Cat", {"Shark", "Whale", "Hippo"}),
                                                    Step("Fish", {"Bat", "Ox", "Yak"})})),
       "decoy 'Shark' is used twice"},
      {"a right word asked twice", withSteps(Json::array({dog, cat, Step("Dog", {"Bat", "Ox", "Yak"})})),
       "right word 'Dog' is asked twice"},
      {"a word too long", withSteps(Json::array({dog, cat, Step("Fish", {"Bat", "Ox", "Enormousanimals"})})),
       "too long for a word button"},
      {"a word of three words", withSteps(Json::array({dog, cat, Step("Fish", {"Bat", "Ox", "A big ox"})})),
       "more than two words"},
      {"a step without its list", withSteps(Json::array({dog, cat, Json{{"correctAnswer", "Fish"}}})),
       "lacks its correctAnswer or its wrongAnswers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problems = LevelProblems(c.level, 4);
    bool found = false;
    // One matching problem is enough. Further problems do not fail the case, so it proves that the
    // fault is caught, not that nothing else is reported.
    for (const auto& problem : problems) found = found || problem.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "expected '" << c.expected << "' among:" << Join(problems);
  }
}

TEST(FastFameContent, EveryLanguageHasItsLevelsAndEachFitsTheRunScreen) {
  std::map<int, LevelResourceGroup> groups;
  for (LevelResourceGroup& group : ContentChecks::GroupsOf(Enums::GameMode::GameMode::FastFame)) {
    EXPECT_EQ(group.groupID, "");
    // Copied out first because the group is moved into the map on the next line, while the failure
    // message still needs its language.
    const int language = group.language;
    EXPECT_TRUE(groups.emplace(language, std::move(group)).second) << "two FastFame groups for language " << language;
  }
  for (const auto& [language, minimum] : kMinimumLevels) {
    SCOPED_TRACE(Fenra::Editor::LanguageName(language));
    const auto it = groups.find(language);
    // The assertions here and below guard the dereferences that follow. A failed one ends the
    // whole test, so the remaining languages are then not checked.
    ASSERT_NE(it, groups.end()) << "no FastFame group";
    ASSERT_TRUE(it->second.levelResourcePaths.has_value());
    const std::vector<std::string>& paths = *it->second.levelResourcePaths;
    EXPECT_GE(static_cast<int>(paths.size()), minimum);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(paths[i]);
      // The position in the list must equal the number in the file name, so numbering starts at 0
      // without gaps: the fourth path has to be number 3. A name that does not fit the pattern
      // gives no number, which never equals the position.
      EXPECT_EQ(ContentChecks::FileNumber(paths[i], "level_"), static_cast<int>(i)) << "the list is not in file order";
      const auto level = ContentChecks::LoadAsset(paths[i]);
      ASSERT_TRUE(level.has_value()) << "missing or not JSON";
      const auto problems = LevelProblems(*level, static_cast<int>(i));
      EXPECT_TRUE(problems.empty()) << Join(problems);
    }
  }
  // Each required language was found above, so equal sizes mean that there is no group beyond
  // those.
  EXPECT_EQ(groups.size(), kMinimumLevels.size()) << "a FastFame group for a language the game does not offer";
}

}  // namespace
