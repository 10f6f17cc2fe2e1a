#include "platform/logged_external_links.h"

#include "engine/log.h"
#include "platform/external_link_policy.h"

namespace Platform {

bool LoggedExternalLinks::OpenUrl(const std::string& url) {
  std::string reason;
  if (!ExternalLinkPolicy::Allows(url, &reason)) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "ExternalLinks.OpenUrl", "refused: " + reason);
    return false;
  }
  Engine::Log::Info("would open {}", url);
  return true;
}

std::string LoggedExternalLinks::Share(const std::string& subject, const std::string& text) {
  Engine::Log::Info("would share {}: {}", subject, text);
  return kShareResult;
}

}  // namespace Platform
