#include "game/menus/shop/shop_button.h"

#include "game/menus/shop/shop_popup.h"
#include "game/util/guard.h"

namespace Fenra {

void ShopButton::OnPointerDown() {
  Button::OnPointerDown();
  if (!showPopup_) return;
  ShopPopup* shop = ShopPopup::Instance();
  if (shop == nullptr) return Guard::Fail("ShopButton.OnPointerDown", "there is no shop popup");
  // As work of the popup: the button's screen may go away while the shop is open.
  shop->StartTask(shop->Show(ShopTab::Special));
}

}  // namespace Fenra
