/*
 * Taps on a headless label and checks which address reaches the external links, for two
 * interchangeable click components. The fixture builds a canvas, places the consent sentence in a
 * box of known size, and works out from character widths where a given phrase lies. Every test
 * runs once per component through the Kind parameter. A frame has to pass between adding the label
 * and tapping it. AppOpenAdManager::IsSafeExit is static, so the fixture clears it before and
 * after each test.
 */
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/custom_gdpr_terms_and_privacy_text.h"
#include "game/ads/gdpr_terms_and_privacy_text_script.h"
#include "game/ads/gdpr_texts.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/capture_log.h"
#include "tests/support/recording_external_links.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;
using FenraStudio::FenraLibs::Gdpr::Scripts::GdprTermsAndPrivacyTextScript;
using FenraStudio::FenraLibs::GDPR::CustomGdprTermsAndPrivacyText;

constexpr const char* kTerms = "https://fenra.test/terms.html";
constexpr const char* kPrivacy = "https://fenra.test/privacy.html";
// The sentence sits on one line: at font size 16 a character advances 8 units headless.
constexpr Engine::Rect kBox{40, 900, 1000, 60};
constexpr float kFontSize = 16;
// Half the font size; the positions in PointOn rest on it, so the two constants change together.
constexpr float kAdvance = 8;

// Which of the two click components sits on the sentence.
struct Kind {
  // Also serves as the suffix of the test's name, so it has to be unique and made of letters,
  // digits or underscores.
  const char* name;
  std::function<void(Engine::Node&)> add;
};

// Lets the test library print the parameter by its name, since a std::function has no readable
// form.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

class GdprTermsAndPrivacyTextTest : public ::testing::TestWithParam<Kind> {
 protected:
  // Starts from false whatever an earlier test left in the static flag, so the EXPECT_FALSE checks
  // tell of this test's taps.
  GdprTermsAndPrivacyTextTest() { AppOpenAdManager::IsSafeExit = false; }
  ~GdprTermsAndPrivacyTextTest() override { AppOpenAdManager::IsSafeExit = false; }

  // The sentence as the custom panel fills it, on a label carrying the component under test.
  Engine::UI::Text* AddSentence(const std::string& text) {
    Engine::Node* node = canvas_->AddChild("Description");
    Engine::UI::RectTransform::Of(node)->Set({0, 0}, {0, 0}, {0, 0}, {kBox.x, kBox.y}, {kBox.width, kBox.height});
    auto* label = node->AddComponent<Engine::UI::Text>(text);
    label->SetFontSize(kFontSize);
    // The component comes after the text on the same node, so it finds the label already there.
    GetParam().add(*node);
    return label;
  }

  // The middle of a run of the label's plain text, by the headless layout (one centred line).
  static Engine::Vector2 PointOn(const Engine::UI::Text& label, const std::string& run) {
    const std::string& plain = label.PlainText();
    // Half of the unused width lies left of the line. For "See this page", 13 characters take 104
    // units, so the line starts at 40 + (1000 - 104) / 2 = 488. The run "this page" begins at 4
    // and is 9 long, so its middle is 488 + (4 + 4.5) * 8 = 556.
    const float left = kBox.x + (kBox.width - static_cast<float>(plain.size()) * kAdvance) / 2;
    const std::size_t at = plain.find(run);
    EXPECT_NE(at, std::string::npos) << run;
    return {left + (static_cast<float>(at) + static_cast<float>(run.size()) / 2) * kAdvance, kBox.Center().y};
  }

  TestSupport::TestHost host_;
  TestSupport::RecordingExternalLinks links_;
  // Its initializer uses host_, so it must stay declared after it.
  Engine::Node* canvas_ = MakeCanvas();

 private:
  Engine::Node* MakeCanvas() {
    Engine::Node* node = host_->CreateNode("UI");
    Engine::UI::RectTransform::Of(node);
    node->AddComponent<Engine::UI::Canvas>();
    node->AddComponent<Engine::UI::GraphicRaycaster>();
    return node;
  }
};

TEST_P(GdprTermsAndPrivacyTextTest, ATapOnALinkOpensItsPageAndATapBesideThemNothing) {
  // The English sentence has 117 plain characters, 936 units, and so fits the 1000 wide box on one
  // line. The line starts at 72 and the middle of "Terms of Use" is at 72 + (86 + 6) * 8 = 808.
  const auto texts = FenraStudio::FenraLibs::GDPR::CustomPanelTexts("English", kTerms, kPrivacy);
  const Engine::UI::Text* label = AddSentence(texts.description);
  host_.Frame();
  struct Case {
    const char* what;
    Engine::Vector2 point;
    std::vector<std::string> opened;
  };
  // The P in " and P" picks the "and" between the links, as the word also occurs earlier in the
  // sentence. The last point keeps the x of the terms link but lies at y 958, inside the box and
  // above the text around y 930.
  const std::vector<Case> cases = {
      {"the terms link", PointOn(*label, "Terms of Use"), {kTerms}},
      {"the privacy link", PointOn(*label, "Privacy Policy"), {kPrivacy}},
      {"the word between them", PointOn(*label, " and P"), {}},
      {"the opening text", PointOn(*label, "reviewed"), {}},
      {"the label above its line", {PointOn(*label, "Terms of Use").x, kBox.YMax() - 2}, {}},
  };
  for (const Case& c : cases) {
    // Emptied for each tap, so that an expected empty list really means that this tap opened
    // nothing.
    links_.urls.clear();
    host_->Events().Tap(c.point);
    EXPECT_EQ(links_.urls, c.opened) << c.what;
    EXPECT_FALSE(AppOpenAdManager::IsSafeExit) << c.what;
  }
}

TEST_P(GdprTermsAndPrivacyTextTest, ARefusedAddressIsLoggedAndNothingElseChanges) {
  const Engine::UI::Text* label =
      AddSentence("See " + FenraStudio::FenraLibs::GDPR::LinkTag("file:///etc/passwd", "#E54C5D", "this page"));
  host_.Frame();
  TestSupport::CaptureLog log;
  host_->Events().Tap(PointOn(*label, "this page"));
  // The address is still handed on once; the component then reports the refusal as a warning.
  EXPECT_EQ(links_.urls, std::vector<std::string>{"file:///etc/passwd"});
  EXPECT_TRUE(log.Contains("the link could not be opened", Engine::LogLevel::Warning));
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit);
}

// Both components go through the same tests, so a change to one that makes them differ shows up
// here.
INSTANTIATE_TEST_SUITE_P(
    Components, GdprTermsAndPrivacyTextTest,
    ::testing::Values(Kind{"CustomGdprTermsAndPrivacyText",
                           [](Engine::Node& node) { node.AddComponent<CustomGdprTermsAndPrivacyText>(); }},
                      Kind{"GdprTermsAndPrivacyTextScript",
                           [](Engine::Node& node) { node.AddComponent<GdprTermsAndPrivacyTextScript>(); }}),
    [](const ::testing::TestParamInfo<Kind>& param) { return std::string(param.param.name); });

}  // namespace
