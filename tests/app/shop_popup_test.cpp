// The shop popup on the real game: the hint purchase popup opens it when the coins do not reach a
// hint's price; its free coin pack pays the shop-return amount for a rewarded ad of the simulated
// ad network, and closing it brings up the shop-return offer before the popup counts as closed.
#include "app/application.h"
#include "engine/host.h"
#include "engine/node.h"
#include "game/data/item_extensions.h"
#include "game/menus/shop/hint_buy_canvas.h"
#include "game/menus/shop/rewarded_coin_module.h"
#include "game/menus/shop/shop_popup.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;

constexpr const char* kBuyOne = "HintBuyCanvas/Popup/Panel/Buy1Button";
constexpr const char* kCoinPack = "ShopPopup/Popup/Panel/List/Content/Special/CoinPack/WatchButton";
constexpr const char* kCloseShop = "ShopPopup/Popup/Panel/CloseButton";
constexpr const char* kCloseOffer = "RewardedCoinModule/Popup/Panel/CloseButton";
constexpr const char* kOffer = "RewardedCoinModule/Popup";

class ShopPopupRunTest : public AppTests::MenuRunTest {
 protected:
  ShopPopupRunTest() : MenuRunTest("shop-popup") {}

  bool Active(const char* path) const {
    const Engine::Node* node = app_->GetHost().Find(path);
    return node != nullptr && node->ActiveInHierarchy();
  }
};

TEST_F(ShopPopupRunTest, TheCoinPackPaysForARewardedAdAndClosingThePopupBringsUpTheShopReturnOffer) {
  Fenra::HintBuyCanvas* hints = Fenra::HintBuyCanvas::Instance();
  Fenra::ShopPopup* shop = Fenra::ShopPopup::Instance();
  ASSERT_NE(hints, nullptr);
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(Fenra::RewardedCoinModule::Instance(), nullptr);
  Items::SetCount(ItemType::Coin, 0);
  hints->Show(ItemType::Hint_Remove);
  Run(std::string("run 1000\ntap ") + kBuyOne + "\nrun 1000\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(shop->IsShowing()) << "too few coins open the shop";
  EXPECT_EQ(shop->CurrentTab(), Fenra::ShopTab::Special);

  // The simulated rewarded ad runs its 4 s, then the coins fly.
  Run(std::string("tap ") + kCoinPack + "\nrun 6000\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Items::Count(ItemType::Coin), 25);

  Run(std::string("tap ") + kCloseShop + "\nrun 1000\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(shop->IsShowing());
  EXPECT_TRUE(Active(kOffer)) << "closing the shop brings up the shop-return offer";
  EXPECT_TRUE(shop->isShow) << "the popup counts as open until the offer has closed";
  Run(std::string("tap ") + kCloseOffer + "\nrun 1000\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Active(kOffer));
  EXPECT_FALSE(shop->isShow);
  EXPECT_EQ(Items::Count(ItemType::Coin), 25);
}

}  // namespace
