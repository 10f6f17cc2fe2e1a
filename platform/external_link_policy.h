#pragma once

#include <string>

namespace Platform {

// Which addresses the game hands to the world outside it: web pages (http, https) and mail links
// (mailto), nothing else (no file:, no custom schemes, no script). A web address needs a host after
// "//"; no address may hold blanks or control characters, which a well-formed (escaped) link never
// does.
class ExternalLinkPolicy {
 public:
  ExternalLinkPolicy() = delete;

  // Whether the address may be handed on; when not, the reason goes to *reason (may be null).
  static bool Allows(const std::string& url, std::string* reason);
  // Allows, with a refusal logged as a warning of ExternalLinks.OpenUrl.
  static bool AllowsOrWarns(const std::string& url);
};

}  // namespace Platform
