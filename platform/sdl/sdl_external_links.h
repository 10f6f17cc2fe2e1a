#pragma once

#include "platform/external_links.h"

#include <string>

namespace Platform {

// External links on the desktop: an allowed address (ExternalLinkPolicy) goes to the system's
// handler through SDL_OpenURL (the browser, the mail program); any other is refused with a
// warning. A share has no sheet to open here: the shared text (without its subject, which only a
// mail would carry) is copied to the clipboard and the answer is "Copied", which the game tells
// the player. Main thread only; SDL's video subsystem must be up for the clipboard.
class SdlExternalLinks final : public ExternalLinks {
 public:
  bool OpenUrl(const std::string& url) override;
  std::string Share(const std::string& subject, const std::string& text) override;
};

}  // namespace Platform
