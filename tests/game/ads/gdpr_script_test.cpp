/*
 * Drives the consent flow through GdprController and checks three results of it: the panel node in
 * the scene, the value saved under KeyGdprControl, and how often the continuation ran. Asking
 * builds an inactive panel and starts a region lookup, which stays open until the test answers it
 * by hand. The answer then either activates the panel, and the continuation waits for an accept,
 * or destroys it and lets the player go on. The fixture owns the settings, the prefs and the fakes
 * behind the current-instance pointers, so tests with several cases call Reset between them.
 */
#include "game/ads/gdpr_script.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"
#include "engine/ui/text.h"
#include "game/ads/example_using_gdpr.h"
#include "game/ads/gdpr_controller.h"
#include "game/ui/base/button.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_region_lookup.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using FenraStudio::FenraLibs::Gdpr::Scripts::GdprController;
using FenraStudio::FenraLibs::Gdpr::Scripts::GdprScript;
using Platform::RegionInfo;

// French has texts of its own in this panel, while Turkish reads English here; the language test
// needs one of each.
constexpr int kFrench = 14;
constexpr int kTurkish = 37;

// Installs settings and prefs for one test and keeps the counters that the tests read. A test asks
// with Ask(), answers with Answer(), then looks at PanelNode(), Saved() and continued_.
class GdprScriptTest : public ::testing::Test {
 protected:
  GdprScriptTest() {
    // The description's links are built from these two addresses; the language test looks for them
    // in the label.
    settings_.Set("termsUrl", "https://fenra.test/terms.html");
    settings_.Set("privacyUrl", "https://fenra.test/privacy.html");
    // SetCurrent gives back the settings installed before, which the destructor puts back.
    previousSettings_ = Engine::Settings::SetCurrent(&settings_);
    Engine::PrefsStore::SetCurrent(&prefs_);
  }
  ~GdprScriptTest() override {
    // The body runs before the members are destroyed, so neither current pointer is left on a dead
    // object.
    Engine::PrefsStore::SetCurrent(nullptr);
    Engine::Settings::SetCurrent(previousSettings_);
  }

  // Asks for the panel; the action counts its runs.
  void Ask() {
    GdprController::ControlAndShowGdprPanel([this] { ++continued_; });
  }
  // The panel's node while it exists (it may be inactive).
  Engine::Node* PanelNode() { return host_->SceneRoot().FindChild("FenraGdpr"); }
  // Null both when there is no panel node and when the node lacks the component, so tests assert
  // on it before they use it.
  GdprScript* Panel() {
    Engine::Node* node = PanelNode();
    return node != nullptr ? node->GetComponent<GdprScript>() : nullptr;
  }
  // A missing node or text component gives "(no label)", which keeps it apart from a label that
  // exists but is still empty.
  std::string Label(const char* path) {
    Engine::Node* node = PanelNode() != nullptr ? PanelNode()->Find(path) : nullptr;
    const Engine::UI::Text* text = node != nullptr ? node->GetComponent<Engine::UI::Text>() : nullptr;
    return text != nullptr ? text->GetText() : std::string("(no label)");
  }
  // Answers the lookup and lets the answer reach the main thread.
  void Answer(std::optional<RegionInfo> answer) {
    // Fails when no lookup is waiting. The assertion leaves just this helper, so the calling test
    // still runs on to its own checks.
    ASSERT_TRUE(lookup_.Answer(std::move(answer)));
    host_.Frames(2);
  }
  // Starts over for the next case: the panel gone, nothing saved, nothing counted.
  void Reset() {
    // Destroy takes effect at the end of a frame, so the frame below must run before the next case
    // asks for a new panel.
    if (Engine::Node* node = PanelNode()) Engine::Destroy(node);
    host_.Frame();
    prefs_.DeleteKey(GdprController::KeyGdprControl);
    continued_ = 0;
    log_.Clear();
  }
  // Nothing saved gives nullopt and a saved 0 gives 0; GetInt alone could not be relied on to tell
  // them apart.
  std::optional<int> Saved() const {
    if (!prefs_.HasKey(GdprController::KeyGdprControl)) return std::nullopt;
    return prefs_.GetInt(GdprController::KeyGdprControl);
  }

  Engine::Settings settings_;
  const Engine::Settings* previousSettings_ = nullptr;
  Engine::PrefsStore prefs_;
  TestSupport::CaptureLog log_;
  // Declared after the settings and the prefs and before the fakes, so on the way out the fakes go
  // first, then the host, then the stores.
  TestSupport::TestHost host_;
  TestSupport::FakeDevice device_;
  TestSupport::FakeRegionLookup lookup_;
  int continued_ = 0;
};

// A saved value other than 0 means passed: the action runs at once, nothing is asked or built.
// 0 or nothing saved asks, without waiting for the answer.
TEST_F(GdprScriptTest, OnlyAPlayerWhoHasNotPassedIsAsked) {
  // The values 2 and -1 show that the rule is "not 0", not "equal to 1".
  const struct {
    std::optional<int> saved;
    bool asks;
  } cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    // -100 is not in the table, so in a failure message it marks the case with nothing saved.
    SCOPED_TRACE(c.saved.value_or(-100));
    Reset();
    if (c.saved) prefs_.SetInt(GdprController::KeyGdprControl, *c.saved);
    // lookup_ lives through all the cases and Reset does not touch its count, so the test compares
    // the difference.
    const int lookupsBefore = lookup_.Lookups();
    Ask();
    EXPECT_TRUE(log_.Contains("ControlAndShowGdprPanel called"));
    EXPECT_EQ(lookup_.Lookups() - lookupsBefore, c.asks ? 1 : 0);
    EXPECT_EQ(continued_, c.asks ? 0 : 1);
    EXPECT_EQ(PanelNode() != nullptr, c.asks);
    if (c.asks) {
      EXPECT_FALSE(PanelNode()->ActiveSelf()) << "hidden until the answer says to show it";
      // Closes the open lookup with a place that needs no panel, so that none is left waiting when
      // the next case starts.
      Answer(RegionInfo{"JP", "Tokyo"});
    }
  }
}

TEST_F(GdprScriptTest, TheListedCountriesSeeThePanelWithAnEmptyCode) {
  // The 27 EU member states, then Iceland, Liechtenstein, Norway, Switzerland and the United
  // Kingdom: 32 codes.
  const char* const countries[] = {"BE", "BG", "CZ", "DK", "DE", "EE", "IE", "GR", "ES", "FR", "HR",
                                   "IT", "CY", "LV", "LT", "LU", "HU", "MT", "NL", "AT", "PL", "PT",
                                   "RO", "SI", "SK", "FI", "SE", "IS", "LI", "NO", "CH", "GB"};
  for (const char* country : countries) {
    SCOPED_TRACE(country);
    Reset();
    Ask();
    // The region is a word that matches nothing, which shows that the country alone decides here.
    Answer(RegionInfo{country, "Anywhere"});
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(PanelNode()->ActiveSelf());
    EXPECT_EQ(Panel()->IPCountryCode(), "");
    EXPECT_TRUE(log_.Contains("i am in ip block"));
    EXPECT_EQ(continued_, 0) << "the player has not accepted yet";
    // Showing the panel is not passing it: the value is written on accept, so a player who quits
    // now is asked again.
    EXPECT_EQ(Saved(), std::nullopt);
  }
}

TEST_F(GdprScriptTest, CaliforniaAndVirginiaSeeThePanelWithTheirCodes) {
  // Within the US the region decides, and the code tells the two states apart; the listed
  // countries leave it empty.
  const std::pair<const char*, const char*> cases[] = {{"California", "_US_Ca"}, {"Virginia", "_US_Vi"}};
  for (const auto& [region, code] : cases) {
    SCOPED_TRACE(region);
    Reset();
    Ask();
    Answer(RegionInfo{"US", region});
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(PanelNode()->ActiveSelf());
    EXPECT_EQ(Panel()->IPCountryCode(), code);
    EXPECT_EQ(continued_, 0);
  }
}

// Any other answer needs no panel: it is saved as passed and the player goes on once.
TEST_F(GdprScriptTest, AnyOtherPlaceSavesPassedAndGoesOnOnce) {
  // Near misses: another state or no state in the US, California under the country code CA,
  // lower-case codes, which do not match, empty answers, and "EU", which is not one of the listed
  // codes.
  const RegionInfo places[] = {{"US", "Texas"}, {"US", ""}, {"CA", "California"}, {"TR", "Istanbul"},
                               {"gb", "England"}, {"de", ""}, {"", ""}, {"EU", "Brussels"}};
  for (const RegionInfo& place : places) {
    SCOPED_TRACE(place.country + "/" + place.region);
    Reset();
    Ask();
    Answer(place);
    EXPECT_EQ(continued_, 1);
    EXPECT_EQ(Saved(), std::optional<int>(1));
    EXPECT_TRUE(log_.Contains("i am out ip block"));
    EXPECT_EQ(PanelNode(), nullptr) << "the panel is destroyed";
    // No answer follows this second request. The count goes from 1 to 2 inside the call because
    // the saved 1 lets the action run at once.
    Ask();
    EXPECT_EQ(continued_, 2) << "passed from now on";
  }
}

// A lookup that gives no answer (offline, an answer that does not parse) saves nothing: the next
// start asks again.
TEST_F(GdprScriptTest, AFailedLookupSavesNothingGoesOnOnceAndAsksAgainNextTime) {
  Ask();
  Answer(std::nullopt);
  EXPECT_EQ(continued_, 1);
  EXPECT_EQ(Saved(), std::nullopt);
  EXPECT_TRUE(log_.Contains("Exception : ", Engine::LogLevel::Error));
  EXPECT_EQ(PanelNode(), nullptr);

  // Stands for the next start. With nothing saved the controller looks up again, so the total
  // reaches 2.
  Ask();
  EXPECT_EQ(lookup_.Lookups(), 2);
  Answer(RegionInfo{"US", "Virginia"});
  EXPECT_EQ(Panel()->IPCountryCode(), "_US_Vi");
}

TEST_F(GdprScriptTest, WithoutALookupNothingIsSavedAndThePlayerGoesOn) {
  // The fake is taken out by hand and put back at the end, since the fixture does not do it.
  Platform::RegionLookup* previous = Platform::RegionLookup::SetCurrent(nullptr);
  Ask();
  // As many frames as Answer() runs, so a continuation that arrives a little later is still
  // counted.
  host_.Frames(2);
  EXPECT_EQ(continued_, 1);
  EXPECT_EQ(Saved(), std::nullopt);
  EXPECT_EQ(PanelNode(), nullptr);
  Platform::RegionLookup::SetCurrent(previous);
}

TEST_F(GdprScriptTest, AcceptSavesPassedRaisesTheEventOnceAndDestroysThePanel) {
  Ask();
  Answer(RegionInfo{"FR", "Brittany"});
  ASSERT_NE(Panel(), nullptr);
  // A weak reference turns null when the node is really gone, which separates "destruction
  // requested" from "destroyed".
  const Engine::WeakRef<Engine::Node> panelNode(PanelNode());
  // Kept for the second accept below; it stays usable until the frame ends, because the node lives
  // that long.
  GdprScript* panel = Panel();
  Engine::Node* accept = PanelNode()->Find("Panel/AcceptButton");
  ASSERT_NE(accept, nullptr);
  accept->GetComponent<Fenra::UI::Base::Button>()->OnClickExternalButton();
  EXPECT_EQ(continued_, 1);
  EXPECT_EQ(Saved(), std::optional<int>(1));
  ASSERT_NE(panelNode.Get(), nullptr) << "destroyed at the end of the frame";
  EXPECT_TRUE(panelNode.Get()->DestroyRequested());
  EXPECT_FALSE(panelNode.Get()->ActiveSelf());
  // A second accept before the panel is gone changes nothing.
  panel->AcceptAndContinue();
  EXPECT_EQ(continued_, 1);
  host_.Frame();
  EXPECT_EQ(panelNode.Get(), nullptr);
  // The end of the panel does not run the action a second time.
  EXPECT_EQ(continued_, 1);
}

TEST_F(GdprScriptTest, ThePanelSpeaksTheDeviceLanguageNotTheGames) {
  // Turkish has texts in the custom panel but reads English in this one; the French header carries
  // a no-break space before its exclamation mark.
  const struct {
    int language;
    const char* header;
    const char* accept;
  } cases[] = {{kFrench, "Bienvenue\u00A0!", "ACCEPTER ET CONTINUER"},
               {kTurkish, "Welcome!", "ACCEPT AND CONTINUE"},
               {Platform::Device::kEnglish, "Welcome!", "ACCEPT AND CONTINUE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Reset();
    device_.SetLanguage(c.language);
    Ask();
    EXPECT_EQ(Label("Panel/Header"), "") << "filled when the panel first shows";
    // California brings the panel up in each case, so the texts depend on the device language
    // alone.
    Answer(RegionInfo{"US", "California"});
    EXPECT_EQ(Label("Panel/Header"), c.header);
    EXPECT_EQ(Label("Panel/AcceptButton/Label"), c.accept);
    const std::string description = Label("Panel/Description");
    EXPECT_NE(description.find("<link=\"https://fenra.test/terms.html\"><color=#5FBB46>"), std::string::npos)
        << description;
    EXPECT_NE(description.find("<link=\"https://fenra.test/privacy.html\"><color=#5FBB46>"), std::string::npos)
        << description;
  }
}

// A panel destroyed while its lookup runs (a scene change) is never resumed into.
TEST_F(GdprScriptTest, APanelGoneBeforeTheAnswerIgnoresIt) {
  Ask();
  Engine::Destroy(PanelNode());
  host_.Frame();
  // The fake still holds the open lookup, so answering succeeds. With the panel gone the answer
  // neither saves nor continues.
  Answer(RegionInfo{"US", "California"});
  EXPECT_EQ(PanelNode(), nullptr);
  EXPECT_EQ(continued_, 0);
  EXPECT_EQ(Saved(), std::nullopt);
}

TEST_F(GdprScriptTest, TheExampleShowsThePanelAndForgetsThatItWasPassed) {
  Engine::Node* node = host_->CreateNode("Example");
  auto* example = node->AddComponent<FenraStudio::FenraLibs::Gdpr::Examples::ExampleUsingGdpr>();
  // With 1 saved, the click runs the example's action at once, without a lookup.
  prefs_.SetInt(GdprController::KeyGdprControl, 1);
  example->ShowGdprPanel_Clicked();
  EXPECT_TRUE(log_.Contains("Gdpr Closed, whatever you want..."));
  EXPECT_EQ(lookup_.Lookups(), 0);

  example->ResetGdprSave_Clicked();
  EXPECT_EQ(Saved(), std::nullopt);
  // The same line is looked for again below, so the one from the first click has to go.
  log_.Clear();
  example->ShowGdprPanel_Clicked();
  EXPECT_EQ(lookup_.Lookups(), 1);
  EXPECT_FALSE(log_.Contains("Gdpr Closed"));
  // Brazil needs no panel, so the answer itself runs the example's action.
  Answer(RegionInfo{"BR", "Bahia"});
  EXPECT_TRUE(log_.Contains("Gdpr Closed, whatever you want..."));
}

}  // namespace
