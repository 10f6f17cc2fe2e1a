// Checks the authored wheel questions: every category has its questions in every language, and
// every question the groups asset lists loads, has three distinct answers and fits its screen.
#include <gtest/gtest.h>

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

// Each name must equal a group's groupID exactly. The content test asks for a group for every pair
// of these names and the languages below, so with 5 names and 7 languages it expects 35 groups.
const std::vector<std::string> kCategories = {"History", "Sports", "Movies", "Science", "Geography"};
// The least number of questions per category, by language.
const std::map<int, int> kMinimumQuestions = {{37, 5}, {10, 20}, {34, 5}, {14, 5}, {28, 5}, {21, 5}, {15, 5}};
// What the question screen's label and answer buttons hold, in characters (code points).
constexpr std::size_t kMaxQuestionLength = 110;
constexpr std::size_t kMaxAnswerLength = 26;
// The fields of a question asset, in file order.
const std::vector<std::string_view> kFields = {"index", "question", "correctAnswer", "wrongAnswer1", "wrongAnswer2"};

// An empty result compares unequal to any int, so a path without a number fails the file-order
// check in the content test instead of needing a check of its own.
std::optional<int> QuestionFileNumber(std::string_view path) {
  return ContentChecks::FileNumber(path, "question_");
}

// What is wrong with one text of a question: missing, badly encoded, padded or too long.
void CheckText(const Json& question, std::string_view field, std::size_t maxLength, std::vector<std::string>& problems) {
  // This and the encoding check return early because the later checks need a decoded string. The
  // checks after them add up, so one text can be reported both for stray spaces and for its
  // length.
  const auto it = question.find(field);
  if (it == question.end() || !it->is_string()) {
    problems.push_back(std::string(field) + " is missing or not a text");
    return;
  }
  const std::string text = it->get<std::string>();
  // Lengths are counted in code points, not bytes: "É" followed by 25 letters is 27 bytes but 26
  // characters, which still fits an answer button.
  const auto decoded = DecodeUtf8(text);
  if (!decoded.has_value()) {
    problems.push_back(std::string(field) + " is not valid UTF-8");
    return;
  }
  if (decoded->empty()) problems.push_back(std::string(field) + " is empty");
  // The empty test comes first because front() and back() are undefined on an empty string. An
  // empty text is therefore reported once, as empty.
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos)) {
    problems.push_back(std::string(field) + " '" + text + "' has stray spaces");
  }
  if (decoded->size() > maxLength) {
    problems.push_back(std::string(field) + " '" + text + "' is longer than " + std::to_string(maxLength));
  }
}

// Everything wrong with a question asset whose file has the given number; empty when it is fine.
std::vector<std::string> QuestionProblems(const Json& question, int fileNumber) {
  // Stopping here gives one clear problem instead of one for each missing field, and the code
  // below may rely on named keys.
  if (!question.is_object()) return {"the question is not a JSON object"};
  std::vector<std::string> problems;
  std::vector<std::string_view> keys;
  // The views refer to the keys stored inside question, which outlives this vector.
  for (const auto& item : question.items()) keys.push_back(item.key());
  // Comparing the whole lists catches a missing, extra, renamed or misplaced field with a single
  // problem.
  if (keys != kFields) problems.push_back("the fields are not index, question, correctAnswer, wrongAnswer1, wrongAnswer2");
  const auto index = question.find("index");
  // The order of the conditions matters: the value is read as an int only once it is known to
  // exist and to be an integer.
  if (index == question.end() || !index->is_number_integer() || index->get<int>() != fileNumber) {
    problems.push_back("index is not " + std::to_string(fileNumber) + ", the file's number");
  }
  CheckText(question, "question", kMaxQuestionLength, problems);
  // Holds the folded form of the answers accepted so far. With "Mars" stored first, a later "MARS"
  // folds to the same string, the insert fails and the later field is the one reported.
  std::set<std::u32string> answers;
  for (const std::string_view field : {"correctAnswer", "wrongAnswer1", "wrongAnswer2"}) {
    const std::size_t before = problems.size();
    CheckText(question, field, kMaxAnswerLength, problems);
    // Only a text that passed CheckText goes on, so dereferencing the decoded text below cannot
    // hit an empty optional, and a faulty answer is not reported a second time as a repeat.
    if (problems.size() != before) continue;
    // A wrong answer equal to the right one would count as right.
    if (!answers.insert(Folded(*DecodeUtf8(question.at(field).get<std::string>()))).second) {
      problems.push_back(std::string(field) + " repeats another answer");
    }
  }
  return problems;
}

// Index 2 matches the file number the cases pass in, and the fields stand in the order of kFields.
// Changing either makes every case carry an extra fault.
Json GoodQuestion() {
  return Json{{"index", 2},
              {"question", "Which planet is known as the Red Planet?"},
              {"correctAnswer", "Mars"},
              {"wrongAnswer1", "Venus"},
              {"wrongAnswer2", "Jupiter"}};
}

TEST(WheelContentChecks, AcceptAGoodQuestionAndCatchEachFault) {
  EXPECT_TRUE(QuestionProblems(GoodQuestion(), 2).empty()) << Join(QuestionProblems(GoodQuestion(), 2));
  struct Case {
    const char* name;
    Json question;
    std::string expected;
  };
  // Assigning to a key that exists replaces its value in place, so the field order stays right and
  // only the chosen fault is introduced.
  const auto with = [](std::string_view field, Json value) {
    Json question = GoodQuestion();
    question[std::string(field)] = std::move(value);
    return question;
  };
  // A swapped order needs an object filled from scratch, since assigning to a copy of the good
  // question would leave its fields where they are.
  Json reordered = Json::object();
  for (const std::string_view field : {"index", "question", "wrongAnswer1", "correctAnswer", "wrongAnswer2"}) {
    reordered[std::string(field)] = GoodQuestion().at(field);
  }
  // The length cases sit one past the limits, 27 against 26 and 111 against 110. The broken
  // encoding is a lead byte of a two-byte character with nothing after it.
  const std::vector<Case> cases = {
      {"index off the file number", with("index", 3), "index is not 2"},
      {"answer repeated in other case", with("wrongAnswer2", "MARS"), "wrongAnswer2 repeats another answer"},
      {"answer too long", with("wrongAnswer1", std::string(27, 'a')), "wrongAnswer1 'aaaaaaaaaaaaaaaaaaaaaaaaaaa' is longer"},
      {"question too long", with("question", std::string(111, 'q')), "is longer than 110"},
      {"padded answer", with("correctAnswer", " Mars"), "has stray spaces"},
      {"empty question", with("question", ""), "question is empty"},
      {"answer not a text", with("wrongAnswer1", 7), "wrongAnswer1 is missing or not a text"},
      {"broken encoding", with("correctAnswer", "M\xC3"), "correctAnswer is not valid UTF-8"},
      {"fields out of order", reordered, "the fields are not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problems = QuestionProblems(c.question, 2);
    bool found = false;
    // The expected words may appear in any of the problems, so a case still passes if its fault
    // sets off another check too.
    for (const auto& problem : problems) found = found || problem.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "expected '" << c.expected << "' among:" << Join(problems);
  }
  // Twenty-six letters fit an answer button however many bytes they take.
  EXPECT_TRUE(QuestionProblems(with("correctAnswer", "\xC3\x89" + std::string(25, 'e')), 2).empty());
}

TEST(WheelContent, EveryCategoryHasItsQuestionsInEveryLanguage) {
  std::map<std::pair<int, std::string>, LevelResourceGroup> groups;
  for (LevelResourceGroup& group : ContentChecks::GroupsOf(Enums::GameMode::GameMode::ZazirAvEzi)) {
    // The key is copied out before the group is moved into the map; the failure message reads the
    // key because the group may be empty by then.
    const std::pair<int, std::string> key{group.language, group.groupID};
    EXPECT_TRUE(groups.emplace(key, std::move(group)).second)
        << "two groups for " << key.second << " in language " << key.first;
  }
  // The walk goes over the expected pairs rather than the groups found, so an absent group is
  // noticed. A failed ASSERT ends the whole test, leaving later languages and categories unchecked
  // in that run.
  for (const auto& [language, minimum] : kMinimumQuestions) {
    for (const std::string& category : kCategories) {
      SCOPED_TRACE(Fenra::Editor::LanguageName(language) + " " + category);
      const auto it = groups.find({language, category});
      ASSERT_NE(it, groups.end()) << "no group";
      ASSERT_TRUE(it->second.levelResourcePaths.has_value());
      const std::vector<std::string>& paths = *it->second.levelResourcePaths;
      EXPECT_GE(static_cast<int>(paths.size()), minimum);
      for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        // Position and number must agree, counting from 0 without gaps: the third path has to be
        // number 2, and the index field inside that file must be 2 as well.
        EXPECT_EQ(QuestionFileNumber(paths[i]), static_cast<int>(i)) << "the list is not in file order";
        const auto question = ContentChecks::LoadAsset(paths[i]);
        ASSERT_TRUE(question.has_value()) << "missing or not JSON";
        const auto problems = QuestionProblems(*question, static_cast<int>(i));
        EXPECT_TRUE(problems.empty()) << Join(problems);
      }
    }
  }
  // The loop has shown that each expected pair exists, so a count above 35 can only come from an
  // additional group.
  EXPECT_EQ(groups.size(), kMinimumQuestions.size() * kCategories.size())
      << "a wheel group for a language or category the game does not offer";
}

}  // namespace
