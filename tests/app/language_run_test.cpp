// The language popup on the real game: picking Turkish turns the main menu's texts and the next
// level's content Turkish, and the pick is saved.
#include "app/application.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/text_localizer.h"
#include "game/menus/language/language_popup.h"
#include "game/modes/main/play_canvas.h"
#include "tests/app/app_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The same number selects the translation in GetTranslatedText and is expected in the saved
// preference, so both must keep one numbering.
constexpr int kTurkish = 37;
constexpr const char* kMainModeButton = "MainMenu/MenuCanvas/HomePage/MainModeButton";

// Without the environment variable the path depends on the working directory, so the test must
// then start from the directory that holds assets.
std::filesystem::path AssetsDir() {
  const char* assets = std::getenv("TALLYQUEST_ASSETS_DIR");
  return assets != nullptr ? std::filesystem::path(assets) : std::filesystem::current_path() / "assets";
}

// The questions of the Turkish and the English Main content.
std::set<std::string> MainQuestions(const char* language) {
  std::set<std::string> questions;
  for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() / "levels/main" / language)) {
    // An unreadable file becomes an empty string, and parsing with exceptions off turns bad JSON
    // into a discarded value. The is_object check below then skips the file instead of ending the
    // test.
    const nlohmann::json level = nlohmann::json::parse(Engine::ReadFile(entry.path()).value_or(""), nullptr, false);
    if (level.is_object()) questions.insert(level.value("question", ""));
  }
  return questions;
}

// The texts of the active labels under the node.
std::vector<std::string> ActiveTexts(const Engine::Node* node) {
  std::vector<std::string> texts;
  for (const Engine::UI::Text* label : node->GetComponentsInChildren<Engine::UI::Text>()) {
    if (label->GetNode()->ActiveInHierarchy()) texts.push_back(label->GetText());
  }
  return texts;
}

class LanguageRunTest : public AppTests::MenuRunTest {
 protected:
  LanguageRunTest() : MenuRunTest("language-run") {}
};

TEST_F(LanguageRunTest, TurkishFromThePopupTurnsTheMenuAndTheNextLevelTurkishAndIsSaved) {
  Engine::Node* menu = app_->GetHost().Find("MainMenu");
  ASSERT_NE(menu, nullptr);
  const std::vector<std::string> before = ActiveTexts(app_->GetHost().Find(kMainModeButton));
  // rfind with position 0 is a prefix test: "Level 3" matches, "Next Level 3" does not. This
  // baseline shows the caption starts out English, so the later "Seviye " check proves a change.
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const std::string& t) { return t.rfind("Level ", 0) == 0; }));

  Fenra::LanguagePopup* popup = Fenra::LanguagePopup::Instance();
  ASSERT_NE(popup, nullptr);
  popup->Show();
  Run("run 1000\ntap LanguagePopup/Popup/Panel/Languages/TrButton\nrun 1000\nexpect-state Main\n");
  EXPECT_FALSE(popup->IsShowing());

  // Every translated label of the menu that shows reads its Turkish text, at once.
  const Fenra::LocalizationManager* texts = Fenra::LocalizationManager::Instance();
  ASSERT_NE(texts, nullptr);
  // The loop's comparisons pass trivially if no label is active or no text has a translation of
  // its own; these two counts rule that out.
  int shown = 0;
  int changed = 0;
  for (const Fenra::TextLocalizer* localizer : menu->GetComponentsInChildren<Fenra::TextLocalizer>()) {
    if (!localizer->GetNode()->ActiveInHierarchy()) continue;
    const Engine::UI::Text* label = localizer->GetNode()->GetComponent<Engine::UI::Text>();
    ASSERT_NE(label, nullptr);
    // The expected text is looked up with Turkish named explicitly, so it does not depend on which
    // language the popup left selected.
    const std::string turkish = texts->GetTranslatedText(localizer->defaultText, kTurkish);
    EXPECT_EQ(label->GetText(), turkish) << localizer->GetNode()->Path();
    ++shown;
    if (turkish != localizer->defaultText) ++changed;
  }
  EXPECT_GE(shown, 4) << "the tab bar alone has four";
  EXPECT_GE(changed, 4) << "the menu shows texts that Turkish changes";
  // The Main button's caption is written by its code from "Level".
  const std::vector<std::string> after = ActiveTexts(app_->GetHost().Find(kMainModeButton));
  EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const std::string& t) { return t.rfind("Seviye ", 0) == 0; }));

  Run(std::string("tap ") + kMainModeButton + "\nrun 4000\nexpect-state GameMode\n");
  const Engine::Node* screen = app_->GetHost().Find("GameModes/MainGameMode/PlayCanvas/Screen");
  ASSERT_NE(screen, nullptr);
  const auto* play = screen->GetComponent<Fenra::GameMode::Main::PlayCanvas>();
  ASSERT_NE(play, nullptr);
  ASSERT_NE(play->questionText.Get(), nullptr);
  const std::string question = play->questionText.Get()->GetText();
  // The question is checked for membership in the whole Turkish set, so the test need not know
  // which level opens. The English check below catches a fallback to English content, and requires
  // that the question shown is not worded the same in both languages.
  EXPECT_TRUE(MainQuestions("tr").count(question) == 1) << question;
  EXPECT_TRUE(MainQuestions("en").count(question) == 0) << question;

  // The game is shut down and destroyed before its preferences file is opened again, so the value
  // checked below comes from disk and not from the running game's memory.
  app_->Shutdown();
  app_.reset();
  std::unique_ptr<Engine::PrefsStore> saved = Engine::PrefsStore::Open(dir_.Path() / "prefs.sqlite");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetInt(Fenra::PrefKeys::SelectedLanguage), kTurkish);
}

}  // namespace
