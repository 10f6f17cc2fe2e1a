/*
 * Builds the consent panel from its prefab and uses it as a player would: it opens the panel,
 * reads the texts, taps both links and then the accept button. Page addresses come from settings,
 * the language from a fake device, and opened pages are collected by a recorder instead of a
 * browser. The same panel is opened once per language, so the second pass also proves that it can
 * be reopened after closing.
 */
#include "game/ads/custom_gdpr.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/custom_gdpr_prefab.h"
#include "game/core/pref_keys.h"
#include "tests/support/fake_device.h"
#include "tests/support/recording_external_links.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using FenraStudio::FenraLibs::GDPR::CustomGdpr;

constexpr const char* kTerms = "https://example.test/terms.html";
constexpr const char* kPrivacy = "https://example.test/privacy.html";

class CustomGdprTest : public ::testing::Test {
 protected:
  CustomGdprTest() {
    settings_.Set("termsUrl", kTerms);
    settings_.Set("privacyUrl", kPrivacy);
    previousSettings_ = Engine::Settings::SetCurrent(&settings_);
    // Settings and preferences are in place before the prefab is built, so the panel cannot pick
    // up values from outside the test.
    Engine::PrefsStore::SetCurrent(&prefs_);
    panel_ = FenraStudio::FenraLibs::GDPR::BuildCustomGdpr(host_->CreateNode("Scene"));
    host_.Frame();
  }
  ~CustomGdprTest() override {
    Engine::PrefsStore::SetCurrent(nullptr);
    Engine::Settings::SetCurrent(previousSettings_);
  }

  // A missing node or a node without text gives "(none)", so a wrong path shows up as a readable
  // mismatch and not as a null dereference.
  std::string TextOf(const char* path) const {
    const Engine::Node* node = panel_->GetNode()->Find(path);
    const auto* text = node != nullptr ? node->GetComponent<Engine::UI::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "(none)";
  }

  Engine::Settings settings_;
  const Engine::Settings* previousSettings_ = nullptr;
  Engine::PrefsStore prefs_;
  // The device and the link recorder are declared before the host, so they outlive the panel that
  // uses them.
  TestSupport::FakeDevice device_;
  TestSupport::RecordingExternalLinks links_;
  TestSupport::TestHost host_;
  CustomGdpr* panel_ = nullptr;
};

TEST_F(CustomGdprTest, OpensInTheDeviceLanguageWithTheLinksToThePagesAndTheAcceptButtonOnlyClosesIt) {
  ASSERT_NE(panel_, nullptr);
  EXPECT_FALSE(panel_->GetNode()->ActiveSelf()) << "hidden until opened";
  // A language without a row of its own (Japanese) gets English, whatever the game's language.
  for (int language : {Platform::Device::kEnglish, 22}) {
    SCOPED_TRACE(language);
    device_.SetLanguage(language);
    panel_->Open();
    // One frame is run after opening so that the texts and layout are up to date before they are
    // read and measured.
    host_.Frame();
    ASSERT_TRUE(panel_->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(TextOf("Popup/Panel/Title"), "Welcome!");
    EXPECT_EQ(TextOf("Popup/Panel/AcceptButton/Label"), "ACCEPT AND CONTINUE");
    EXPECT_EQ(TextOf("Popup/Panel/DoNotSell/Label"), "Do not sell/share/target my personal information");
    EXPECT_EQ(TextOf("Popup/Panel/Description"),
              "By tapping Accept and Continue, you are confirming that you reviewed and accepted our "
              "<link=\"https://example.test/terms.html\"><color=#E54C5D>Terms of Use</color></link> and "
              "<link=\"https://example.test/privacy.html\"><color=#E54C5D>Privacy Policy</color></link>");

    // The sentence's links open their pages.
    links_.urls.clear();
    Engine::Node* description = panel_->GetNode()->Find("Popup/Panel/Description");
    ASSERT_NE(description, nullptr);
    const auto* label = description->GetComponent<Engine::UI::Text>();
    const Engine::Rect box = Engine::UI::RectTransform::Of(description)->WorldRect();
    std::vector<std::string> found;
    // The position of a link depends on the text layout, so the whole box is probed in steps of 10
    // units. The first point that hits a link taps it, and `found` keeps later points on the same
    // link from tapping again; otherwise a wide link would open its page many times.
    for (float y = box.y; y < box.y + box.height; y += 10) {
      for (float x = box.x; x < box.x + box.width; x += 10) {
        if (auto link = label->LinkAt({x, y}); link && std::find(found.begin(), found.end(), *link) == found.end()) {
          host_->Events().Tap({x, y});
          found.push_back(*link);
        }
      }
    }
    host_.Frames(2);
    // The scan meets the links in layout order, so the opened pages are sorted before comparing;
    // the privacy page sorts ahead of the terms page.
    std::sort(links_.urls.begin(), links_.urls.end());
    EXPECT_EQ(links_.urls, (std::vector<std::string>{kPrivacy, kTerms})) << "one tap on each link, one page each";

    Engine::Node* accept = panel_->GetNode()->Find("Popup/Panel/AcceptButton");
    ASSERT_NE(accept, nullptr);
    // The tap goes through the event system at the button's centre, so it also fails if something
    // covers the button.
    host_->Events().Tap(Engine::UI::RectTransform::Of(accept)->WorldRect().Center());
    host_.Frames(2);
    EXPECT_FALSE(panel_->GetNode()->ActiveSelf());
  }
  // Checked after both passes, so neither acceptance may have written the do-not-sell key.
  EXPECT_FALSE(prefs_.HasKey(Fenra::PrefKeys::DoNotSell)) << "accepting records nothing";
}

}  // namespace
