#pragma once

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct CurlUrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
// A parsed URL; handing the parsed handle itself to the transfer (CURLOPT_CURLU) makes what was
// checked what is fetched.
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// Which URLs the platform's HTTP clients may fetch: https (peer and host verified by the caller)
// to any host; plain http only to a loopback host (localhost, 127.0.0.0/8, ::1, ::ffff:127.x.x.x);
// any other scheme, or a URL without a host, is refused. Checked before any connection is made.
class UrlPolicy {
 public:
  // The parsed URL, or null with the reason (never the URL itself, which may hold a key).
  static CurlUrl Check(const std::string& url, std::string* reason = nullptr);
  static bool IsAllowed(const std::string& url, std::string* reason = nullptr);
  // Whether a parsed URL uses plain http (such a request must not go through a proxy).
  static bool IsPlainHttp(CURLU* url);
  // A host name or address literal (IPv6 with or without brackets).
  static bool IsLoopbackHost(std::string_view host);
  // One part of a parsed URL, or none.
  static std::optional<std::string> Part(CURLU* url, CURLUPart part);
};

}  // namespace Platform
