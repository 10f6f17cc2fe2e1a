#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Which addresses the game hands to the world outside it: web pages (http, https), mail links
// (mailto) and the device store's page of an app ("market://details?id=" and a package name,
// nothing else under market:), nothing else (no file:, no other custom schemes, no script). A web
// address needs a host after "//"; no address may hold blanks or control characters, which a
// well-formed (escaped) link never does.
class ExternalLinkPolicy {
 public:
  ExternalLinkPolicy() = delete;

  // Whether the address may be handed on; when not, the reason goes to *reason (may be null).
  static bool Allows(const std::string& url, std::string* reason);
  // Allows, with a refusal logged as a warning of ExternalLinks.OpenUrl.
  static bool AllowsOrWarns(const std::string& url);

  // What precedes the package name in a link to the device store's page of an app.
  static constexpr std::string_view kStorePagePrefix = "market://details?id=";
  // Whether the text is an Android package name: at least two segments joined by ".", each a
  // letter then letters, digits or "_" (ASCII), 255 characters at most.
  static bool IsPackageName(std::string_view text);
};

}  // namespace Platform
