// Checks the game's texts in the assets folder: every text the game translates has a row, every row
// of every text file and table holds the seven languages with the English text's "*" placeholders,
// each booster is called by one name on its button and in its tutorial line, and French punctuation
// has its non-breaking space.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "tests/game/content/content_checks.h"
#include "engine/ui/text.h"
#include "game/core/game_settings.h"
#include "game/core/label_localizer.h"
#include "game/core/localization_manager.h"
#include "game/core/mesh_text_localizer.h"
#include "game/core/text_localizer.h"
#include "game/data/enums.h"
#include "game/data/wallet.h"
#include "game/scenes/scenes.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_host.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kEnglish = 10;
constexpr int kFrench = 14;

struct Language {
  int code;
  const char* name;
};

// The game's languages, in the order of the text table.
const std::vector<Language> kLanguages = {{37, "Turkish"},    {10, "English"}, {34, "Spanish"}, {14, "French"},
                                          {28, "Portuguese"}, {21, "Italian"}, {15, "German"}};

// Texts the game passes to the localization manager itself rather than through a label: the
// rewarded-coin button of the level-end screen reads the translation of "Get" and the amount, the
// race screen fills its target, place and result texts.
const std::vector<std::string> kTextsTranslatedInCode = {
    "Get", "End", "x1", "Level", "Available at Level *", "Day ", "Daily Challenge Fail State",
    "History", "Sports", "Movies", "Science", "Geography",
    // The race screen's texts and place names.
    "Make * perfect choices to finish the race in 1st place!", "You've finished *!", "Congratulations!", "Finish!",
    "1st", "2nd", "3rd", "4th", "5th"};

Json LoadAsset(const std::string& path) {
  std::optional<Json> json = ContentChecks::LoadAsset(path);
  if (!json.has_value()) {
    ADD_FAILURE() << path << " is missing or not JSON";
    return Json();
  }
  return *json;
}

// One text row as a file holds it: where it is, its key (the authored English text) and its text
// per language number.
struct Row {
  std::string where;
  std::string key;
  std::map<int, std::string> texts;
};

// A "translatedTexts" list by language number.
std::map<int, std::string> ByLanguage(const Json& translated) {
  std::map<int, std::string> texts;
  if (!translated.is_array()) return texts;
  for (const Json& entry : translated) texts[entry.value("languageCode", -1)] = entry.value("text", "");
  return texts;
}

// The rows of the text table (texts/translations.json), in file order.
std::vector<Row> TableRows() {
  std::vector<Row> rows;
  const Json table = LoadAsset("texts/translations.json");
  if (!table.is_array()) return rows;
  for (const Json& row : table) {
    rows.push_back(
        {"texts/translations.json", row.value("defaultText", ""), ByLanguage(row.value("translatedTexts", Json()))});
  }
  return rows;
}

// Every text row of every text file and table: the text table, the translators' import file, the
// reminders (a title row and a text row each, keyed by their English), the reaction lines and the
// tutorial captions.
std::vector<Row> AllRows() {
  std::vector<Row> rows = TableRows();
  const Json import = LoadAsset("texts/localization_import.json");
  const std::vector<std::pair<int, const char*>> fields = {{37, "trText"}, {10, "engText"}, {34, "espText"},
                                                           {14, "frText"}, {28, "prtText"}, {21, "itaText"},
                                                           {15, "deText"}};
  for (const Json& record : import.is_array() ? import : Json::array()) {
    Row row{"texts/localization_import.json", record.value("defaultText", ""), {}};
    for (const auto& [code, field] : fields) {
      if (record.contains(field) && record.at(field).is_string()) row.texts[code] = record.at(field).get<std::string>();
    }
    rows.push_back(std::move(row));
  }
  const Json reminders = LoadAsset("texts/notifications.json");
  for (const Json& reminder : reminders.is_array() ? reminders : Json::array()) {
    Row title{"texts/notifications.json (title)", "", {}};
    Row text{"texts/notifications.json (text)", "", {}};
    for (const Json& language : reminder.value("languages", Json::array())) {
      title.texts[language.value("language", -1)] = language.value("title", "");
      text.texts[language.value("language", -1)] = language.value("text", "");
    }
    title.key = title.texts[kEnglish];
    text.key = text.texts[kEnglish];
    rows.push_back(std::move(title));
    rows.push_back(std::move(text));
  }
  const Json reactions = LoadAsset("tables/reactions.json");
  for (const Json& group : reactions.value("answerGameModeGroup", Json::array())) {
    for (const Json& outcome : group.value("answerGroups", Json::array())) {
      for (const Json& line : outcome.value("answerDatas", Json::array())) {
        rows.push_back(
            {"tables/reactions.json", line.value("text", ""), ByLanguage(line.value("translatedTexts", Json()))});
      }
    }
  }
  const Json tutorial = LoadAsset("tables/tutorial_steps.json");
  for (const Json& step : tutorial.value("steps", Json::array())) {
    rows.push_back(
        {"tables/tutorial_steps.json", step.value("text", ""), ByLanguage(step.value("translatedTexts", Json()))});
  }
  return rows;
}

// The text table by key: what the game looks its texts up in.
std::map<std::string, std::map<int, std::string>> TextTable() {
  std::map<std::string, std::map<int, std::string>> table;
  for (Row& row : TableRows()) table.emplace(row.key, std::move(row.texts));
  return table;
}

std::size_t Stars(std::string_view text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '*')); }

// What is wrong with a row in one language: the text is missing or empty, or it has another
// number of "*" placeholders than the English text.
std::vector<std::string> RowProblems(const Row& row, int language) {
  const auto text = row.texts.find(language);
  if (text == row.texts.end()) return {"has no text in language " + std::to_string(language)};
  if (text->second.empty()) return {"has an empty text in language " + std::to_string(language)};
  const auto english = row.texts.find(kEnglish);
  if (english == row.texts.end() || english->second.empty()) return {"has no English text"};
  if (Stars(text->second) != Stars(english->second)) {
    return {"'" + text->second + "' has " + std::to_string(Stars(text->second)) + " \"*\", the English '" +
            english->second + "' " + std::to_string(Stars(english->second))};
  }
  return {};
}

// What is wrong with the spacing of a French text: each of ! ? : ; takes a non-breaking space
// (U+00A0) before it, and « and » one inside them. A mark right after another (?!) and a colon
// between digits (10:30) need none.
std::vector<std::string> FrenchSpacingProblems(std::string_view text) {
  constexpr std::string_view kNbsp = "\xC2\xA0";
  constexpr std::string_view kOpenQuote = "\xC2\xAB";
  constexpr std::string_view kCloseQuote = "\xC2\xBB";
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto nbspBefore = [&](std::size_t at) {
    return at >= kNbsp.size() && text.substr(at - kNbsp.size(), kNbsp.size()) == kNbsp;
  };
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '!' || c == '?' || c == ':' || c == ';') {
      if (i > 0 && (text[i - 1] == '!' || text[i - 1] == '?')) continue;
      if (c == ':' && i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) && isDigit(text[i + 1])) continue;
      if (nbspBefore(i)) continue;
      const bool plain = i > 0 && text[i - 1] == ' ';
      problems.push_back(std::string(plain ? "a plain space" : "no space") + " before '" + c + "'");
    } else if (text.substr(i, kOpenQuote.size()) == kOpenQuote) {
      if (text.substr(i + kOpenQuote.size(), kNbsp.size()) != kNbsp)
        problems.push_back("no non-breaking space after «");
    } else if (text.substr(i, kCloseQuote.size()) == kCloseQuote) {
      if (!nbspBefore(i)) problems.push_back("no non-breaking space before »");
    }
  }
  return problems;
}

std::string Join(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += "\n  " + p;
  return out;
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& info) { return info.param.name; }
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// The checks themselves, on rows and strings made for them.

TEST(TextChecks, RowProblemsCatchAMissingOrEmptyTextAndLostPlaceholders) {
  const Row good{"case", "Tap \"*\".", {{kEnglish, "Tap \"*\"."}, {kFrench, "Touchez «\xC2\xA0*\xC2\xA0»."}}};
  EXPECT_TRUE(RowProblems(good, kFrench).empty()) << Join(RowProblems(good, kFrench));
  EXPECT_TRUE(RowProblems(good, kEnglish).empty());
  struct Case {
    const char* fault;
    std::map<int, std::string> texts;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"no French", {{kEnglish, "Tap \"*\"."}}, "no text in language 14"},
      {"empty French", {{kEnglish, "Tap \"*\"."}, {kFrench, ""}}, "empty text in language 14"},
      {"placeholder lost", {{kEnglish, "Tap \"*\"."}, {kFrench, "Touchez le mot."}}, "has 0 \"*\""},
      {"placeholder twice", {{kEnglish, "Tap \"*\"."}, {kFrench, "Touchez * ou *."}}, "has 2 \"*\""},
      {"no English", {{kFrench, "Touchez *."}}, "no English text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const auto problems = RowProblems({"case", "Tap \"*\".", c.texts}, kFrench);
    ASSERT_EQ(problems.size(), 1u) << Join(problems);
    EXPECT_NE(problems.front().find(c.expected), std::string::npos) << problems.front();
  }
}

TEST(TextChecks, FrenchSpacingWantsANonBreakingSpaceBeforeDoubleMarksAndInsideQuotes) {
  struct Case {
    const char* text;
    std::size_t problems;
  };
  const std::vector<Case> cases = {
      {"Merci\xC2\xA0!", 0},
      {"Quelle série\xC2\xA0! On continue\xC2\xA0?", 0},
      {"Vraiment\xC2\xA0?!", 0},
      {"Continuez\xC2\xA0: touchez «\xC2\xA0*\xC2\xA0».", 0},
      {"Oui\xC2\xA0; non", 0},
      {"Rendez-vous à 10:30.", 0},
      {"Touchez pour continuer", 0},
      {"Merci !", 1},
      {"Merci!", 1},
      {"Prêt ? Partez !", 2},
      {"Continuez : touchez", 1},
      {"Oui; non", 1},
      {"Touchez « * ».", 2},
      {"Touchez «\xC2\xA0* ».", 1},
      {"Touchez «*\xC2\xA0».", 1},
  };
  for (const Case& c : cases) {
    const auto problems = FrenchSpacingProblems(c.text);
    EXPECT_EQ(problems.size(), c.problems) << c.text << Join(problems);
  }
  EXPECT_EQ(FrenchSpacingProblems("Merci !"), std::vector<std::string>{"a plain space before '!'"});
  EXPECT_EQ(FrenchSpacingProblems("Merci!"), std::vector<std::string>{"no space before '!'"});
}

// Every text the game shows translated: the keys of the text localizers of every node of the main
// scene (inactive ones included), the hint items' names and descriptions, the reaction lines, the
// tutorial captions, the rank names and the texts code translates itself.
class TextsTheGameTranslates : public ::testing::Test {
 protected:
  TextsTheGameTranslates() {
    Engine::PrefsStore::SetCurrent(&prefs_);
    Engine::ResourceStore::SetCurrent(&ContentChecks::Assets());
    Fenra::Database::Wallet::Wallet::Unload();
    Fenra::Scenes::BuildMainScene(host_.Get());
  }
  ~TextsTheGameTranslates() override {
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::ResourceStore::SetCurrent(nullptr);
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  // The key a localizer translates: its authored text, else (not yet enabled) its label's text.
  static std::string KeyOf(const Fenra::LabelLocalizer& localizer) {
    if (!localizer.defaultText.empty()) return localizer.defaultText;
    const Engine::UI::Text* label = nullptr;
    if (const auto* plain = dynamic_cast<const Fenra::TextLocalizer*>(&localizer)) label = plain->text.Get();
    if (const auto* mesh = dynamic_cast<const Fenra::MeshTextLocalizer*>(&localizer)) label = mesh->textMesh.Get();
    if (label == nullptr) label = localizer.GetNode()->GetComponent<Engine::UI::Text>();
    return label != nullptr ? label->GetText() : std::string();
  }

  // Each key with where it comes from.
  std::map<std::string, std::string> Keys() {
    std::map<std::string, std::string> keys;
    const auto localizers = host_->SceneRoot().GetComponentsInChildren<Fenra::LabelLocalizer>(/*includeInactive=*/true);
    // The scene has about thirty translated labels; far fewer means the walk missed part of it.
    EXPECT_GE(localizers.size(), 25u);
    for (const Fenra::LabelLocalizer* localizer : localizers) {
      keys.emplace(KeyOf(*localizer), "the label at " + localizer->GetNode()->Path());
    }
    const Json boosters = LoadAsset("tables/boosters.json");
    for (const Json& booster : boosters.value("boosters", Json::array())) {
      const auto type = static_cast<ItemType>(booster.value("type", -1));
      keys.emplace(Fenra::GameSettings::GetItemName(type), "the name of " + booster.value("name", ""));
      keys.emplace(Fenra::GameSettings::GetItemInfo(type), "the description of " + booster.value("name", ""));
    }
    for (const Row& row : AllRows()) {
      if (row.where.starts_with("tables/")) keys.emplace(row.key, row.where);
    }
    for (const Json& rank : LoadAsset("tables/ranks.json"))
      keys.emplace(rank.value("rankName", ""), "tables/ranks.json");
    for (const std::string& text : kTextsTranslatedInCode) keys.emplace(text, "the code");
    return keys;
  }

  Engine::PrefsStore prefs_;
  TestSupport::FakePlatform platform_;
  TestSupport::TestHost host_;
};

TEST_F(TextsTheGameTranslates, EveryOneHasARowInTheTextTable) {
  const Fenra::LocalizationManager* manager = Fenra::LocalizationManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_FALSE(manager->localizedTexts.empty());
  std::set<std::string> table;
  for (const Fenra::LocalizedText& row : manager->localizedTexts) table.insert(row.defaultText);

  const std::map<std::string, std::string> keys = Keys();
  for (const auto& [key, where] : keys) {
    EXPECT_FALSE(key.empty()) << where << " translates an empty text";
    EXPECT_TRUE(table.contains(key)) << "'" << key << "' (" << where << ") has no row";
  }
}

// Every row of every text file and table, one language at a time.
class TextsInEveryLanguage : public ::testing::TestWithParam<Language> {};

TEST_P(TextsInEveryLanguage, EveryRowHasTheTextWithTheEnglishPlaceholders) {
  const std::vector<Row> rows = AllRows();
  ASSERT_GE(rows.size(), 200u);
  const auto table = TextTable();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where + ": " + row.key);
    EXPECT_FALSE(row.key.empty());
    const auto problems = RowProblems(row, GetParam().code);
    EXPECT_TRUE(problems.empty()) << Join(problems);
    // A copy of a row in another file says the same as the text table, which the game reads.
    const auto tableRow = table.find(row.key);
    ASSERT_NE(tableRow, table.end()) << "no row of the text table";
    const auto copy = row.texts.find(GetParam().code);
    const auto shown = tableRow->second.find(GetParam().code);
    if (copy != row.texts.end() && shown != tableRow->second.end()) {
      EXPECT_EQ(copy->second, shown->second);
    }
  }
}

TEST_P(TextsInEveryLanguage, EachBoosterIsCalledByItsNameInItsTutorialLine) {
  const auto table = TextTable();
  std::map<std::string, std::string> captions;  // tutorial step id -> English caption
  for (const Json& step : LoadAsset("tables/tutorial_steps.json").value("steps", Json::array())) {
    captions[step.value("id", "")] = step.value("text", "");
  }
  const Json boosters = LoadAsset("tables/boosters.json").value("boosters", Json::array());
  ASSERT_EQ(boosters.size(), 4u);
  const int language = GetParam().code;
  const auto translated = [&](const std::string& key) -> std::string {
    const auto row = table.find(key);
    if (row == table.end()) return {};
    const auto text = row->second.find(language);
    return text != row->second.end() ? text->second : std::string();
  };
  for (const Json& booster : boosters) {
    SCOPED_TRACE(booster.value("name", ""));
    const std::string name =
        translated(Fenra::GameSettings::GetItemName(static_cast<ItemType>(booster.value("type", -1))));
    ASSERT_FALSE(name.empty()) << "the name has no text";
    const auto caption = captions.find(booster.value("tutorialStep", ""));
    ASSERT_NE(caption, captions.end()) << "no tutorial step";
    const std::string line = translated(caption->second);
    ASSERT_FALSE(line.empty()) << "the tutorial line has no text";
    EXPECT_NE(line.find(name), std::string::npos) << "'" << line << "' does not say '" << name << "'";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextsInEveryLanguage, ::testing::ValuesIn(kLanguages), LanguageName);

TEST(FrenchTexts, EveryOneSpacesItsPunctuationWithNonBreakingSpaces) {
  int checked = 0;
  for (const Row& row : AllRows()) {
    const auto text = row.texts.find(kFrench);
    if (text == row.texts.end()) continue;
    const auto problems = FrenchSpacingProblems(text->second);
    EXPECT_TRUE(problems.empty()) << row.where << ": '" << text->second << "'" << Join(problems);
    ++checked;
  }
  EXPECT_GE(checked, 200);
}

}  // namespace
