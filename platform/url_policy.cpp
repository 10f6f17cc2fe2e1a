/*
 * Decides whether an address may be fetched by letting libcurl parse it and then judging the
 * parsed scheme and host, not the raw text. Check returns the parsed handle, or a null one with a
 * reason, and IsAllowed reduces that to a bool. Apart from the name localhost, loopback hosts are
 * recognized by their numeric address.
 */
#include "platform/url_policy.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <utility>

namespace Platform {
namespace {

struct CurlTextDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

}  // namespace

std::optional<std::string> UrlPolicy::Part(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (url == nullptr || curl_url_get(url, part, &raw, 0) != CURLUE_OK || raw == nullptr) return std::nullopt;
  // libcurl allocated the text; owning it first frees it even if making the string throws.
  const CurlText owned(raw);
  return std::string(owned.get());
}

bool UrlPolicy::IsLoopbackHost(std::string_view text) {
  std::string host = Lowered(text);
  if (host == "localhost") return true;
  in_addr v4{};
  if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  // inet_pton does not accept the brackets that a URL puts around an IPv6 host.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  in6_addr v6{};
  if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    // ::ffff:127.x.x.x
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

CurlUrl UrlPolicy::Check(const std::string& text, std::string* reason) {
  const auto refuse = [reason](std::string why) {
    // Written only on refusal; on success the caller's string keeps what it held.
    if (reason != nullptr) *reason = std::move(why);
    return CurlUrl();
  };
  CurlUrl url(curl_url());
  if (!url) return refuse("out of memory");
  // With flags 0 libcurl does not guess a missing scheme, so "example.com" is refused here.
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return refuse("not a valid URL");
  const auto scheme = Part(url.get(), CURLUPART_SCHEME);
  const auto host = Part(url.get(), CURLUPART_HOST);
  if (!scheme.has_value() || !host.has_value() || host->empty()) return refuse("no scheme or host");
  const std::string lowered = Lowered(*scheme);
  if (lowered == "https") return url;
  if (lowered == "http") {
    if (IsLoopbackHost(*host)) return url;
    return refuse("plain http is only allowed to a loopback host");
  }
  return refuse("only https and http are allowed");
}

bool UrlPolicy::IsAllowed(const std::string& url, std::string* reason) { return Check(url, reason) != nullptr; }

// A null handle or a missing scheme gives an empty text and so false.
bool UrlPolicy::IsPlainHttp(CURLU* url) { return Lowered(Part(url, CURLUPART_SCHEME).value_or("")) == "http"; }

}  // namespace Platform
