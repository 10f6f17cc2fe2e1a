/*
 * Runs one set of tests over both TextLocalizer and MeshTextLocalizer. SetUp selects English and
 * fills a LocalizationManager's table; a label's authored text serves as the key into it, and the
 * localiser writes the selected language's translation back to the label. The tests change the
 * language through PrefsHelper and expect active labels to follow without a frame being run.
 */
#include "game/core/text_localizer.h"

#include "engine/prefs_store.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/mesh_text_localizer.h"
#include "game/core/prefs_helper.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fenra::LocalizationManager;
using Fenra::PrefsHelper;

constexpr int kTurkish = 37;
constexpr int kEnglish = 10;

// Both localisers drive a Text label the same way; they differ only in the field's name.
template <class Localizer>
Engine::UI::Text* DrivenLabel(Localizer& localizer) {
  // The branch not taken is discarded for each type, so a localiser needs only its own field; with
  // an ordinary if, neither type would compile.
  if constexpr (std::is_same_v<Localizer, Fenra::TextLocalizer>) {
    return localizer.text.Get();
  } else {
    return localizer.textMesh.Get();
  }
}

template <class Localizer>
class TextLocalizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    PrefsHelper::SetSelectedLanguage(kEnglish);
    manager_ = host_->CreateNode("Localization")->AddComponent<LocalizationManager>();
    // "Hi" has an empty Turkish text and the last entry has an empty key, for the two edge cases
    // tested below.
    manager_->localizedTexts = {
        {"Play", {{kTurkish, "Oyna"}, {kEnglish, "Play"}}},
        {"Shop", {{kTurkish, "Mağaza"}, {kEnglish, "Shop"}}},
        {"Hi", {{kTurkish, ""}, {kEnglish, "Hi there"}}},
        {"", {{kTurkish, "Boş"}, {kEnglish, "Empty"}}},
    };
  }
  void TearDown() override { Engine::PrefsStore::SetCurrent(nullptr); }

  // A node with a label showing text and a localiser on it.
  std::pair<Engine::UI::Text*, Localizer*> Label(const std::string& text, Engine::Node* parent = nullptr) {
    Engine::Node* node = parent != nullptr ? parent->AddChild(text) : host_->CreateNode(text);
    auto* label = node->template AddComponent<Engine::UI::Text>(text);
    // Added after the label, whose text it takes as the key; where the table has a match, the
    // label is already translated when Label returns.
    auto* localizer = node->template AddComponent<Localizer>();
    return {label, localizer};
  }

  TestSupport::TestHost host_;
  Engine::PrefsStore prefs_;
  LocalizationManager* manager_ = nullptr;
};

using Localizers = ::testing::Types<Fenra::TextLocalizer, Fenra::MeshTextLocalizer>;
TYPED_TEST_SUITE(TextLocalizerTest, Localizers);

TYPED_TEST(TextLocalizerTest, TakesTheLabelOfItsNodeAndItsTextAsTheKey) {
  // Chosen before the label is made, so the first text shown is already Turkish. The fixture is a
  // dependent base in typed tests, hence the this-> in front of its members.
  PrefsHelper::SetSelectedLanguage(kTurkish);
  auto [label, localizer] = this->Label("Play");
  EXPECT_EQ(DrivenLabel(*localizer), label);
  EXPECT_EQ(localizer->defaultText, "Play");
  EXPECT_EQ(label->GetText(), "Oyna");
}

TYPED_TEST(TextLocalizerTest, LanguageChangeUpdatesEveryActiveLabelAtOnce) {
  auto [play, playLocalizer] = this->Label("Play");
  auto [shop, shopLocalizer] = this->Label("Shop");
  EXPECT_EQ(play->GetText(), "Play");
  PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(play->GetText(), "Oyna");
  EXPECT_EQ(shop->GetText(), "Mağaza");
  // The way back needs the original key, kept in defaultText: the label now reads "Oyna", which is
  // no key in the table.
  PrefsHelper::SetSelectedLanguage(kEnglish);
  EXPECT_EQ(play->GetText(), "Play");
  EXPECT_EQ(shop->GetText(), "Shop");
}

TYPED_TEST(TextLocalizerTest, InactiveLabelCatchesUpWhenItBecomesActive) {
  auto [play, localizer] = this->Label("Play");
  localizer->GetNode()->SetActive(false);
  PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(play->GetText(), "Play");
  localizer->GetNode()->SetActive(true);
  EXPECT_EQ(play->GetText(), "Oyna");
}

TYPED_TEST(TextLocalizerTest, EmptyTranslationLeavesTheLabelShowingItsText) {
  auto [label, localizer] = this->Label("Hi");
  EXPECT_EQ(label->GetText(), "Hi there");
  PrefsHelper::SetSelectedLanguage(kTurkish);
  // The empty translation is passed over, so the English text shown before stays, and not the key
  // "Hi".
  EXPECT_EQ(label->GetText(), "Hi there");
}

TYPED_TEST(TextLocalizerTest, UntranslatedTextStaysAsAuthored) {
  PrefsHelper::SetSelectedLanguage(kTurkish);
  auto [label, localizer] = this->Label("Settings");
  EXPECT_EQ(label->GetText(), "Settings");
}

TYPED_TEST(TextLocalizerTest, EmptyAuthoredTextKeysOnTheEmptyText) {
  auto [label, localizer] = this->Label("");
  // An empty text is looked up like any other key and does not count as a missing one.
  EXPECT_EQ(localizer->defaultText, "");
  EXPECT_EQ(label->GetText(), "Empty");
  PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(label->GetText(), "Boş");
}

TYPED_TEST(TextLocalizerTest, GivenLabelAndKeyAreUsedAsTheyAre) {
  Engine::Node* other = this->host_->CreateNode("Target");
  auto* label = other->template AddComponent<Engine::UI::Text>("whatever");
  // Driver has no label of its own: the one passed in sits on another node, and "Shop" is used as
  // the key in place of its text.
  auto* localizer = this->host_->CreateNode("Driver")->template AddComponent<TypeParam>(label, "Shop");
  EXPECT_EQ(DrivenLabel(*localizer), label);
  EXPECT_EQ(label->GetText(), "Shop");
  PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(label->GetText(), "Mağaza");
}

TYPED_TEST(TextLocalizerTest, DestroyedLocalizerNoLongerListens) {
  auto [label, localizer] = this->Label("Play");
  // Only the localiser is destroyed and the label lives on. The frame lets the destruction finish
  // before the language changes.
  this->host_->Destroy(localizer);
  this->host_.Frame();
  PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(label->GetText(), "Play");
}

}  // namespace
