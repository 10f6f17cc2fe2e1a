#pragma once

#include "engine/math.h"

#include <string_view>

namespace Engine::UI {
class Text;
}

namespace FenraStudio::FenraLibs::GDPR {

// What the privacy panels' sentences do on a click: open the link of the label under the screen
// point (world units) with the platform's URL opener (Platform::ExternalLinks::Current, whose link
// policy refuses what is not a web or mail address). A click beside the links does nothing.
//
// The app-open ad's safe-exit flag is left as it is: coming back from a terms or privacy page
// counts as the player leaving on their own.
//
// Whether a link was handed on; a missing label or opener, and an address that could not be
// handed on, are logged under the operation.
bool OpenTextLinkAt(const Engine::UI::Text* label, Engine::Vector2 screenPoint, std::string_view operation);

}  // namespace FenraStudio::FenraLibs::GDPR
