/*
 * Stands in for opening links and sharing by writing log lines; a URL must first pass
 * ExternalLinkPolicy, while a share is logged unchecked.
 */
#include "platform/logged_external_links.h"

#include "engine/log.h"
#include "platform/external_link_policy.h"

namespace Platform {

bool LoggedExternalLinks::OpenUrl(const std::string& url) {
  if (!ExternalLinkPolicy::AllowsOrWarns(url)) return false;
  Engine::Log::Info("would open {}", url);
  return true;
}

std::string LoggedExternalLinks::Share(const std::string& subject, const std::string& text) {
  Engine::Log::Info("would share {}: {}", subject, text);
  return kShareLogged;
}

}  // namespace Platform
