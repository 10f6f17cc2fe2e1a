/*
 * Checks how the language popup marks the saved language, saves a tapped one and ties its closing
 * to the back key. The fixture sets the device language and fills the text table before it builds
 * the popup, then counts change events through a subscription. The number stored under
 * SelectedLanguage is the state that the popup and the tests share. Showing and hiding take time,
 * so tests advance the clock to reach a settled popup, and checks placed before that advance look
 * at the popup while it is still moving.
 */
#include "game/menus/language/language_popup.h"
#include "game/menus/language/language_popup_prefab.h"

#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/ui_element.h"
#include "tests/game/ui/popup_fixture.h"
#include "tests/support/fake_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using Fenra::LanguagePopup;
using UIState = Fenra::Enums::UI::State;

// The languages in the popup's order: number, button node and its own name.
struct Language {
  // The same number stands in the saved setting, in the text table and in the device's language,
  // so one value links all three.
  int number;
  const char* button;
  const char* name;
};
// Tests pick entries by position: 0 is English (10) and 5 is Italian (21), the language the
// fixture gives the device. Moving a row changes what those tests check.
constexpr std::array<Language, 7> kLanguages = {{{10, "EngButton", "English"},
                                                 {37, "TrButton", "Türkçe"},
                                                 {14, "FrButton", "Français"},
                                                 {34, "EspButton", "Español"},
                                                 {28, "PtButton", "Português"},
                                                 {21, "ItButton", "Italiano"},
                                                 {15, "DeButton", "Deutsch"}}};

// The built popup over a text table whose row "English" holds each language's own name, and a
// device speaking Italian.
class LanguagePopupTest : public UITestSupport::PopupCanvasTest {
 protected:
  LanguagePopupTest() {
    device_.SetLanguage(21);
    auto* texts = host_->CreateNode("LocalizationManager")->AddComponent<Fenra::LocalizationManager>();
    Fenra::LocalizedText names{"English", {}};
    // Adds one text per language to the single row, keyed by the language's number, so a label can
    // show its own language's name whichever language is selected.
    for (const Language& language : kLanguages) names.translatedTexts.push_back({language.number, language.name});
    texts->localizedTexts = {names};
    popup_ = Fenra::BuildLanguagePopup(&host_->SceneRoot());
    // The subscription is held in a member declared after the counter, so it is destroyed before
    // the counter that its callback raises.
    languageChanges_ = Fenra::PrefsHelper::onSelectedLanguageChanged.Subscribe([this] { ++changes_; });
  }

  // The names in kLanguages must match the node names of the built popup, because the found node
  // is used at once.
  Fenra::UI::Base::Button* ButtonOf(const Language& language) const {
    return popup_->GetNode()
        ->Find(std::string("Popup/Panel/Languages/") + language.button)
        ->GetComponent<Fenra::UI::Base::Button>();
  }
  std::string LabelOf(const Language& language) const {
    return popup_->GetNode()
        ->Find(std::string("Popup/Panel/Languages/") + language.button + "/Label")
        ->GetComponent<Engine::UI::Text>()
        ->GetText();
  }
  void Tap(const std::string& path) { host_->Events().Tap(CenterOf(popup_->GetNode(), path.c_str())); }
  // Advancing by 1.0 carries the popup past its show animation, after which taps and the back key
  // are expected to work.
  void ShowAndSettle() {
    popup_->Show();
    host_.Advance(1.0);
  }

  TestSupport::FakeDevice device_;
  LanguagePopup* popup_ = nullptr;
  int changes_ = 0;
  Engine::Subscription languageChanges_;
};

TEST_F(LanguagePopupTest, TheShownPopupLabelsEveryLanguageInItselfAndMarksOnlyTheSelectedOne) {
  ASSERT_NE(popup_, nullptr);
  ASSERT_EQ(LanguagePopup::Instance(), popup_);
  // 99 is no language of the game: all seven stay Passive.
  for (const int selected : {10, 37, 15, 99}) {
    SCOPED_TRACE(selected);
    // Writes the setting directly, without a tap, so the popup has to read it again at each show.
    // That also keeps the change counter at 0 through all four rounds.
    store_.SetInt(Fenra::PrefKeys::SelectedLanguage, selected);
    ShowAndSettle();
    ASSERT_TRUE(popup_->IsShowing());
    for (const Language& language : kLanguages) {
      SCOPED_TRACE(language.button);
      EXPECT_EQ(LabelOf(language), language.name) << "the labels do not follow the selected language";
      EXPECT_EQ(ButtonOf(language)->State(), language.number == selected ? UIState::Active : UIState::Passive);
      EXPECT_EQ(popup_->GetNode()
                    ->Find(std::string("Popup/Panel/Languages/") + language.button + "/Selected")
                    ->ActiveSelf(),
                language.number == selected);
    }
    popup_->Hide();
    host_.Advance(1.0);
    EXPECT_FALSE(popup_->IsShowing());
  }
  EXPECT_EQ(changes_, 0) << "showing the popup changes no language";
}

TEST_F(LanguagePopupTest, EachLanguageButtonSavesItsNumberRaisesTheChangeAndCloses) {
  store_.SetInt(Fenra::PrefKeys::SelectedLanguage, 10);
  int expectedChanges = 0;
  // English last: the language already selected is saved again and the change raised again.
  std::vector<Language> order(kLanguages.begin() + 1, kLanguages.end());
  // The first English tap replaces German (15), and the second finds 10 already saved. With the
  // six other languages that makes eight taps, which must raise eight changes.
  order.push_back(kLanguages[0]);
  order.push_back(kLanguages[0]);
  for (const Language& language : order) {
    SCOPED_TRACE(language.button);
    ShowAndSettle();
    ASSERT_TRUE(Pushed(popup_, &LanguagePopup::OnClickClose));
    Tap(std::string("Popup/Panel/Languages/") + language.button);
    // No time passes between the tap and these checks: saving, raising the change, removing the
    // close action and marking the button all happen within the tap. Only the hiding takes longer.
    EXPECT_EQ(store_.GetInt(Fenra::PrefKeys::SelectedLanguage), language.number);
    EXPECT_EQ(changes_, ++expectedChanges);
    EXPECT_FALSE(Pushed(popup_, &LanguagePopup::OnClickClose));
    EXPECT_EQ(ButtonOf(language)->State(), UIState::Active);
    host_.Advance(1.0);
    EXPECT_FALSE(popup_->IsShowing());
  }
}

TEST_F(LanguagePopupTest, TheBackKeyIsOffWhileThePopupAnimatesAndClosesItOnceShown) {
  store_.SetInt(Fenra::PrefKeys::SelectedLanguage, 37);
  popup_->Show();
  EXPECT_FALSE(buttons_->canClickBack());
  // The back press is sent although canClickBack() is false, to show that the handler itself
  // ignores it and leaves the close action in the list.
  buttons_->OnClickBackButton();
  EXPECT_TRUE(Pushed(popup_, &LanguagePopup::OnClickClose)) << "a back press during the show does nothing";
  host_.Advance(1.0);
  ASSERT_TRUE(buttons_->canClickBack());
  ASSERT_TRUE(popup_->IsShowing());
  buttons_->OnClickBackButton();
  EXPECT_FALSE(Pushed(popup_, &LanguagePopup::OnClickClose));
  EXPECT_FALSE(buttons_->canClickBack()) << "the back key is off while the popup hides";
  host_.Advance(1.0);
  EXPECT_TRUE(buttons_->canClickBack());
  EXPECT_FALSE(popup_->IsShowing());
  EXPECT_EQ(store_.GetInt(Fenra::PrefKeys::SelectedLanguage), 37) << "closing keeps the language";
}

TEST_F(LanguagePopupTest, OpeningTwiceKeepsOneCloseAndTheCloseButtonCloses) {
  ShowAndSettle();
  // The popup is already open here. A second close action from this call would stay in the list
  // after the popup had closed.
  popup_->Show();
  host_.Advance(1.0);
  // This is a reference to the live list, so the check for emptiness at the end sees the state
  // after closing.
  const auto& actions = buttons_->onBackButtonPressActions;
  EXPECT_EQ(std::count(actions.begin(), actions.end(),
                       Fenra::Events::BackAction::Of(popup_, &LanguagePopup::OnClickClose)),
            1);
  Tap("Popup/Panel/CloseButton");
  host_.Advance(1.0);
  EXPECT_FALSE(popup_->IsShowing());
  EXPECT_TRUE(actions.empty());
}

TEST_F(LanguagePopupTest, WithNothingSavedTheDeviceLanguageIsSavedAndMarked) {
  // With no saved number the popup falls back to the device's language, which the fixture set to
  // 21, and showing it is enough to save that number without a tap.
  store_.DeleteKey(Fenra::PrefKeys::SelectedLanguage);
  ShowAndSettle();
  EXPECT_EQ(store_.GetInt(Fenra::PrefKeys::SelectedLanguage), 21);
  EXPECT_EQ(ButtonOf(kLanguages[5])->State(), UIState::Active);
  EXPECT_EQ(ButtonOf(kLanguages[0])->State(), UIState::Passive);
}

}  // namespace
