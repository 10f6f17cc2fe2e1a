/*
 * Checks the rating prompt from its opening to its closing: when it may appear, how the stars
 * light, and what a submit stores, reports and opens. The tests reach it by taps through the event
 * system or by calling its handlers directly, then read the preferences, the recorded analytics
 * and the recorded links. A stored rating keeps the prompt from opening, even when forced, so a
 * test that opens it again after a submit must delete that key first.
 */
#include "game/menus/rating/rate_us_canvas.h"
#include "game/menus/rating/rate_us_canvas_prefab.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/ui/event_system.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/remote_config_manager.h"
#include "game/ui/ui_element.h"
#include "tests/support/recording_external_links.h"
#include "tests/game/ui/popup_fixture.h"
#include "tests/support/fake_analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;
using UITestSupport::PopupCanvasTest;


// The address serves twice: the fixture puts it in the settings, and the submit test expects
// exactly this text among the opened links.
constexpr const char* kStore = "https://store.example/tallyquest";

// The prompt with the remote configuration (for its rating events), a store address and a
// recording link service.
class RateUsCanvasTest : public PopupCanvasTest {
 protected:
  RateUsCanvasTest() {
    // The flag is sampled at the moment a link is handed over. Reading it after the submit could
    // not tell whether it was raised before or after the page opened.
    links_.onOpen = [this](const std::string&) { safeExitWhenOpened_.push_back(AppOpenAdManager::IsSafeExit); };
    AppOpenAdManager::IsSafeExit = false;
    settings_.Set("storeUrl", kStore);
    previousSettings_ = Engine::Settings::SetCurrent(&settings_);
    host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    prompt_ = Fenra::BuildRateUsCanvas(&host_->SceneRoot());
    host_.Frame();
  }
  ~RateUsCanvasTest() override {
    // The settings pointer must go back before settings_ is destroyed, or the current settings
    // would point at a dead object. The safe-exit flag is static, so it is lowered for the next
    // test too.
    Engine::Settings::SetCurrent(previousSettings_);
    AppOpenAdManager::IsSafeExit = false;
  }

  void Open() {
    // The prompt is forced, because without the force and without a remote gate it stays closed.
    // The 2.5 seconds also take it past the two-second delay of the later button.
    prompt_->Show(true);
    host_.Advance(2.5);
    ASSERT_TRUE(prompt_->IsShowing());
  }
  void Tap(const std::string& path) {
    host_->Events().Tap(CenterOf(prompt_->GetNode(), path.c_str()));
    host_.Frame();
  }
  std::vector<bool> LitStars() const {
    std::vector<bool> lit;
    for (const auto& star : prompt_->stars) lit.push_back(star.Get()->ActiveSelf());
    return lit;
  }
  bool SubmitShown() const { return prompt_->submitButton.Get()->IsActive(); }

  TestSupport::FakeAnalytics analytics_;
  TestSupport::RecordingExternalLinks links_;
  // Whether the safe-exit flag stood as each address was handed over.
  std::vector<bool> safeExitWhenOpened_;
  Engine::Settings settings_;
  const Engine::Settings* previousSettings_ = nullptr;
  Fenra::RateUsCanvas* prompt_ = nullptr;
};

TEST_F(RateUsCanvasTest, RespectsAPastRatingAndShowsItsLaterButtonAfterTwoSeconds) {
  struct Case {
    const char* name;
    int hasRate;
    bool force;
    bool shown;
  };
  // The order matters, because the checks after the loop carry on with the prompt the last case
  // opened. A case that leaves it closed must not be put at the end.
  const Case cases[] = {
      {"rated already, forced", 1, true, false},
      {"not rated, not forced, no remote gate", 0, false, false},
      {"not rated, forced", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_.SetInt(Fenra::PrefKeys::HasRate, c.hasRate);
    prompt_->Show(c.force);
    host_.Frame();
    EXPECT_EQ(prompt_->IsShowing(), c.shown);
    EXPECT_EQ(Pushed(prompt_, &Fenra::RateUsCanvas::Hide), c.shown);
  }
  Fenra::UI::UIElement* later = prompt_->laterButton.Get();
  EXPECT_FALSE(later->IsActive());
  EXPECT_FALSE(SubmitShown());
  // The two waits lie on either side of the two seconds: the button is still hidden after 1.5 and
  // shown after 2.1.
  host_.Advance(1.5);
  EXPECT_FALSE(later->IsActive());
  host_.Advance(0.6);
  EXPECT_TRUE(later->IsActive());
  EXPECT_EQ(prompt_->selectedStar, 0);
  EXPECT_EQ(LitStars(), std::vector<bool>(5, false));

  Tap("Popup/Panel/LaterButton");
  EXPECT_FALSE(prompt_->IsShowing());
  EXPECT_FALSE(Pushed(prompt_, &Fenra::RateUsCanvas::Hide));
  // Putting the prompt off stores no rating and sends no event, so the player can be asked again.
  EXPECT_NE(store_.GetInt(Fenra::PrefKeys::HasRate), 1);
  EXPECT_TRUE(analytics_.Names().empty());
}

TEST_F(RateUsCanvasTest, AStarLightsItselfAndThoseBeforeItAndBringsTheSubmitButton) {
  Open();
  EXPECT_FALSE(SubmitShown());
  Tap("Popup/Panel/Stars/Star5");
  EXPECT_EQ(prompt_->selectedStar, 5);
  EXPECT_EQ(LitStars(), std::vector<bool>(5, true));
  // The submit button needs a moment to come in after the first star. When the choice changes
  // later it is already there, so the second tap is checked without a wait.
  host_.Advance(0.5);
  EXPECT_TRUE(SubmitShown());
  // A change of mind from five stars to two turns the last three off again.
  Tap("Popup/Panel/Stars/Star2");
  EXPECT_EQ(prompt_->selectedStar, 2);
  EXPECT_EQ(LitStars(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(SubmitShown());
}

TEST_F(RateUsCanvasTest, SubmittingMarksTheGameRatedSendsTheEventAndOpensTheStoreFromFourStars) {
  struct Case {
    int stars;
    const char* event;
    bool opensStore;
  };
  const Case cases[] = {
      {1, "c_rateus_onestar", false},  {2, "c_rateus_twostar", false}, {3, "c_rateus_threestar", false},
      {4, "c_rateus_fourstar", true},  {5, "c_rateus_fivestar", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    // Each pass starts clean. The rating stored by the pass before would keep the prompt closed,
    // and its links and flag samples would be compared with the wrong case.
    store_.DeleteKey(Fenra::PrefKeys::HasRate);
    AppOpenAdManager::IsSafeExit = false;
    links_.urls.clear();
    safeExitWhenOpened_.clear();
    // The analytics record is not cleared between passes, so the number of events is compared with
    // the count before the submit and the name with the last entry.
    const int eventsBefore = static_cast<int>(analytics_.Names().size());
    Open();
    Tap("Popup/Panel/Stars/Star" + std::to_string(c.stars));
    host_.Advance(0.5);
    Tap("Popup/Panel/SubmitButton");
    host_.Advance(0.5);
    EXPECT_EQ(store_.GetInt(Fenra::PrefKeys::HasRate), 1);
    const std::vector<std::string> names = analytics_.Names();
    ASSERT_EQ(static_cast<int>(names.size()), eventsBefore + 1);
    EXPECT_EQ(names.back(), c.event);
    EXPECT_EQ(links_.urls, c.opensStore ? std::vector<std::string>{kStore} : std::vector<std::string>{});
    // The flag stands before the store page opens, so the return shows no app-open ad.
    EXPECT_EQ(safeExitWhenOpened_, c.opensStore ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(AppOpenAdManager::IsSafeExit, c.opensStore);
    EXPECT_FALSE(prompt_->IsShowing());
    EXPECT_FALSE(Pushed(prompt_, &Fenra::RateUsCanvas::Hide));
  }
  EXPECT_TRUE(links_.shares.empty());
}

TEST_F(RateUsCanvasTest, ASecondSubmitWhileThePromptHidesChangesNothing) {
  Open();
  // The handlers are called directly, with no frame between the two submits, so the second one
  // arrives while the prompt is still on its way out.
  prompt_->OnSelectFiveStar();
  prompt_->OnClickSubmit();
  prompt_->OnClickSubmit();
  host_.Advance(0.5);
  EXPECT_EQ(analytics_.Count("c_rateus_fivestar"), 1);
  EXPECT_EQ(links_.urls.size(), 1u);
  // Nor does a submit without a chosen star, which would mark the game rated for nothing.
  store_.DeleteKey(Fenra::PrefKeys::HasRate);
  // The first round chose five stars, and the reopened prompt has to have forgotten them. If the
  // choice carried over, this submit would count as a rating.
  Open();
  prompt_->OnClickSubmit();
  EXPECT_NE(store_.GetInt(Fenra::PrefKeys::HasRate), 1);
  EXPECT_TRUE(prompt_->IsShowing());
}

TEST_F(RateUsCanvasTest, WithoutAStoreAddressFiveStarsOpenNothingAndLeaveTheFlagDown) {
  // The setting changes after the prompt was built, so the prompt has to look the address up later
  // than that.
  settings_.Set("storeUrl", "");
  Open();
  prompt_->OnSelectFiveStar();
  prompt_->OnClickSubmit();
  EXPECT_TRUE(links_.urls.empty());
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit);
  // The rating is stored although no page opens, so the mark does not depend on the store link.
  EXPECT_EQ(store_.GetInt(Fenra::PrefKeys::HasRate), 1);
  EXPECT_TRUE(log_.Contains("the store page address is not set"));
}

TEST_F(RateUsCanvasTest, TheBackKeyClosesThePromptWithoutRating) {
  Open();
  // A star is chosen but not submitted. Choosing alone must not store a rating, even at four
  // stars, where a submit would open the store.
  prompt_->OnSelectFourStar();
  buttons_->OnClickBackButton();
  host_.Advance(0.5);
  EXPECT_FALSE(prompt_->IsShowing());
  EXPECT_NE(store_.GetInt(Fenra::PrefKeys::HasRate), 1);
  EXPECT_TRUE(links_.urls.empty());
}

}  // namespace
