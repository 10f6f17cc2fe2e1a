/*
 * Builds the privacy settings button, the do-not-sell switch and the consent tester in a test
 * host, with doubles for the consent SDK, the device and the region lookup. Each test sets a
 * consent status or saved prefs, runs frames so that components can start and react, then reads
 * node activity, captions, sprites, prefs or the SDK double's list of requests. The consent status
 * decides both whether the button stays visible and what a click opens. Some consent state is
 * reached through static calls, so the fixture resets it before and after each test.
 */
#include "game/ads/privacy_settings_button.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/custom_gdpr.h"
#include "game/ads/custom_gdpr_switch_toggle.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ads/fenra_gdpr_tester.h"
#include "game/ads/fenra_gdpr_utilities.h"
#include "game/core/pref_keys.h"
#include "game/ui/base/button.h"
#include "game/ui/base/toggle.h"
#include "game/util/thread_dispatcher.h"
#include "tests/support/fake_consent_sdk.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_region_lookup.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace FenraStudio::FenraLibs::GDPR;
using Request = TestSupport::FakeConsentSdk::Request;
using Status = Platform::ConsentStatus;

// The consent manager with a custom panel, over the consent SDK and region lookup doubles.
class PrivacySettingsTest : public ::testing::Test {
 protected:
  // All members are built before this body runs, so prefs_ can be made current and host_ can
  // already create nodes. The panel starts inactive, so a test that later finds it active knows
  // something opened it.
  PrivacySettingsTest() {
    Engine::PrefsStore::SetCurrent(&prefs_);
    FenraGdprUtilities::ForgetForRun();
    FenraGdprManager::ForgetDoNotSell();
    FenraStudio::FenraLibs::Utilities::ThreadDispatcher::Init();
    manager_ = FenraGdprManager::Instance();
    Engine::Node* panel = host_->CreateNode("CustomGdpr");
    panel->SetActive(false);
    manager_->customGdpr = panel->AddComponent<CustomGdpr>();
  }
  // This body runs before the members are destroyed, so the current store is cleared while prefs_
  // still exists and no later test is left with a dangling pointer.
  ~PrivacySettingsTest() override {
    FenraGdprUtilities::ForgetForRun();
    FenraGdprManager::ForgetDoNotSell();
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  // A button with a caption on a child, as the settings popup has it.
  PrivacySettingsButton* AddButton() {
    // The base button and the caption are in place before PrivacySettingsButton is added, so they
    // are there when it starts. The two frames let it start before the caller reads the label or
    // the active state.
    Engine::Node* node = host_->CreateNode("PrivacySettingsButton");
    node->AddComponent<Fenra::UI::Base::Button>();
    node->AddChild("Label")->AddComponent<Engine::UI::Text>();
    auto* button = node->AddComponent<PrivacySettingsButton>();
    host_.Frames(2);
    return button;
  }
  // The lookups are chained without null checks, so this suits just buttons laid out as AddButton
  // does it, with a Text on a child named "Label".
  static std::string Label(const PrivacySettingsButton* button) {
    return button->GetNode()->FindChild("Label")->GetComponent<Engine::UI::Text>()->GetText();
  }
  // What the tests call the release is this InitAdManager call. The frames after it give buttons
  // that already exist time to react before they are checked.
  void Release() {
    manager_->InitAdManager();
    host_.Frames(2);
  }

  // Order matters: members are destroyed in reverse, so host_ goes before the doubles and the
  // store declared above it.
  Engine::PrefsStore prefs_;
  TestSupport::FakeDevice device_;
  TestSupport::FakeConsentSdk sdk_;
  TestSupport::FakeRegionLookup lookup_;
  TestSupport::TestHost host_;
  FenraGdprManager* manager_ = nullptr;
};

TEST_F(PrivacySettingsTest, TheButtonIsLabelledInTheDeviceLanguage) {
  // Captions are compared exactly, so the trailing space in the row for 39 counts. The row for 22
  // expects the same caption as kEnglish.
  const struct {
    int language;
    const char* label;
  } cases[] = {{Platform::Device::kEnglish, "Privacy Settings"},
               {37, "Gizlilik Ayarları"},
               {39, "Cài đặt quyền riêng tư "},
               {22, "Privacy Settings"}};
  // The language is set before each button is made. Buttons of earlier passes stay in the host, so
  // the label is read through the returned pointer and not by node name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    device_.SetLanguage(c.language);
    PrivacySettingsButton* button = AddButton();
    EXPECT_EQ(Label(button), c.label);
  }
}

struct ReleaseCase {
  const char* name;
  Status status;
  // The saved region answer, or none (looked up at the release).
  std::optional<bool> customRegion;
  // The expected active state once the release and any lookup are done, the same for a button made
  // before the release and one made after. In the looked-up rows it also picks which region the
  // lookup answers with.
  bool shown;
};

class PrivacySettingsReleaseTest : public PrivacySettingsTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(PrivacySettingsReleaseTest, TheButtonHidesAtTheReleaseOnlyWhenNothingApplies) {
  const ReleaseCase& c = GetParam();
  sdk_.SetStatus(c.status);
  // With no saved answer the key is left unset, which is not the same as 0: unset leads to a
  // lookup, 0 already says the region is not a custom one.
  if (c.customRegion) prefs_.SetInt(FenraGdprUtilities::IsCustomGdprRegionKey, *c.customRegion ? 1 : 0);
  PrivacySettingsButton* before = AddButton();
  Release();
  // Only NotRequired without a saved region leaves the outcome open at the release, so the button
  // must still be visible here. Virginia then keeps it shown and Texas hides it.
  if (c.status == Status::NotRequired && !c.customRegion) {
    EXPECT_TRUE(before->GetNode()->ActiveSelf()) << "waits for the region's answer";
    ASSERT_TRUE(lookup_.Answer(Platform::RegionInfo{"US", c.shown ? "Virginia" : "Texas"}));
    host_.Frames(2);
  }
  EXPECT_EQ(before->GetNode()->ActiveSelf(), c.shown);
  // A button made after the release decides at once.
  PrivacySettingsButton* after = AddButton();
  EXPECT_EQ(after->GetNode()->ActiveSelf(), c.shown);
}

// The last argument makes the name field part of the test name, so names must be unique and hold
// just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivacySettingsReleaseTest,
    ::testing::Values(ReleaseCase{"Obtained", Status::Obtained, std::nullopt, true},
                      ReleaseCase{"NotRequiredInACustomRegion", Status::NotRequired, true, true},
                      ReleaseCase{"NotRequiredElsewhere", Status::NotRequired, false, false},
                      ReleaseCase{"NotRequiredLookedUpCustom", Status::NotRequired, std::nullopt, true},
                      ReleaseCase{"NotRequiredLookedUpElsewhere", Status::NotRequired, std::nullopt, false},
                      ReleaseCase{"Required", Status::Required, std::nullopt, false},
                      ReleaseCase{"Unknown", Status::Unknown, std::nullopt, false}),
    [](const auto& row) { return std::string(row.param.name); });

// One button takes all three clicks, with no frame or release between a status change and the next
// click, so the status must be read at click time.
TEST_F(PrivacySettingsTest, AClickOpensTheFormTheCustomPanelOrNothing) {
  PrivacySettingsButton* button = AddButton();
  // Obtained: the SDK's privacy options form (available: shown without loading).
  sdk_.SetStatus(Status::Obtained);
  sdk_.SetFormAvailable(true);
  button->OnClick();
  EXPECT_EQ(sdk_.Requests(), (std::vector<Request>{Request::ShowPrivacyOptionsForm}));
  // Not required in a custom region: the custom panel.
  sdk_.SetStatus(Status::NotRequired);
  prefs_.SetInt(FenraGdprUtilities::IsCustomGdprRegionKey, 1);
  button->OnClick();
  EXPECT_TRUE(manager_->customGdpr.Get()->GetNode()->ActiveSelf());
  // Closed again so that the inactive check after the last click cannot be confused by a panel
  // left open here.
  manager_->customGdpr.Get()->Close();
  // Required: nothing.
  sdk_.SetStatus(Status::Required);
  button->OnClick();
  EXPECT_FALSE(manager_->customGdpr.Get()->GetNode()->ActiveSelf());
  // The request list keeps growing through the test, so a size still at 1 shows that neither the
  // second nor the third click reached the SDK.
  EXPECT_EQ(sdk_.Requests().size(), 1u);
}

// The switch starts from the saved choice without writing it, mirrors its knob when on, and saves
// each change.
TEST_F(PrivacySettingsTest, TheSwitchFollowsAndWritesTheDoNotSellChoice) {
  // 7 is unreadable as a choice: it reads as not chosen.
  for (const int saved : {0, 1, 7}) {
    SCOPED_TRACE(saved);
    // The previous pass ended by setting a choice. Forgetting it makes this pass start from the
    // value saved on the next line.
    FenraGdprManager::ForgetDoNotSell();
    prefs_.SetInt(Fenra::PrefKeys::DoNotSell, saved);
    Engine::Node* node = host_->CreateNode("Switch");
    auto* toggle = node->AddComponent<Fenra::UI::Base::Toggle>();
    Engine::Node* knob = node->AddChild("Handle");
    // Both coordinates are non-zero so that mirroring shows on each axis: off is (-40, 5), on is
    // (40, -5).
    Engine::UI::RectTransform::Of(knob)->SetAnchoredPosition({-40, 5});
    auto* background = node->AddComponent<Engine::UI::Image>();
    auto* control = node->AddComponent<CustomGdprSwitchToggle>();
    control->handle = Engine::UI::RectTransform::Of(knob);
    control->backgroundImage = background;
    control->onBackground = "on.png";
    control->offBackground = "off.png";
    host_.Frames(2);
    // The default of -1 tells a missing key apart from a saved 0. For 7 this also shows that the
    // unreadable value is not tidied up at the start.
    EXPECT_EQ(prefs_.GetInt(Fenra::PrefKeys::DoNotSell, -1), saved) << "starting writes nothing";
    EXPECT_EQ(toggle->IsOn(), saved == 1);
    EXPECT_EQ(background->Sprite(), saved == 1 ? "on.png" : "off.png");
    EXPECT_FLOAT_EQ(Engine::UI::RectTransform::Of(knob)->AnchoredPosition().x, saved == 1 ? 40.0f : -40.0f);

    const bool on = saved == 1;
    // Two flips return the switch to where it began. With 7 saved it starts off, so the first flip
    // writes 1 and the second writes 0.
    toggle->SetIsOn(!on);
    EXPECT_EQ(prefs_.GetInt(Fenra::PrefKeys::DoNotSell, -1), on ? 0 : 1);
    EXPECT_EQ(background->Sprite(), on ? "off.png" : "on.png");
    EXPECT_FLOAT_EQ(Engine::UI::RectTransform::Of(knob)->AnchoredPosition().y, on ? 5.0f : -5.0f);
    toggle->SetIsOn(on);
    EXPECT_EQ(prefs_.GetInt(Fenra::PrefKeys::DoNotSell, -1), on ? 1 : 0);
    Engine::Destroy(node);
    // The frame lets the removal finish before the next pass changes the saved choice and makes
    // another "Switch".
    host_.Frame();
  }
}

TEST_F(PrivacySettingsTest, TheTesterResetsTheConsentAndShowsAndHidesItsTab) {
  Engine::Node* node = host_->CreateNode("Tester");
  auto* tester = node->AddComponent<FenraGdprTester>();
  Fenra::UI::Base::Button* buttons[3] = {};
  const char* names[3] = {"Reset", "Open", "Close"};
  for (int i = 0; i < 3; ++i) buttons[i] = node->AddChild(names[i])->AddComponent<Fenra::UI::Base::Button>();
  Engine::Node* tab = node->AddChild("Tab");
  tab->SetActive(false);
  // The fields are filled before any frame runs, so the tester has its buttons and its tab when it
  // starts.
  tester->resetConsentButton = buttons[0];
  tester->openSettingsButton = buttons[1];
  tester->closeSettingsButton = buttons[2];
  tester->settingsTab = tab;
  host_.Frames(2);
  buttons[1]->ClickEvent().Invoke();
  EXPECT_TRUE(tab->ActiveSelf());
  buttons[2]->ClickEvent().Invoke();
  EXPECT_FALSE(tab->ActiveSelf());
  // Opening and closing the tab must not touch the SDK, so the Reset below is the first and only
  // request.
  EXPECT_TRUE(sdk_.Requests().empty());
  buttons[0]->ClickEvent().Invoke();
  EXPECT_EQ(sdk_.Requests(), (std::vector<Request>{Request::Reset}));
}

}  // namespace
