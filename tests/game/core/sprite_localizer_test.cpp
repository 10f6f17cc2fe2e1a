/*
 * Checks that a SpriteLocalizer shows the selected language's sprite on the Image of its own node.
 * SetUp selects English before the components exist, so the localizer has a language to apply when
 * it is added. The tests then change the language through PrefsHelper and read the sprite back
 * without running a frame.
 */
#include "game/core/sprite_localizer.h"

#include "engine/prefs_store.h"
#include "engine/ui/image.h"
#include "game/core/prefs_helper.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

using Fenra::LocalizedImage;
using Fenra::PrefsHelper;
using Fenra::SpriteLocalizer;

constexpr int kTurkish = 37;
constexpr int kEnglish = 10;
constexpr int kGerman = 15;

class SpriteLocalizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    PrefsHelper::SetSelectedLanguage(kEnglish);
    node_ = host_->CreateNode("Logo");
    image_ = node_->AddComponent<Engine::UI::Image>("Logo/authored");
    // No image is passed in, so the localizer has to find the one on its node. Turkish appears
    // twice to show which entry wins, and German is left out for the missing-language case.
    localizer_ = node_->AddComponent<SpriteLocalizer>(
        std::vector<LocalizedImage>{{kTurkish, "Logo/tr"}, {kEnglish, "Logo/en"}, {kTurkish, "Logo/tr-second"}});
  }
  void TearDown() override { Engine::PrefsStore::SetCurrent(nullptr); }

  TestSupport::TestHost host_;
  Engine::PrefsStore prefs_;
  Engine::Node* node_ = nullptr;
  Engine::UI::Image* image_ = nullptr;
  SpriteLocalizer* localizer_ = nullptr;
};

TEST_F(SpriteLocalizerTest, ShowsTheSelectedLanguagesSpriteAndFollowsChanges) {
  EXPECT_EQ(localizer_->Image(), image_);
  EXPECT_EQ(image_->Sprite(), "Logo/en");
  PrefsHelper::SetSelectedLanguage(kTurkish);
  EXPECT_EQ(image_->Sprite(), "Logo/tr");  // the first entry of the language
}

TEST_F(SpriteLocalizerTest, InactiveImageUpdatesWhenActiveAgain) {
  node_->SetActive(false);
  PrefsHelper::SetSelectedLanguage(kTurkish);
  // The change passes an inactive localizer by; activation reads the language again.
  EXPECT_EQ(image_->Sprite(), "Logo/en");
  node_->SetActive(true);
  EXPECT_EQ(image_->Sprite(), "Logo/tr");
}

TEST_F(SpriteLocalizerTest, LanguageWithoutAnEntryKeepsTheImageAndWarns) {
  TestSupport::CaptureLog log;
  PrefsHelper::SetSelectedLanguage(kGerman);
  EXPECT_EQ(image_->Sprite(), "Logo/en");
  EXPECT_TRUE(log.Contains("no sprite for language 15", Engine::LogLevel::Warning));
}

}  // namespace
