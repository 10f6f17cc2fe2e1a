/*
 * Looks a named setting up in the current engine settings on each call.
 */
#include "game/menus/settings/settings_links.h"

#include "engine/settings.h"

namespace Fenra {

std::string SettingsLinks::Read(const char* setting) { return Engine::Settings::Current().GetString(setting); }

}  // namespace Fenra
