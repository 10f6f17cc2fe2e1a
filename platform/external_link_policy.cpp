/*
 * Decides by text alone whether an address may leave the game. Allows rejects forbidden bytes
 * first, then picks the rule for the scheme, and anything unmatched is refused; AllowsOrWarns adds
 * the log entry.
 */
#include "platform/external_link_policy.h"

#include "engine/log.h"

#include <algorithm>
#include <string_view>

namespace Platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool Refuse(std::string* reason, const char* why) {
  if (reason != nullptr) *reason = why;
  return false;
}

}  // namespace

bool ExternalLinkPolicy::Allows(const std::string& url, std::string* reason) {
  for (const char c : url) {
    // Where char is signed, a UTF-8 byte of 0x80 or more is negative and would pass for a control
    // character without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return Refuse(reason, "the address holds a blank or a control character");
  }
  if (StartsWithNoCase(url, "mailto:")) {
    if (url.size() == std::string_view("mailto:").size()) return Refuse(reason, "the mail link names no address");
    return true;
  }
  if (StartsWithNoCase(url, "market:")) {
    if (url.rfind(kStorePagePrefix, 0) != 0 || !IsPackageName(std::string_view(url).substr(kStorePagePrefix.size()))) {
      return Refuse(reason, "a store link is market://details?id= and a package name, nothing else");
    }
    return true;
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = std::string_view(url).substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = std::string_view(url).substr(7);
  } else {
    return Refuse(reason, "only http, https, mailto and store addresses are opened");
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
    return Refuse(reason, "the address names no host");
  }
  return true;
}

bool ExternalLinkPolicy::IsPackageName(std::string_view text) {
  constexpr std::size_t kLongest = 255;
  if (text.empty() || text.size() > kLongest) return false;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  int segments = 0;
  std::size_t start = 0;
  // The <= gives a trailing dot one more round: "com." (size 4) reaches start 4, finds an empty
  // segment and fails. "com.example" (size 11) ends with start 12 and two segments.
  while (start <= text.size()) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string_view segment = text.substr(start, dot - start);
    if (segment.empty() || !letter(segment.front())) return false;
    for (const char c : segment) {
      if (!letter(c) && !digit(c) && c != '_') return false;
    }
    ++segments;
    start = dot + 1;
  }
  return segments >= 2;
}

bool ExternalLinkPolicy::AllowsOrWarns(const std::string& url) {
  std::string reason;
  if (Allows(url, &reason)) return true;
  // The reason is logged without the address itself.
  Engine::Log::Operation(Engine::LogLevel::Warning, "ExternalLinks.OpenUrl", "refused: " + reason);
  return false;
}

}  // namespace Platform
