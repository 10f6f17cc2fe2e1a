#include "engine/prefs_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/popups/connection_failed_canvas_prefab.h"
#include "game/menus/shop/hint_buy_canvas.h"
#include "game/menus/shop/hint_buy_canvas_prefab.h"
#include "game/popups/loading_canvas.h"
#include "game/popups/loading_canvas_prefab.h"
#include "game/menus/rating/rate_us_canvas.h"
#include "game/menus/rating/rate_us_canvas_prefab.h"
#include "game/menus/shop/shop_popup.h"
#include "game/menus/shop/shop_popup_prefab.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Fenra::Events::BackAction;
using Fenra::Events::ButtonManager;
using namespace Fenra::Extensions::Database::ExtensionMethods;

class PopupCanvasTest : public UITestSupport::UIFixture {
 protected:
  PopupCanvasTest() {
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    Fenra::Database::Wallet::Wallet::Unload();
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<ButtonManager>();
  }
  ~PopupCanvasTest() override {
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  template <class T>
  bool Pushed(T* popup, void (T::*method)()) const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return std::count(actions.begin(), actions.end(), BackAction::Of(popup, method)) > 0;
  }
  Engine::Vector2 CenterOf(Engine::Node* root, const char* path) const {
    return Engine::UI::RectTransform::Of(root->Find(path))->WorldRect().Center();
  }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  ButtonManager* buttons_ = nullptr;
};

TEST_F(PopupCanvasTest, TheLoadingOverlaySwitchesTheBackKeyOffWhileItIsUp) {
  Fenra::LoadingCanvas* loading = Fenra::BuildLoadingCanvas(&host_->SceneRoot());
  ASSERT_NE(loading, nullptr);
  Fenra::UI::UIElement* overlay = loading->uiElement.Get();
  overlay->SetShowAnimations({Ref(AddAnimation(canvas_, "loading show", 0.3f))});
  overlay->SetHideAnimations({Ref(AddAnimation(canvas_, "loading hide", 0.3f))});
  EXPECT_FALSE(loading->IsShowing());

  Engine::Task<void> shown = loading->Show();
  EXPECT_FALSE(buttons_->canClickBack);
  EXPECT_FALSE(shown.IsCompleted());
  ASSERT_TRUE(RunUntilDone(shown));
  EXPECT_TRUE(loading->IsShowing());

  Engine::Task<void> again = loading->Show();
  EXPECT_TRUE(again.IsCompleted()) << "already shown";

  Engine::Task<void> hidden = loading->Hide();
  host_.Advance(0.1);
  EXPECT_FALSE(buttons_->canClickBack) << "the back key comes back only once hidden";
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_TRUE(buttons_->canClickBack);
  EXPECT_FALSE(loading->IsShowing());
}

TEST_F(PopupCanvasTest, TheConnectionNoticeCompletesOnlyOnceThePlayerHasClosedIt) {
  Fenra::ConnectionFailedCanvas* notice = Fenra::BuildConnectionFailedCanvas(&host_->SceneRoot());
  ASSERT_NE(notice, nullptr);
  Engine::Task<void> shown = notice->Show();
  host_.Advance(1.0);
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_TRUE(notice->IsShowing());
  EXPECT_TRUE(Pushed(notice, &Fenra::ConnectionFailedCanvas::Hide));

  Engine::Task<void> second = notice->Show();
  EXPECT_TRUE(second.IsCompleted()) << "already shown";
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);

  host_->Events().Tap(CenterOf(notice->GetNode(), "Popup/Panel/OkButton"));
  ASSERT_TRUE(RunUntilDone(shown, 0.5));
  EXPECT_FALSE(notice->IsShowing());
  EXPECT_FALSE(Pushed(notice, &Fenra::ConnectionFailedCanvas::Hide));
}

TEST_F(PopupCanvasTest, TheRatingPromptRespectsAPastRatingAndShowsItsLaterButtonAfterTwoSeconds) {
  Fenra::RateUsCanvas* prompt = Fenra::BuildRateUsCanvas(&host_->SceneRoot());
  ASSERT_NE(prompt, nullptr);
  struct Case {
    const char* name;
    int hasRate;
    bool force;
    bool shown;
  };
  const Case cases[] = {
      {"rated already, forced", 1, true, false},
      {"not rated, not forced, no remote gate", 0, false, false},
      {"not rated, forced", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_.SetInt(Fenra::PrefKeys::HasRate, c.hasRate);
    prompt->Show(c.force);
    host_.Frame();
    EXPECT_EQ(prompt->IsShowing(), c.shown);
    EXPECT_EQ(Pushed(prompt, &Fenra::RateUsCanvas::Hide), c.shown);
  }
  Engine::Node* later = prompt->laterButton.Get();
  EXPECT_FALSE(later->ActiveSelf());
  host_.Advance(1.5);
  EXPECT_FALSE(later->ActiveSelf());
  host_.Advance(0.6);
  EXPECT_TRUE(later->ActiveSelf());
  EXPECT_EQ(prompt->SelectedStars(), 0);

  host_->Events().Tap(CenterOf(prompt->GetNode(), "Popup/Panel/LaterButton"));
  host_.Frame();
  EXPECT_FALSE(prompt->IsShowing());
  EXPECT_FALSE(Pushed(prompt, &Fenra::RateUsCanvas::Hide));
}

TEST_F(PopupCanvasTest, TheHintPopupRunsOnHideEveryTimeItHides) {
  Fenra::HintBuyCanvas* popup = Fenra::BuildHintBuyCanvas(&host_->SceneRoot());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Fenra::HintBuyCanvas::Instance(), popup);
  int hides = 0;
  popup->onHide = [&hides] { ++hides; };
  for (ItemType type : {ItemType::Hint_Remove, ItemType::Hint_Fifty_Fifty}) {
    SCOPED_TRACE(static_cast<int>(type));
    popup->Show(type);
    host_.Frame();
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(popup->targetType, type);
    EXPECT_TRUE(Pushed(popup, &Fenra::HintBuyCanvas::Hide));
    buttons_->OnClickBackButton();
    host_.Frame();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(Pushed(popup, &Fenra::HintBuyCanvas::Hide));
  }
  EXPECT_EQ(hides, 2);
}

TEST_F(PopupCanvasTest, AHintWithoutAPriceIsNeverGivenAway) {
  Fenra::HintBuyCanvas* popup = Fenra::BuildHintBuyCanvas(&host_->SceneRoot());
  SetCount(ItemType::Coin, 500);
  const int hints = Count(ItemType::Hint_Remove);
  popup->Show(ItemType::Hint_Remove);
  popup->OnClickBuy1();
  EXPECT_EQ(Count(ItemType::Hint_Remove), hints);
  EXPECT_EQ(Count(ItemType::Coin), 500);
  EXPECT_TRUE(log_.Contains("the hint has no price", Engine::LogLevel::Error));
}

TEST_F(PopupCanvasTest, TheShopCompletesWhenClosedAndScrollsToItsTab) {
  Fenra::ShopPopup* shop = Fenra::BuildShopPopup(&host_->SceneRoot());
  ASSERT_NE(shop, nullptr);
  Engine::Task<void> shown = shop->Show(Fenra::ShopTab::Ticket);
  host_.Advance(0.5);
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_EQ(shop->CurrentTab(), Fenra::ShopTab::Ticket);
  EXPECT_GT(shop->content.Get()->AnchoredPosition().y, 0.0f);
  shop->Hide();
  ASSERT_TRUE(RunUntilDone(shown, 0.5));
  EXPECT_FALSE(Pushed(shop, &Fenra::ShopPopup::Hide));
}

}  // namespace
