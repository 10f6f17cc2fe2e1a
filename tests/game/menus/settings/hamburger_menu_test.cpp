/*
 * Checks the side drawer with its setting toggles and home action, and the coin bank popup. The
 * drawer tests follow its entries on the back-key stack: while enabled it keeps a home entry
 * there, and opening it puts a hide entry on top. Home therefore waits for an open drawer to
 * close, whether it is asked for by the back key or by the button.
 */
#include "game/menus/settings/hamburger_menu.h"
#include "game/menus/settings/hamburger_menu_prefab.h"

#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "game/core/pref_keys.h"
#include "game/menus/settings/coin_bank_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/ui_element.h"
#include "tests/game/ui/popup_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fenra::HamburgerMenu;
using State = Fenra::Enums::UI::State;

// The drawer on the popup fixture's canvas, with its home action counted.
class HamburgerMenuTest : public UITestSupport::PopupCanvasTest {
 protected:
  HamburgerMenuTest() {
    parts_ = Fenra::BuildHamburgerMenu(canvas_);
    // The home action is counted instead of leaving the scene, so a test can tell whether it ran
    // too early, once or twice.
    parts_.menu->onClickHome.AddListener([this] { ++homes_; });
    // Enabled again now that the scene is complete: the drawer starts closed.
    parts_.menu->SetEnabled(false);
    parts_.menu->SetEnabled(true);
    host_.Frame();
  }

  void Tap(const std::string& path) {
    host_->Events().Tap(CenterOf(parts_.menu->GetNode(), path.c_str()));
    host_.Frame();
  }
  void Open() {
    // The drawer is opened by its button like a player would, and the half second lets it slide
    // in; the taps on its rows need it in place.
    Tap("MenuButton");
    host_.Advance(0.5);
  }
  Fenra::UI::Base::Button* Toggle(const char* row) const {
    return parts_.menu->GetNode()->Find(std::string("Drawer/Panel/") + row + "/Toggle")
        ->GetComponent<Fenra::UI::Base::Button>();
  }

  Fenra::HamburgerMenuParts parts_;
  int homes_ = 0;
};

TEST_F(HamburgerMenuTest, AFreshInstallShowsMusicAndSoundOnAndVibrationOff) {
  ASSERT_NE(parts_.menu, nullptr);
  EXPECT_FALSE(parts_.menu->IsOpen());
  EXPECT_TRUE(Pushed(parts_.menu, &HamburgerMenu::OnClickHome));
  Open();
  ASSERT_TRUE(parts_.menu->IsOpen());
  // Selected stands for a setting that is on and Active for one that is off. Nothing has been
  // stored yet, so these states come from the defaults.
  EXPECT_EQ(Toggle("MusicRow")->State(), State::Selected);
  EXPECT_EQ(Toggle("SoundRow")->State(), State::Selected);
  EXPECT_EQ(Toggle("VibrationRow")->State(), State::Active);
}

TEST_F(HamburgerMenuTest, ATogglePressFlipsItsSettingAndRedrawsOnlyItsOwnToggle) {
  // With music on by default, the first tap stores 0 and shows Active, and the second stores 1
  // again. Vibration goes the other way, from off to 1 and back to 0.
  const struct {
    const char* row;
    std::string_view key;
    bool byDefault;
  } cases[] = {
      {"MusicRow", Fenra::PrefKeys::Music, true},
      {"SoundRow", Fenra::PrefKeys::Sound, true},
      {"VibrationRow", Fenra::PrefKeys::Vibration, false},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    std::vector<State> others;
    for (const auto& other : cases) {
      // This compares pointers, not text. It works because both sides come from the same array and
      // its row names differ.
      if (other.row != c.row) others.push_back(Toggle(other.row)->State());
    }
    Tap(std::string("Drawer/Panel/") + c.row + "/Toggle");
    EXPECT_EQ(store_.GetInt(c.key, -1), c.byDefault ? 0 : 1);
    EXPECT_EQ(Toggle(c.row)->State(), c.byDefault ? State::Active : State::Selected);
    // The second loop skips the same row in the same order as the first, so the index finds the
    // state noted for each remaining toggle.
    std::size_t i = 0;
    for (const auto& other : cases) {
      if (other.row != c.row) {
        EXPECT_EQ(Toggle(other.row)->State(), others[i++]) << other.row;
      }
    }
    // The second tap restores the default, so the next case starts with its toggles as they were
    // at the beginning.
    Tap(std::string("Drawer/Panel/") + c.row + "/Toggle");
    EXPECT_EQ(store_.GetInt(c.key, -1), c.byDefault ? 1 : 0);
  }
}

TEST_F(HamburgerMenuTest, TheBackKeyClosesAnOpenDrawerFirstAndThenGoesHome) {
  Open();
  EXPECT_TRUE(Pushed(parts_.menu, &HamburgerMenu::OnClickHide));
  buttons_->OnClickBackButton();
  host_.Advance(0.5);
  EXPECT_FALSE(parts_.menu->IsOpen());
  EXPECT_EQ(homes_, 0) << "only the drawer closes";
  EXPECT_FALSE(Pushed(parts_.menu, &HamburgerMenu::OnClickHide));

  buttons_->OnClickBackButton();
  host_.Frame();
  EXPECT_EQ(homes_, 1) << "the drawer being closed, home comes at once";
}

TEST_F(HamburgerMenuTest, HomeFromTheOpenDrawerWaitsForTheDrawerToClose) {
  Open();
  Tap("Drawer/Panel/HomeButton");
  // The request is only noted while the drawer slides shut. Home runs once, after the drawer has
  // closed.
  EXPECT_EQ(homes_, 0);
  host_.Advance(0.5);
  EXPECT_FALSE(parts_.menu->IsOpen());
  EXPECT_EQ(homes_, 1);
  EXPECT_FALSE(Pushed(parts_.menu, &HamburgerMenu::OnClickHide));
  // Disabling the menu takes its home entry off the stack, so the back key no longer reaches a
  // menu that is switched off.
  parts_.menu->SetEnabled(false);
  EXPECT_FALSE(Pushed(parts_.menu, &HamburgerMenu::OnClickHome));
}

// A coin bank that counts its initialisations and sees whether its show had run by then.
class CountingCoinBank final : public Fenra::CoinBankCanvas {
 public:
  void Initialize() override {
    ++initialized;
    // The state is noted inside the call itself, because afterwards one could not tell whether the
    // node became active before or after the initialisation.
    shownBefore = GetNode()->ActiveSelf();
  }
  int initialized = 0;
  bool shownBefore = false;
};

TEST_F(HamburgerMenuTest, ACoinBankIsTheFirstInstanceAndInitialisesAfterEachShow) {
  Engine::Node* node = canvas_->AddChild("CoinBank");
  auto* bank = node->AddComponent<CountingCoinBank>();
  EXPECT_EQ(Fenra::CoinBankCanvas::Instance(), bank);
  EXPECT_TRUE(bank->setActiveOnComplete);
  auto* second = canvas_->AddChild("SecondBank")->AddComponent<CountingCoinBank>();
  EXPECT_EQ(Fenra::CoinBankCanvas::Instance(), bank) << "the first one created stays the instance";
  EXPECT_NE(second, nullptr);
  // The bank is hidden first, which must not initialise it, so the count starts at 0 and what
  // follows comes from Show alone.
  Engine::Task<void> hidden = bank->ForceHide();
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_EQ(bank->initialized, 0);
  // There is no hide between the two passes, so even a bank that is already shown is initialised
  // again. One initialisation for each Show gives 1 and then 2.
  for (int show = 1; show <= 2; ++show) {
    Engine::Task<void> shown = bank->Show();
    ASSERT_TRUE(RunUntilDone(shown));
    EXPECT_EQ(bank->initialized, show);
    EXPECT_TRUE(bank->shownBefore);
  }
}

}  // namespace
