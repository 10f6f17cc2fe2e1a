/*
 * Passes an address that ExternalLinkPolicy admits to SDL and puts shared text on the clipboard,
 * turning a refusal by SDL into a logged warning and a false or kShareFailed result.
 */
#include "platform/sdl/sdl_external_links.h"

#include "engine/log.h"
#include "platform/external_link_policy.h"

#include <SDL.h>

namespace Platform {

bool SdlExternalLinks::OpenUrl(const std::string& url) {
  if (!ExternalLinkPolicy::AllowsOrWarns(url)) return false;
  if (SDL_OpenURL(url.c_str()) != 0) {
    // Only SDL's error text is added to the message, not the address.
    Engine::Log::Operation(Engine::LogLevel::Warning, "ExternalLinks.OpenUrl",
                           std::string("the system could not open the address: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::string SdlExternalLinks::Share(const std::string& /*subject*/, const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "ExternalLinks.Share",
                           std::string("the clipboard refused the text: ") + SDL_GetError());
    return kShareFailed;
  }
  return kShareCopied;
}

}  // namespace Platform
