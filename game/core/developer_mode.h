#pragma once

#include <string_view>

namespace Fenra {

// Whether the developer-only keys of the menus work (the setting "developerMode", off unless a
// settings layer turns it on). The app sets it at start-up from the settings; the game only asks.
class DeveloperMode {
 public:
  DeveloperMode() = delete;

  // The setting that turns the developer keys on.
  static constexpr std::string_view Setting = "developerMode";

  static bool IsOn();
  static void Set(bool on);
};

}  // namespace Fenra
