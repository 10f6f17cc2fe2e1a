/*
 * Tests how LocalizationManager looks up texts and rebuilds its table. The fixture installs
 * preferences and the game's assets, then adds the manager, which fills localizedTexts from the
 * table asset; some tests use that table, while others replace it with a few rows to isolate one
 * rule. A lookup finds the row by its authored text, then the translation by language code, which
 * comes from the saved preference unless one is passed. A second fixture writes import files into
 * a temporary asset root to test ReadLocalizationData.
 */
#include "game/core/localization_manager.h"

#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "engine/ui/text.h"
#include "game/core/game_settings.h"
#include "game/core/prefs_helper.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Fenra::LocalizationManager;
using Fenra::PrefsHelper;

constexpr int kTurkish = 37;
constexpr int kEnglish = 10;
constexpr int kSpanish = 34;
constexpr int kFrench = 14;
constexpr int kPortuguese = 28;
constexpr int kItalian = 21;
constexpr int kGerman = 15;
// The order of languages in each row. Tests compare rows to it by index, so a language added to
// the table has to be added here at the same place.
const std::vector<int> kTableOrder{kTurkish, kEnglish, kSpanish, kFrench, kPortuguese, kItalian, kGerman};

// A scene with the game's own assets, in-memory preferences and a manager that read its table.
class LocalizationManagerTest : public ::testing::Test {
 protected:
  // Order matters: the saved language needs the preferences store, and the manager needs the asset
  // store to be current when it reads its table.
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    Engine::ResourceStore::SetCurrent(&assets_);
    PrefsHelper::SetSelectedLanguage(kEnglish);
    manager_ = host_->CreateNode("Localization")->AddComponent<LocalizationManager>();
  }
  // Runs before the members are destroyed, so neither global pointer is left on a dead store.
  void TearDown() override {
    Engine::ResourceStore::SetCurrent(nullptr);
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  TestSupport::TestHost host_;
  Engine::PrefsStore prefs_;
  Engine::ResourceStore assets_{Engine::ResourceStore::DefaultRoot()};
  LocalizationManager* manager_ = nullptr;
};

TEST_F(LocalizationManagerTest, BecomesTheInstanceAndReadsTheTableAsset) {
  EXPECT_EQ(LocalizationManager::Instance(), manager_);
  EXPECT_FALSE(manager_->localizedTexts.empty());
  EXPECT_EQ(manager_->SupportedLanguages(), kTableOrder);
}

TEST_F(LocalizationManagerTest, SupportedLanguagesFollowTheFirstRowOfTheTable) {
  // Row A alone decides: German, then English. Turkish appears just in row B and is left out.
  manager_->localizedTexts = {{"A", {{kGerman, "A-de"}, {kEnglish, "A"}}}, {"B", {{kTurkish, "B-tr"}}}};
  EXPECT_EQ(manager_->SupportedLanguages(), (std::vector<int>{kGerman, kEnglish}));
  manager_->localizedTexts.clear();
  EXPECT_TRUE(manager_->SupportedLanguages().empty());
}

TEST_F(LocalizationManagerTest, TranslatesIntoTheSelectedLanguage) {
  struct Case {
    int language;
    const char* expected;
  };
  for (const Case& c : {Case{kTurkish, "TAMAMLANDI"}, Case{kEnglish, "COMPLETE"}, Case{kSpanish, "COMPLETADO"},
                        Case{kFrench, "TERMINÉ"}, Case{kPortuguese, "CONCLUÍDO"}, Case{kItalian, "COMPLETATO"},
                        Case{kGerman, "ABGESCHLOSSEN"}}) {
    PrefsHelper::SetSelectedLanguage(c.language);
    EXPECT_EQ(manager_->GetTranslatedText("COMPLETE"), c.expected) << c.language;
    EXPECT_EQ(manager_->GetTranslatedText("COMPLETE", c.language), c.expected) << c.language;
  }
}

TEST_F(LocalizationManagerTest, TextWithoutARowComesBackUnchanged) {
  // With Turkish selected, a result equal to the key cannot come from an English translation.
  PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(manager_->GetTranslatedText("Not an authored text"), "Not an authored text");
  EXPECT_EQ(manager_->GetTranslatedText("complete"), "complete");  // ordinal: case matters
  EXPECT_EQ(manager_->GetTranslatedText("", kGerman), "");
}

TEST_F(LocalizationManagerTest, FirstMatchingRowAndTranslationWin) {
  // Rows are tried in order, then the translations within the row, so neither "second" nor the
  // duplicate row's "third" is reached.
  manager_->localizedTexts = {{"Hi", {{kEnglish, "first"}, {kEnglish, "second"}}}, {"Hi", {{kEnglish, "third"}}}};
  EXPECT_EQ(manager_->GetTranslatedText("Hi"), "first");
}

TEST_F(LocalizationManagerTest, RowWithoutTheLanguageGivesTheAuthoredText) {
  TestSupport::CaptureLog log;
  manager_->localizedTexts = {{"Hi", {{kEnglish, "Hello"}}}};
  // The row exists but has no German: the result is the key "Hi", not the English "Hello".
  EXPECT_EQ(manager_->GetTranslatedText("Hi", kGerman), "Hi");
  EXPECT_TRUE(log.Contains("no translation", Engine::LogLevel::Warning));
}

// Every row of the shipped table carries the seven languages in table order, none empty. The
// English text is the authored key, except for the hint descriptions the code names: their keys
// are kept, and their English says more plainly what each booster does.
TEST_F(LocalizationManagerTest, ShippedTableHasEveryLanguageForEveryRow) {
  // Taken from GameSettings so that the keys follow the code. The description of Hint_Remove is
  // not in the set, so its English has to equal its key.
  const std::set<std::string> reworded = {Fenra::GameSettings::GetItemInfo(ItemType::Hint_Double_Point),
                                          Fenra::GameSettings::GetItemInfo(ItemType::Hint_Extra_Move),
                                          Fenra::GameSettings::GetItemInfo(ItemType::Hint_Fifty_Fifty)};
  for (const auto& row : manager_->localizedTexts) {
    // A short row would make the indexing below run past its end, so a wrong size stops the test.
    ASSERT_EQ(row.translatedTexts.size(), kTableOrder.size()) << row.defaultText;
    for (std::size_t i = 0; i < kTableOrder.size(); ++i) {
      EXPECT_EQ(row.translatedTexts[i].languageCode, kTableOrder[i]) << row.defaultText;
      EXPECT_FALSE(row.translatedTexts[i].text.empty()) << row.defaultText << " " << kTableOrder[i];
    }
    if (reworded.count(row.defaultText) == 0) {
      EXPECT_EQ(manager_->GetTranslatedText(row.defaultText, kEnglish), row.defaultText);
    } else {
      EXPECT_NE(manager_->GetTranslatedText(row.defaultText, kEnglish), row.defaultText) << "reworded in English";
    }
  }
}

TEST_F(LocalizationManagerTest, ShippedTableTranslatesTheHintTexts) {
  for (const ItemType type : {ItemType::Hint_Remove, ItemType::Hint_Double_Point, ItemType::Hint_Extra_Move,
                              ItemType::Hint_Fifty_Fifty}) {
    // Each text has to differ from its key in both languages, because an unchanged result is also
    // what a missing row gives.
    for (const std::string& text : {Fenra::GameSettings::GetItemName(type), Fenra::GameSettings::GetItemInfo(type)}) {
      EXPECT_NE(manager_->GetTranslatedText(text, kTurkish), text) << text;
      EXPECT_NE(manager_->GetTranslatedText(text, kGerman), text) << text;
    }
  }
  EXPECT_EQ(manager_->GetTranslatedText("Available at Level *", kGerman), "Verfügbar ab Level *");
  // This key is the fallback GameSettings returns for an item without a name, so it needs a row as
  // well.
  EXPECT_EQ(manager_->GetTranslatedText("Item Name Not Set", kSpanish), "Nombre del objeto no definido");
  EXPECT_EQ(manager_->GetTranslatedText("Join", kTurkish), "Katıl");
}

// The language names read the same in every language, except the row "English": the language
// popup labels each button with that row in the button's own language, so it holds every
// language's own name.
TEST_F(LocalizationManagerTest, LanguageNamesReadTheSameInEveryLanguageAndTheEnglishRowNamesEachLanguage) {
  for (const char* name : {"Türkçe", "Español", "Français", "Português", "Italiano", "Deutsch"}) {
    for (const int language : kTableOrder) EXPECT_EQ(manager_->GetTranslatedText(name, language), name);
  }
  const std::pair<int, const char*> ownNames[] = {{37, "Türkçe"},    {10, "English"},  {34, "Español"},
                                                  {14, "Français"},  {28, "Português"}, {21, "Italiano"},
                                                  {15, "Deutsch"}};
  for (const auto& [language, name] : ownNames) EXPECT_EQ(manager_->GetTranslatedText("English", language), name);
}

TEST_F(LocalizationManagerTest, ReadLocalizationDataRebuildsTheShippedTableFromTheImportFile) {
  // A copy, not a reference, because the next line overwrites the table. The stale row shows that
  // the import replaces the table instead of adding to it.
  const auto shipped = manager_->localizedTexts;
  manager_->localizedTexts = {{"stale", {}}};
  ASSERT_TRUE(manager_->ReadLocalizationData());
  ASSERT_EQ(manager_->localizedTexts.size(), shipped.size());
  for (std::size_t i = 0; i < shipped.size(); ++i) {
    EXPECT_EQ(manager_->localizedTexts[i].defaultText, shipped[i].defaultText);
    const auto& rebuilt = manager_->localizedTexts[i].translatedTexts;
    const auto& expected = shipped[i].translatedTexts;
    ASSERT_EQ(rebuilt.size(), expected.size());
    for (std::size_t t = 0; t < expected.size(); ++t) {
      EXPECT_EQ(rebuilt[t].languageCode, expected[t].languageCode);
      EXPECT_EQ(rebuilt[t].text, expected[t].text);
    }
  }
}

// Adds a temporary asset root to the base fixture. The base SetUp has already read the shipped
// table, so a test switches with UseTempAssets and then has ReadLocalizationData read what
// WriteImport wrote; the base TearDown takes the temporary store out again.
class LocalizationImportTest : public LocalizationManagerTest {
 protected:
  void WriteImport(const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the text is in the file before
    // anything reads it.
    std::ofstream(root_ / "import.json") << text;
    manager_->localizationDataJson = "import.json";
  }
  void UseTempAssets() { Engine::ResourceStore::SetCurrent(&tempAssets_); }

  // Declared before tempAssets_, which is built from its path.
  TestSupport::TempDirectory root_{"localization"};
  Engine::ResourceStore tempAssets_{root_.Path()};
};

TEST_F(LocalizationImportTest, ImportPutsEachFieldUnderItsLanguageInTableOrder) {
  UseTempAssets();
  // The fields come in another order than the table, English before Turkish, so a match shows that
  // they are placed by name. The null trText of Key2 becomes an empty text, which a lookup returns
  // as it is instead of falling back to the key.
  WriteImport(R"([
    {"defaultText": "Key1", "engText": "en1", "trText": "tr1", "espText": "es1", "frText": "fr1",
     "prtText": "pt1", "itaText": "it1", "deText": "de1"},
    {"defaultText": "Key2", "engText": "en2", "trText": null, "espText": "es2", "frText": "fr2",
     "prtText": "pt2", "itaText": "it2", "deText": "de2"}
  ])");
  ASSERT_TRUE(manager_->ReadLocalizationData());
  ASSERT_EQ(manager_->localizedTexts.size(), 2u);
  EXPECT_EQ(manager_->localizedTexts[0].defaultText, "Key1");
  EXPECT_EQ(manager_->localizedTexts[1].defaultText, "Key2");
  EXPECT_EQ(manager_->SupportedLanguages(), kTableOrder);
  const std::vector<std::string> expected{"tr1", "en1", "es1", "fr1", "pt1", "it1", "de1"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(manager_->localizedTexts[0].translatedTexts[i].text, expected[i]);
  }
  EXPECT_EQ(manager_->GetTranslatedText("Key1", kItalian), "it1");
  EXPECT_EQ(manager_->GetTranslatedText("Key2", kTurkish), "");
}

TEST_F(LocalizationImportTest, BadImportFileLeavesTheTableAsItWas) {
  UseTempAssets();
  TestSupport::CaptureLog log;
  manager_->localizedTexts = {{"Keep", {{kEnglish, "Keep"}}}};
  // An object where an array is expected, text that is not JSON, and a key of the wrong type. Each
  // gives one error, and the missing file below adds the fourth.
  for (const char* text : {"{\"defaultText\":\"x\"}", "not json", "[{\"defaultText\": 5}]"}) {
    WriteImport(text);
    EXPECT_FALSE(manager_->ReadLocalizationData()) << text;
    ASSERT_EQ(manager_->localizedTexts.size(), 1u);
    EXPECT_EQ(manager_->localizedTexts[0].defaultText, "Keep");
  }
  manager_->localizationDataJson = "missing.json";
  EXPECT_FALSE(manager_->ReadLocalizationData());
  EXPECT_EQ(log.CountErrors(), 4);
}

TEST_F(LocalizationManagerTest, FindTextsLogsEachDistinctLabelTextOncePerLine) {
  Engine::Node* root = host_->CreateNode("Canvas");
  root->AddComponent<Engine::UI::Text>("Play");
  // Shop sits below an inactive node and is still listed.
  Engine::Node* hidden = root->AddChild("Hidden");
  hidden->AddChild("Deep")->AddComponent<Engine::UI::Text>("Shop");
  hidden->SetActive(false);
  // The second Play is dropped, and the rest keep the order of the scene: Play, Shop, Join.
  root->AddChild("Again")->AddComponent<Engine::UI::Text>("Play");
  host_->CreateNode("Other")->AddComponent<Engine::UI::Text>("Join");
  TestSupport::CaptureLog log;
  manager_->FindTexts();
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, "Play\nShop\nJoin");
}

}  // namespace
