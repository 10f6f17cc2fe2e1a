// Checks the authored Main content and the scene tables in the assets folder: every level the
// groups asset lists loads and plays sensibly (cards, decoys, rates, word buttons), every language
// has its levels, and every tutorial and reaction text exists in all seven languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/level_resource_group.h"
#include "game/core/remote_config_keys.h"
#include "game/data/enums.h"
#include "game/modes/complete_animation.h"
#include "tests/game/content/content_checks.h"
#include "tests/support/capture_log.h"

namespace {

using ContentChecks::DecodeUtf8;
using ContentChecks::Folded;
using ContentChecks::Join;
using ContentChecks::LoadAsset;
using Json = ContentChecks::Json;
using Fenra::Editor::LevelResourceGroup;

// The language code whose translation row must repeat an entry's own text; the same code carries
// the 60-level minimum in kMinimumLevels.
constexpr int kEnglish = 10;
// The game's languages with the least number of Main levels each must have.
const std::map<int, int> kMinimumLevels = {{37, 10}, {10, 60}, {34, 10}, {14, 10}, {28, 10}, {21, 10}, {15, 10}};

// Gives nullopt when the file name is not the prefix, digits and .json, so callers have to handle
// a missing number.
std::optional<int> LevelFileNumber(std::string_view path) { return ContentChecks::FileNumber(path, "level_"); }

// Word buttons of the play screen: every card and decoy of a level needs one.
constexpr int kMinWords = 6;
// The range counts cards and decoys together, while a word with a negative rate counts as neither.
// The failure messages in LevelProblems spell these bounds out as text, so a changed limit needs
// its message changed too.
constexpr int kMaxWords = 10;
// The card and word ranges together fix how many decoys fit: four cards need 2 to 6 decoys, five
// cards 1 to 5, and six cards 1 to 4.
constexpr int kMinCards = 4;
constexpr int kMaxCards = 6;
// Level 0 is held to exactly this many cards, although other levels may have up to kMaxCards.
constexpr int kTutorialCards = 4;
// Longest answer that fits a word button, in characters (code points), and most words in one answer.
constexpr std::size_t kMaxAnswerLength = 14;
constexpr std::size_t kMaxAnswerWords = 2;

// What is wrong with one answer text: empty, padded, badly encoded, or too long for a button.
std::vector<std::string> AnswerTextProblems(const std::string& text) {
  // Bad encoding and empty text return at once, since the later checks need decoded characters and
  // a first and last byte. The remaining faults are collected, so one answer can yield several
  // messages.
  std::vector<std::string> problems;
  const auto decoded = DecodeUtf8(text);
  if (!decoded.has_value()) return {"answer '" + text + "' is not valid UTF-8"};
  if (decoded->empty()) return {"an answer text is empty"};
  if (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos) {
    problems.push_back("answer '" + text + "' has stray spaces");
  }
  // The decoded size counts code points, not bytes: "Açúcar mascavo" takes 16 bytes but 14
  // characters and fits, while "Cachorro-quente" has 15 and does not.
  if (decoded->size() > kMaxAnswerLength) problems.push_back("answer '" + text + "' is too long for a word button");
  // Words are counted as spaces plus one, so "Big round wheel" has two spaces and counts as three
  // words.
  if (static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1 > kMaxAnswerWords) {
    problems.push_back("answer '" + text + "' has more than two words");
  }
  return problems;
}

// Everything wrong with a Main level asset whose file has the given number; empty when it is fine.
std::vector<std::string> LevelProblems(const Json& level, int fileNumber) {
  // A value that is not an object, or an answers field that is not a list, ends the checks early
  // because nothing below could be read. Other faults are gathered, so a single run shows an
  // author the whole list.
  if (!level.is_object()) return {"the level is not a JSON object"};
  std::vector<std::string> problems;
  const auto index = level.find("index");
  // The type test has to come before get<int>(), which would throw on a string or an object.
  if (index == level.end() || !index->is_number_integer() || index->get<int>() != fileNumber) {
    problems.push_back("index is not " + std::to_string(fileNumber) + ", the file's number");
  }
  const auto question = level.find("question");
  if (question == level.end() || !question->is_string() || question->get<std::string>().empty() ||
      !DecodeUtf8(question->get<std::string>()).has_value()) {
    problems.push_back("the question is missing or empty");
  }
  const auto answers = level.find("answers");
  // Unlike a bad index or question, this returns at once, but it hands back the problems already
  // found.
  if (answers == level.end() || !answers->is_array()) {
    problems.push_back("answers is not a list");
    return problems;
  }
  int cards = 0;
  int decoys = 0;
  int rateSum = 0;
  std::optional<int> previousCardRate;
  // Set by the first word whose rate is zero or below and never cleared, so a card found later in
  // the list is out of place even if its rate still falls.
  bool pastTheCards = false;
  // Holds the folded form of the answers read so far, so that "Ball" and "BALL", or "Çay" and
  // "çay", count as the same word.
  std::set<std::u32string> seen;
  for (const Json& answer : *answers) {
    const auto text = answer.find("text");
    const auto rate = answer.find("rate");
    // find() on a JSON value that is not an object returns end(), so the lookups above can run
    // before this test. A rejected answer is skipped entirely and counts as neither card nor
    // decoy, which can also bring the word count below its minimum.
    if (!answer.is_object() || text == answer.end() || !text->is_string() || rate == answer.end() ||
        !rate->is_number_integer()) {
      problems.push_back("an answer lacks a text or an integer rate");
      continue;
    }
    const auto word = text->get<std::string>();
    const auto wordProblems = AnswerTextProblems(word);
    problems.insert(problems.end(), wordProblems.begin(), wordProblems.end());
    // Text that does not decode is left out of the set, because AnswerTextProblems has already
    // reported it.
    if (const auto decoded = DecodeUtf8(word); decoded.has_value() && !seen.insert(Folded(*decoded)).second) {
      problems.push_back("answer '" + word + "' appears twice");
    }
    const int value = rate->get<int>();
    // The sign of the rate decides the role: above zero is a card, exactly zero is a decoy. A
    // negative rate ends the run of cards but adds to neither count.
    if (value > 0) {
      ++cards;
      rateSum += value;
      if (value > 99) problems.push_back("answer '" + word + "' has a rate above 99");
      // The cards come first, most given answer first: the board reads top-down in file order.
      if (pastTheCards) problems.push_back("card '" + word + "' comes after a word that is not a card");
      // Rates must fall strictly, so equal neighbours fail too. The comparison is with the card
      // just before: for 30, 12, 20, 8 the 20 is reported, then it becomes the new reference and
      // the 8 passes.
      if (previousCardRate.has_value() && value >= *previousCardRate) {
        problems.push_back("card '" + word + "' is not rated below the card before it");
      }
      previousCardRate = value;
    } else {
      pastTheCards = true;
      if (value == 0) ++decoys;
    }
  }
  if (cards < kMinCards || cards > kMaxCards) {
    problems.push_back(std::to_string(cards) + " cards, not 4 to 6");
  }
  // The sum may stay below 100, as in GoodLevel with 30 + 20 + 12 + 8 = 70; 50 + 30 + 15 + 8 = 103
  // is rejected.
  if (rateSum > 100) problems.push_back("the card rates add up to " + std::to_string(rateSum) + ", above 100");
  // This is needed beside the word count below, because six cards without a decoy already make six
  // words and would pass that range.
  if (decoys < 1) problems.push_back("no decoy word");
  const int words = cards + decoys;
  if (words < kMinWords || words > kMaxWords) {
    problems.push_back(std::to_string(words) + " words, not 6 to 10");
  }
  return problems;
}

// What is wrong with the translations of one table entry: its "text" must be the English text and
// "translatedTexts" must hold one non-empty text for each of the seven languages.
std::vector<std::string> TranslationProblems(const Json& entry) {
  // An entry without usable text, or without a translation list, returns a single message, because
  // later messages quote the text and walk the list. Past that point the problems add up.
  std::vector<std::string> problems;
  const auto text = entry.find("text");
  if (text == entry.end() || !text->is_string() || text->get<std::string>().empty()) {
    return {"the entry has no text"};
  }
  const auto translated = entry.find("translatedTexts");
  if (translated == entry.end() || !translated->is_array()) return {"'" + text->get<std::string>() + "' has no translations"};
  std::map<int, std::string> byLanguage;
  for (const Json& row : *translated) {
    const auto code = row.find("languageCode");
    const auto value = row.find("text");
    if (!row.is_object() || code == row.end() || !code->is_number_integer() || value == row.end() ||
        !value->is_string()) {
      problems.push_back("a translation of '" + text->get<std::string>() + "' is malformed");
      continue;
    }
    // emplace keeps the first row for a language, so the checks below look at that one and a
    // repeated row is only reported here.
    if (!byLanguage.emplace(code->get<int>(), value->get<std::string>()).second) {
      problems.push_back("'" + text->get<std::string>() + "' has language " + std::to_string(code->get<int>()) + " twice");
    }
  }
  // The map serves here as the list of languages on offer; the level minimum plays no part. Adding
  // a language to kMinimumLevels therefore also demands its translation in the tutorial and
  // reaction tables.
  for (const auto& [language, minimum] : kMinimumLevels) {
    const auto it = byLanguage.find(language);
    if (it == byLanguage.end() || it->second.empty() || !DecodeUtf8(it->second).has_value()) {
      problems.push_back("'" + text->get<std::string>() + "' lacks language " + std::to_string(language));
    }
  }
  // The reverse of the loop above: it catches rows whose language code is not among the keys of
  // kMinimumLevels.
  for (const auto& [language, value] : byLanguage) {
    if (!kMinimumLevels.contains(language)) {
      problems.push_back("'" + text->get<std::string>() + "' has language " + std::to_string(language) +
                         ", which the game does not offer");
    }
  }
  // A missing English row is skipped here because the loop over kMinimumLevels has already
  // reported it.
  if (const auto english = byLanguage.find(kEnglish); english != byLanguage.end() && english->second != *text) {
    problems.push_back("'" + text->get<std::string>() + "' differs from its English translation");
  }
  return problems;
}

// The Main groups of the groups asset, by language.
std::map<int, LevelResourceGroup> MainGroups() {
  std::map<int, LevelResourceGroup> groups;
  for (LevelResourceGroup& group : ContentChecks::GroupsOf(Enums::GameMode::GameMode::Main)) {
    // Groups with a group ID are left out, so the result holds at most one plain Main group per
    // language.
    if (!group.groupID.empty()) continue;
    // Copied out first because the failure message still needs the language after the group has
    // been moved from.
    const int language = group.language;
    // On a duplicate language emplace keeps the group already stored; the test fails but the map
    // stays usable.
    EXPECT_TRUE(groups.emplace(language, std::move(group)).second) << "two Main groups for language " << language;
  }
  return groups;
}

// The Main level 0 of a language, or none.
std::optional<Json> TutorialLevel(int language) {
  // Level 0 is taken to be the first path of the group's list. EveryListedLevelLoadsAndIsPlayable
  // upholds this by requiring the number in the file name to match its position.
  const auto groups = MainGroups();
  const auto it = groups.find(language);
  if (it == groups.end() || !it->second.levelResourcePaths.has_value() || it->second.levelResourcePaths->empty()) {
    return std::nullopt;
  }
  return LoadAsset(it->second.levelResourcePaths->front());
}

// Builds one entry of an answers list; a rate of 0 makes it a decoy.
Json Answer(std::string_view text, int rate) { return Json{{"text", text}, {"rate", rate}}; }

// A level that passes every check; the cases below break it one way each.
Json GoodLevel() {
  // Four cards and two decoys make exactly the minimum of six words, and the index of 3 matches
  // the file number the tests pass in.
  return Json{{"index", 3},
              {"question", "Name something round"},
              {"answers", Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12), Answer("Clock", 8),
                                       Answer("Box", 0), Answer("Door", 0)})}};
}

TEST(MainContentChecks, AcceptAGoodLevelAndCatchEachFault) {
  EXPECT_TRUE(LevelProblems(GoodLevel(), 3).empty()) << Join(LevelProblems(GoodLevel(), 3));

  struct Case {
    // The fault labels the trace, and expected is a fragment that must occur in at least one
    // reported problem.
    const char* fault;
    Json level;
    const char* expected;
  };
  // Swaps the answers and keeps the valid index and question, so the problems reported come from
  // the answers alone.
  const auto withAnswers = [](Json answers) {
    Json level = GoodLevel();
    level["answers"] = std::move(answers);
    return level;
  };
  // In the literals with escaped bytes, the string is split right after the escape because a
  // following letter such as "a" is a hex digit and would be read as part of it.
  const std::vector<Case> cases = {
      {"wrong index", Json{{"index", 4}, {"question", "Q"}, {"answers", GoodLevel()["answers"]}}, "index is not 3"},
      {"no question", Json{{"index", 3}, {"answers", GoodLevel()["answers"]}}, "question is missing"},
      {"three cards",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12), Answer("Box", 0),
                                Answer("Door", 0), Answer("Cup", 0)})),
       "3 cards"},
      {"seven cards",
       withAnswers(Json::array({Answer("A", 9), Answer("B", 9), Answer("C", 9), Answer("D", 9), Answer("E", 9),
                                Answer("F", 9), Answer("G", 9), Answer("H", 0)})),
       "7 cards"},
      {"rates above 100",
       withAnswers(Json::array({Answer("Ball", 50), Answer("Wheel", 30), Answer("Coin", 15), Answer("Clock", 8),
                                Answer("Box", 0), Answer("Door", 0)})),
       "add up to 103"},
      {"no decoy",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12), Answer("Clock", 8),
                                Answer("Ring", 5), Answer("Moon", 4)})),
       "no decoy"},
      {"too few words",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12), Answer("Clock", 8),
                                Answer("Box", 0), Answer("Door", -2)})),
       "5 words"},
      {"too many words",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12), Answer("Clock", 8),
                                Answer("Box", 0), Answer("Door", 0), Answer("Cup", 0), Answer("Pen", 0),
                                Answer("Hat", 0), Answer("Key", 0), Answer("Map", 0)})),
       "11 words"},
      {"duplicate across case",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12), Answer("Clock", 8),
                                Answer("Box", 0), Answer("BALL", 0)})),
       "'BALL' appears twice"},
      {"duplicate Turkish capital",
       withAnswers(Json::array({Answer("\xC3\x87" "ay", 30), Answer("Wheel", 20), Answer("Coin", 12),
                                Answer("Clock", 8), Answer("Box", 0), Answer("\xC3\xA7" "ay", 0)})),
       "appears twice"},
      {"three words",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Big round wheel", 20), Answer("Coin", 12),
                                Answer("Clock", 8), Answer("Box", 0), Answer("Door", 0)})),
       "more than two words"},
      {"broken UTF-8",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12), Answer("Clock", 8),
                                Answer("Box", 0), Answer("Gl\xC3", 0)})),
       "not valid UTF-8"},
      {"rate not a number",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12), Answer("Clock", 8),
                                Answer("Box", 0), Json{{"text", "Door"}, {"rate", "0"}}})),
       "lacks a text or an integer rate"},
      {"cards out of rate order",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 12), Answer("Coin", 20), Answer("Clock", 8),
                                Answer("Box", 0), Answer("Door", 0)})),
       "card 'Coin' is not rated below"},
      {"two cards with one rate",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 20), Answer("Clock", 8),
                                Answer("Box", 0), Answer("Door", 0)})),
       "card 'Coin' is not rated below"},
      {"card after a decoy",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12), Answer("Box", 0),
                                Answer("Clock", 8), Answer("Door", 0)})),
       "card 'Clock' comes after"},
      {"fifteen characters",
       withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12), Answer("Clock", 8),
                                Answer("Box", 0), Answer("Cachorro-quente", 0)})),
       "'Cachorro-quente' is too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const auto problems = LevelProblems(c.level, 3);
    // The match is "some message contains this", not "this is the sole message", because one fault
    // can trigger others. Seven cards all rated 9 also break the falling order, and an answer with
    // a string rate leaves just five words.
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&c](const std::string& p) { return p.find(c.expected) != std::string::npos; });
    EXPECT_TRUE(found) << "expected '" << c.expected << "' among:" << Join(problems);
  }
  // These check the decoder directly: a lead byte with nothing after it, an overlong two-byte form
  // of "/", and a valid two-byte "ü". Without them, a decoder that accepted broken bytes could
  // weaken the text checks unnoticed.
  EXPECT_FALSE(DecodeUtf8("Gl\xC3").has_value());
  EXPECT_FALSE(DecodeUtf8("\xC0\xAF").has_value());
  EXPECT_EQ(DecodeUtf8("G\xC3\xBC").value_or(U""), U"G\u00FC");

  // Fourteen letters fit a word button however many bytes they take.
  const Json fourteen = withAnswers(Json::array({Answer("Ball", 30), Answer("Wheel", 20), Answer("Coin", 12),
                                                 Answer("A\xC3\xA7\xC3\xBA" "car mascavo", 8), Answer("Box", 0),
                                                 Answer("Door", 0)}));
  EXPECT_TRUE(LevelProblems(fourteen, 3).empty()) << Join(LevelProblems(fourteen, 3));
}

TEST(MainContentChecks, ReadTheLevelNumberFromTheFileName) {
  // Leading zeros are dropped, so "007" gives 7, and folders before the file name do not matter.
  // No digits, a sign, a trailing letter, another extension or prefix, or a path that goes on
  // after .json gives no number.
  const std::vector<std::pair<std::string_view, std::optional<int>>> cases = {
      {"levels/main/es/level_007.json", 7},
      {"levels/main/en/level_000.json", 0},
      {"level_061.json", 61},
      {"levels/main/es/level_.json", std::nullopt},
      {"levels/main/es/level_07a.json", std::nullopt},
      {"levels/main/es/level_-1.json", std::nullopt},
      {"levels/main/es/level_007.txt", std::nullopt},
      {"levels/main/es/stage_007.json", std::nullopt},
      {"levels/main/level_007.json/extra", std::nullopt},
  };
  for (const auto& [path, number] : cases) {
    EXPECT_EQ(LevelFileNumber(path), number) << path;
  }
}

TEST(MainContent, EveryLanguageHasItsMainGroupAndLevels) {
  const auto groups = MainGroups();
  for (const auto& [language, minimum] : kMinimumLevels) {
    SCOPED_TRACE(Fenra::Editor::LanguageName(language));
    const auto it = groups.find(language);
    // An assertion rather than an expectation, because the lines below dereference the iterator;
    // the first language without a group therefore ends the test.
    ASSERT_NE(it, groups.end()) << "no Main group";
    ASSERT_TRUE(it->second.levelResourcePaths.has_value());
    EXPECT_GE(static_cast<int>(it->second.levelResourcePaths->size()), minimum);
    EXPECT_EQ(it->second.levelMode, "");
  }
  // Every key of kMinimumLevels was found in the loop above, so equal sizes prove that no further
  // language has a group.
  EXPECT_EQ(groups.size(), kMinimumLevels.size()) << "a Main group for a language the game does not offer";
}

TEST(MainContent, EveryListedLevelLoadsAndIsPlayable) {
  // Counts the levels really examined, so that empty lists cannot let the test pass without
  // checking anything.
  int checked = 0;
  for (const auto& [language, group] : MainGroups()) {
    // A group without a list is passed over here because EveryLanguageHasItsMainGroupAndLevels
    // already fails on it.
    if (!group.levelResourcePaths.has_value()) continue;
    const auto& paths = *group.levelResourcePaths;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(paths[i]);
      const auto level = LoadAsset(paths[i]);
      ASSERT_TRUE(level.has_value()) << "missing or not JSON";
      const auto number = LevelFileNumber(paths[i]);
      // Position and name must agree: the entry at index 7 must carry the number 7. This also
      // rules out gaps in the numbering.
      EXPECT_EQ(number, std::optional<int>(static_cast<int>(i)))
          << "the file is not named level_NNN.json after its place in the list";
      // With no readable number, -1 is passed, so a level with an ordinary index is reported as
      // mismatched as well.
      const auto problems = LevelProblems(*level, number.value_or(-1));
      EXPECT_TRUE(problems.empty()) << Join(problems);
      ++checked;
    }
    std::set<std::string> unique(paths.begin(), paths.end());
    EXPECT_EQ(unique.size(), paths.size()) << Fenra::Editor::LanguageName(language) << " lists a level twice";
  }
  // 120 is the sum of the minimums in kMinimumLevels: 60 for one language and 10 for each of the
  // other six. Change it together with that map.
  EXPECT_GE(checked, 120);
}

TEST(MainContent, TutorialLevelHasFourCardsInEveryLanguage) {
  for (const auto& [language, minimum] : kMinimumLevels) {
    SCOPED_TRACE(Fenra::Editor::LanguageName(language));
    const auto level = TutorialLevel(language);
    ASSERT_TRUE(level.has_value());
    // at() throws when the key is absent, which googletest reports as a failure of this test.
    const auto& answers = level->at("answers");
    // Counts with the same rule as LevelProblems: a rate above zero is a card, and a missing rate
    // counts as zero.
    const auto cards = std::count_if(answers.begin(), answers.end(),
                                     [](const Json& a) { return a.value("rate", 0) > 0; });
    EXPECT_EQ(cards, kTutorialCards);
  }
}

TEST(ContentTables, TutorialStepsHaveEveryIdAndLanguage) {
  const auto table = LoadAsset("tables/tutorial_steps.json");
  ASSERT_TRUE(table.has_value());
  ASSERT_TRUE(table->contains("about") && table->at("about").is_string());
  const auto& steps = table->at("steps");
  ASSERT_TRUE(steps.is_array());

  std::vector<std::string> ids;
  for (const Json& step : steps) {
    // A step without an id adds an empty string, which then fails the comparison with the full id
    // list at the end.
    ids.push_back(step.value("id", ""));
    SCOPED_TRACE(ids.back());
    const auto problems = TranslationProblems(step);
    EXPECT_TRUE(problems.empty()) << Join(problems);
  }
  // The skip button marks the first twelve steps as shown: the first-level steps and the menu's
  // opening step, which has always shown by then.
  std::vector<std::string> skipped = {"first_play"};
  for (int i = 1; i <= 11; ++i) skipped.push_back("level_step_" + std::to_string(i));
  // Guards the range below, which would run past the end of a shorter list.
  ASSERT_GE(ids.size(), 12u);
  std::vector<std::string> firstTwelve(ids.begin(), ids.begin() + 12);
  // Both sides are sorted, so the twelve steps may stand in any order among themselves, but none
  // of them may come after the twelfth place.
  std::sort(firstTwelve.begin(), firstTwelve.end());
  std::sort(skipped.begin(), skipped.end());
  EXPECT_EQ(firstTwelve, skipped);

  // Steps the game waits on and no code hides must close with a tap, or the level never goes on.
  for (const Json& step : steps) {
    const std::string id = step.value("id", "");
    // Steps 3, 6 and 8 are the exceptions, so closing with a tap is demanded of the other
    // level_step_ entries. Ids without that prefix, first_play included, are not tested here.
    const bool waitedAndPlayerHidden =
        id.starts_with("level_step_") && id != "level_step_3" && id != "level_step_6" && id != "level_step_8";
    if (waitedAndPlayerHidden) {
      // A missing flag reads as false, so the table has to state it explicitly for these steps.
      EXPECT_TRUE(step.value("canCloseWithBlackArea", false)) << id << " cannot be closed";
    }
  }

  // The twelve skipped ids and the six below form the complete list of 18. A new tutorial step has
  // to be added here as well, or the comparison fails.
  std::vector<std::string> all = skipped;
  for (const char* id : {"earn_popularity", "leaderboard_open", "hint_remove_step_1", "hint_double_step_1",
                         "hint_fifty_fifty_step_1", "hint_extra_step_1"}) {
    all.push_back(id);
  }
  std::sort(all.begin(), all.end());
  // Sorted this late because the check of the first twelve steps relied on file order. Comparing
  // whole vectors also catches an id that appears twice.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, all);
}

// A step that names an answer of level 0 ("*") must name a card, and the steps that do, in list
// order, must lead the player through the cards from the top, so each guided pick is Perfect.
TEST(ContentTables, TutorialStepsNameTheTopCardsOfLevelZero) {
  const auto table = LoadAsset("tables/tutorial_steps.json");
  ASSERT_TRUE(table.has_value());
  // Step id and answerIndex of the steps that name an answer, kept in table order, because the
  // position in this list is the card rank expected below.
  std::vector<std::pair<std::string, int>> naming;
  for (const Json& step : table->at("steps")) {
    const std::string id = step.value("id", "");
    SCOPED_TRACE(id);
    int withStar = 0;
    for (const Json& row : step.value("translatedTexts", Json::array())) {
      if (row.value("text", "").find('*') != std::string::npos) ++withStar;
    }
    const bool hasIndex = step.contains("answerIndex");
    // The count must be zero or equal to the number of languages, so a translation that lost its
    // "*" or gained one fails.
    EXPECT_TRUE(withStar == 0 || withStar == static_cast<int>(kMinimumLevels.size()))
        << "only some languages name the answer";
    EXPECT_EQ(hasIndex, withStar > 0) << "answerIndex and \"*\" go together";
    if (hasIndex) naming.emplace_back(id, step.at("answerIndex").get<int>());
  }
  // With no naming steps the loops below would compare nothing and pass.
  ASSERT_FALSE(naming.empty());

  // A step has one answerIndex for all languages, so the cards of each language's level 0 must
  // rank in the same positions.
  for (const auto& [language, minimum] : kMinimumLevels) {
    SCOPED_TRACE(Fenra::Editor::LanguageName(language));
    const auto level = TutorialLevel(language);
    ASSERT_TRUE(level.has_value());
    const auto& answers = level->at("answers");
    std::vector<int> rates;
    for (const Json& a : answers) rates.push_back(a.value("rate", 0));
    std::vector<int> byRank;  // answer positions of the cards, highest rate first, ties in file order
    for (std::size_t i = 0; i < rates.size(); ++i) {
      if (rates[i] > 0) byRank.push_back(static_cast<int>(i));
    }
    // With rates 30, 20, 12, 8, 0, 0 the result is 0, 1, 2, 3: the decoys were left out, and the
    // first naming step must have answerIndex 0, the second 1.
    std::stable_sort(byRank.begin(), byRank.end(), [&rates](int a, int b) { return rates[static_cast<std::size_t>(a)] > rates[static_cast<std::size_t>(b)]; });
    for (std::size_t k = 0; k < naming.size(); ++k) {
      SCOPED_TRACE(naming[k].first);
      // Stops before byRank[k] is read out of range when more steps name an answer than the level
      // has cards.
      ASSERT_LT(k, byRank.size());
      EXPECT_EQ(naming[k].second, byRank[k]) << "does not name card " << k + 1;
    }
  }
}

TEST(ContentTables, ReactionsCoverEveryOutcomeInEveryLanguage) {
  using Fenra::GameMode::CompleteAnimation;
  const auto raw = LoadAsset("tables/reactions.json");
  ASSERT_TRUE(raw.has_value());
  ASSERT_TRUE(raw->contains("about") && raw->at("about").is_string());

  // The game's own reader must take every entry: it skips, with an error, what it cannot read.
  TestSupport::CaptureLog log;
  // The log capture has to exist before this call, because the reader reports skipped entries as
  // errors there and not through its return value.
  const auto table = CompleteAnimation::ParseTable(*raw);
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(log.CountErrors(), 0) << Join(log.Errors());

  // Filled before the outcome groups are walked, since each line's character is looked up in it.
  std::set<CompleteAnimation::AnswerCharacter> pictured;
  for (const auto& character : table->characters) {
    EXPECT_TRUE(pictured.insert(character.character).second)
        << CompleteAnimation::ToString(character.character) << " has two pictures";
    EXPECT_FALSE(character.sprite.empty());
  }
  // The outcomes each calling mode passes: Main grades A to E; FastFame WIN, LOOSE and
  // MULTIPLE_STREAK; ZazirAvEzi WIN and LOOSE.
  using C = CompleteAnimation::Condition;
  using Mode = Enums::GameMode::GameMode;
  const std::map<Mode, std::set<C>> expected = {{Mode::Main, {C::A, C::B, C::C, C::D, C::E}},
                                                {Mode::FastFame, {C::WIN, C::LOOSE, C::MULTIPLE_STREAK}},
                                                {Mode::ZazirAvEzi, {C::WIN, C::LOOSE}}};
  std::map<Mode, std::set<C>> found;
  for (const auto& group : table->answerGameModeGroup) {
    // Has to run before the operator[] below, which creates the entry and would make the test find
    // it every time.
    EXPECT_FALSE(found.contains(group.gameMode)) << "a mode has two groups; only the first is used";
    // Creates the mode's entry even if the group lists no outcomes, so an empty group still shows
    // up in the final comparison.
    auto& conditions = found[group.gameMode];
    for (const auto& outcome : group.answerGroups) {
      SCOPED_TRACE(std::string(Enums::GameMode::ToString(group.gameMode)) + "/" +
                   std::string(CompleteAnimation::ToString(outcome.condition)));
      EXPECT_TRUE(conditions.insert(outcome.condition).second) << "outcome listed twice";
      EXPECT_FALSE(outcome.answerDatas.empty()) << "an outcome without lines never finds one";
      for (const auto& line : outcome.answerDatas) {
        EXPECT_TRUE(pictured.contains(line.character))
            << CompleteAnimation::ToString(line.character) << " has no picture";
      }
    }
  }
  // Comparing whole maps catches a missing mode or outcome as well as one that no calling mode is
  // expected to pass.
  EXPECT_EQ(found, expected);

  // The translations are checked on the raw JSON, where TranslationProblems can see duplicate,
  // malformed and unoffered language rows.
  for (const Json& group : raw->at("answerGameModeGroup")) {
    for (const Json& outcome : group.at("answerGroups")) {
      for (const Json& line : outcome.at("answerDatas")) {
        const auto problems = TranslationProblems(line);
        EXPECT_TRUE(problems.empty()) << Join(problems);
      }
    }
  }
}

TEST(ContentTables, BoostersInButtonOrderWithTheirSettingsAndSteps) {
  const auto table = LoadAsset("tables/boosters.json");
  ASSERT_TRUE(table.has_value());
  ASSERT_TRUE(table->contains("about") && table->at("about").is_string());
  const auto tutorial = LoadAsset("tables/tutorial_steps.json");
  ASSERT_TRUE(tutorial.has_value());
  std::set<std::string> stepIds;
  // Collected so that the link from each booster to its tutorial step can be checked across the
  // two tables.
  for (const Json& step : tutorial->at("steps")) stepIds.insert(step.value("id", ""));

  struct Expected {
    ::ItemType type;
    std::string_view name;
    std::string_view appearKey;
  };
  namespace Keys = Fenra::RemoteConfigKeys;
  // The position in this list is the expected position in the table, so reordering the boosters
  // means changing both.
  const std::vector<Expected> order = {
      {::ItemType::Hint_Remove, "Hint_Remove", Keys::Delete_Booster_Appear},
      {::ItemType::Hint_Double_Point, "Hint_Double_Point", Keys::Double_Booster_Appear},
      {::ItemType::Hint_Extra_Move, "Hint_Extra_Move", Keys::ExtraMove_Booster_Appear},
      {::ItemType::Hint_Fifty_Fifty, "Hint_Fifty_Fifty", Keys::FiftyFifty_Booster_Appear},
  };
  const auto& boosters = table->at("boosters");
  // An assertion, because the loop indexes boosters by the positions of the expected list.
  ASSERT_EQ(boosters.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(std::string(order[i].name));
    const Json& b = boosters[i];
    // The table stores the enum's number, so renumbering ItemType without updating the asset fails
    // here.
    EXPECT_EQ(b.at("type").get<int>(), static_cast<int>(order[i].type));
    EXPECT_EQ(b.at("name").get<std::string>(), order[i].name);
    // Ties the table's name to the enum's own ToString, so renaming one without the other is
    // noticed.
    EXPECT_EQ(b.at("name").get<std::string>(), ::ToString(order[i].type));
    // The key must equal the remote config constant exactly, so a typo in the asset or a renamed
    // key fails here.
    EXPECT_EQ(b.at("appearKey").get<std::string>(), order[i].appearKey);
    EXPECT_TRUE(stepIds.contains(b.at("tutorialStep").get<std::string>())) << "names no tutorial step";
  }
}

}  // namespace
