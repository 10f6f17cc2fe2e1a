/*
 * Turns a click on a label into an opened link: the label yields the address under the point, the
 * platform's link service receives it, and a step that cannot go on ends the attempt with false.
 */
#include "game/ads/text_link_opener.h"

#include "engine/ui/text.h"
#include "game/util/guard.h"
#include "platform/external_links.h"

#include <optional>
#include <string>

namespace FenraStudio::FenraLibs::GDPR {

bool OpenTextLinkAt(const Engine::UI::Text* label, Engine::Vector2 screenPoint, std::string_view operation) {
  if (label == nullptr) return Fenra::Guard::Fail(operation, "there is no label to find a link in", false);
  const std::optional<std::string> address = label->LinkAt(screenPoint);
  // Not logged, unlike the other exits.
  if (!address) return false;
  Platform::ExternalLinks* links = Platform::ExternalLinks::Current();
  if (links == nullptr) return Fenra::Guard::Fail(operation, "there is no link service", false);
  if (!links->OpenUrl(*address)) return Fenra::Guard::Warn(operation, "the link could not be opened", false);
  return true;
}

}  // namespace FenraStudio::FenraLibs::GDPR
