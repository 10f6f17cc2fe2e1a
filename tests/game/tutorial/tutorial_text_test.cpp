/*
 * Checks how a tutorial caption gets its words: the label's own text is the translation key, and
 * each star in the translation gives way to the level's answer at answerIndex. The fixture writes
 * its levels and translations to a temporary directory, makes its own stores current and then adds
 * the managers to a host. Tests put a TutorialText on a label under an inactive caption node and
 * toggle that node, because the text is written on activation, or on a language change while the
 * caption shows.
 */
#include "game/tutorial/tutorial_text.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/resource_manager.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Both numbers appear again in the assets written below, as "language" and "languageCode", and
// have to change together with them.
constexpr int kEnglish = 10;
constexpr int kTurkish = 37;

// The parent directories are created first because an ofstream does not create them. The stream is
// a temporary, so the file is flushed and closed when the statement ends, before anything reads
// it.
void WriteAsset(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Assets of their own: the first Main level in English and Turkish, whose answers in content order
// (Cat, Dog, Lion, Fish) differ from their rate order (Dog, Cat, Fish), and translations of the
// captions used below.
class TutorialTextTest : public ::testing::Test {
 protected:
  TutorialTextTest() {
    WriteAsset(assets_ / "levels/groups.json", R"([
      {"gameMode": 0, "language": 10, "groupID": "", "levelMode": "Main", "levelResourcePaths": ["levels/main/en/level_000.json"]},
      {"gameMode": 0, "language": 37, "groupID": "", "levelMode": "Main", "levelResourcePaths": ["levels/main/tr/level_000.json"]}])");
    // The two orders disagree from the start: index 0 is Cat by content and Dog by rate, index 2
    // is Lion against Fish, and index 3 exists by content only.
    WriteAsset(assets_ / "levels/main/en/level_000.json", R"({"index": 0, "question": "Name a pet", "answers": [
      {"text": "Cat", "rate": 30}, {"text": "Dog", "rate": 41}, {"text": "Lion", "rate": 0}, {"text": "Fish", "rate": 9}]})");
    WriteAsset(assets_ / "levels/main/tr/level_000.json", R"({"index": 0, "question": "Bir evcil hayvan", "answers": [
      {"text": "Kedi", "rate": 30}, {"text": "Köpek", "rate": 41}, {"text": "Aslan", "rate": 0}, {"text": "Balık", "rate": 9}]})");
    WriteAsset(assets_ / "texts/translations.json", R"([
      {"defaultText": "Tap \"*\".", "translatedTexts": [{"languageCode": 10, "text": "Tap \"*\"."}, {"languageCode": 37, "text": "\"*\" dokun."}]},
      {"defaultText": "* or *?", "translatedTexts": [{"languageCode": 10, "text": "* or *?"}, {"languageCode": 37, "text": "* mi * mi?"}]},
      {"defaultText": "Well done!", "translatedTexts": [{"languageCode": 10, "text": "Well done!"}, {"languageCode": 37, "text": "Aferin!"}]}])");
    // SetCurrent hands back the store it replaces, which the destructor puts back.
    previousPrefs_ = Engine::PrefsStore::SetCurrent(&prefs_);
    previousResources_ = Engine::ResourceStore::SetCurrent(&resources_);
    Fenra::PrefsHelper::SetSelectedLanguage(kEnglish);
    host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    host_->CreateNode("LocalizationManager")->AddComponent<Fenra::LocalizationManager>();
    caption_ = host_->CreateNode("Caption");
    // The caption is inactive before any label is added, so a new TutorialText does not run until
    // AddLabel has set its answerIndex.
    caption_->SetActive(false);
  }
  ~TutorialTextTest() override {
    Engine::ResourceStore::SetCurrent(previousResources_);
    Engine::PrefsStore::SetCurrent(previousPrefs_);
  }

  // A label under the inactive caption, holding the key, with its TutorialText.
  Engine::UI::Text* AddLabel(const std::string& key, int answerIndex) {
    Engine::Node* node = caption_->AddChild("Text");
    auto* label = node->AddComponent<Engine::UI::Text>(key);
    node->AddComponent<Fenra::TutorialText>()->answerIndex = answerIndex;
    return label;
  }

  // The label's text once the caption shows in the language; the caption is hidden again after.
  std::string ShownIn(const Engine::UI::Text* label, int language) {
    // The language is switched while the caption is hidden, so the text read below comes from the
    // activation and not from a reaction to the switch.
    Fenra::PrefsHelper::SetSelectedLanguage(language);
    caption_->SetActive(true);
    const std::string shown = label->GetText();
    caption_->SetActive(false);
    return shown;
  }

  TestSupport::CaptureLog log_;
  // Declared before resources_, whose initializer takes this path, and for the same reason
  // destroyed after it.
  TestSupport::TempDirectory assets_{"tutorial-text"};
  Engine::PrefsStore prefs_;
  Engine::PrefsStore* previousPrefs_ = nullptr;
  Engine::ResourceStore resources_{assets_.Path()};
  Engine::ResourceStore* previousResources_ = nullptr;
  TestSupport::TestHost host_;
  Engine::Node* caption_ = nullptr;
};

// One row of the table below. The name becomes the test's suffix, so it has to be unique and made
// of letters and digits.
struct CaptionCase {
  const char* name;
  const char* key;
  int answerIndex;
  const char* english;
  const char* turkish;
};

class TutorialTextCaptionTest : public TutorialTextTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(TutorialTextCaptionTest, EachActivationTranslatesTheKeyAndNamesTheAnswerInContentOrder) {
  const CaptionCase& c = GetParam();
  const Engine::UI::Text* label = AddLabel(c.key, c.answerIndex);
  EXPECT_EQ(label->GetText(), c.key) << "nothing is written before the label shows";
  EXPECT_EQ(ShownIn(label, kEnglish), c.english);
  // The language changes between two activations: the key, not the text written, is translated.
  EXPECT_EQ(ShownIn(label, kTurkish), c.turkish);
  // A third activation shows that the key outlives two writes. Had the Turkish text become the
  // key, "Kedi" dokun. would be looked up, and no defaultText matches it.
  EXPECT_EQ(ShownIn(label, kEnglish), c.english);
  EXPECT_EQ(log_.CountErrors(), 0);
}

// In EveryStar, index 3 is Fish and both stars take it, giving "Fish or Fish?". NoStar has a valid
// index too, but its translation has nothing to replace.
INSTANTIATE_TEST_SUITE_P(
    Captions, TutorialTextCaptionTest,
    ::testing::Values(CaptionCase{"FirstAnswer", "Tap \"*\".", 0, "Tap \"Cat\".", "\"Kedi\" dokun."},
                      // Content order: answer 1 is Dog (Cat in rate order), answer 2 the decoy Lion.
                      CaptionCase{"ContentOrderNotRateOrder", "Tap \"*\".", 1, "Tap \"Dog\".", "\"Köpek\" dokun."},
                      CaptionCase{"ADecoyCountsToo", "Tap \"*\".", 2, "Tap \"Lion\".", "\"Aslan\" dokun."},
                      CaptionCase{"EveryStar", "* or *?", 3, "Fish or Fish?", "Balık mi Balık mi?"},
                      CaptionCase{"NoStar", "Well done!", 1, "Well done!", "Aferin!"}),
    [](const ::testing::TestParamInfo<CaptionCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(TutorialTextTest, ATextSetOnTheLabelSinceTheLastActivationIsTheNewKey) {
  Engine::UI::Text* label = AddLabel("Tap \"*\".", 0);
  ASSERT_EQ(ShownIn(label, kEnglish), "Tap \"Cat\".");
  // Set while the caption is hidden and already holds Tap "Cat". as written text. If the old key
  // were still in use, the Turkish result would be "Kedi" dokun. instead.
  label->SetText("Well done!");
  EXPECT_EQ(ShownIn(label, kTurkish), "Aferin!");
}

TEST_F(TutorialTextTest, AShownCaptionFollowsALanguageChangeAndAHiddenOneWaitsForItsActivation) {
  const Engine::UI::Text* label = AddLabel("Tap \"*\".", 1);
  caption_->SetActive(true);
  ASSERT_EQ(label->GetText(), "Tap \"Dog\".");
  // The caption stays active between these checks, so the new text can only come from the language
  // change itself.
  Fenra::PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(label->GetText(), "\"Köpek\" dokun.");
  Fenra::PrefsHelper::SetSelectedLanguage(kEnglish);
  EXPECT_EQ(label->GetText(), "Tap \"Dog\".");
  caption_->SetActive(false);
  Fenra::PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(label->GetText(), "Tap \"Dog\".") << "a hidden caption is not written";
  caption_->SetActive(true);
  EXPECT_EQ(label->GetText(), "\"Köpek\" dokun.");
}

TEST_F(TutorialTextTest, AnAnswerTheLevelDoesNotHaveLeavesTheStarsWithAWarning) {
  // The level has four answers, indices 0 to 3, so 4 is the first one past the end. The key is
  // still translated; only the stars stay.
  const Engine::UI::Text* label = AddLabel("* or *?", 4);
  EXPECT_EQ(ShownIn(label, kTurkish), "* mi * mi?");
  EXPECT_TRUE(log_.Contains("has no answer 4", Engine::LogLevel::Warning));
}

}  // namespace
