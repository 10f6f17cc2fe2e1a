#pragma once

#include <string>

namespace Fenra::UI::Modules::Ranks {

// The text in the selected language; the text itself without a localisation manager.
std::string Translated(const std::string& text);

}  // namespace Fenra::UI::Modules::Ranks
