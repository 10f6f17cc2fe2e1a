#pragma once

namespace Fenra {

// The sections of the shop popup, in list order.
enum class ShopTab { Special = 0, Gold = 1, Ticket = 2, Hint = 3 };

}  // namespace Fenra
