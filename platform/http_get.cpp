/*
 * Runs one GET through libcurl and turns its ending into either a body or a reason. HttpFetch goes
 * from client start-up through the URL check, the handle's options and the transfer to the status
 * check, and the first step that fails words the reason. During the transfer libcurl calls back
 * with a Transfer that lives on HttpFetch's stack, which collects the body and notes whether the
 * size limit ended it.
 */
#include "platform/http_get.h"

#include "platform/url_policy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>

#include <memory>
#include <utility>

namespace Platform {
namespace {

struct CurlEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct Transfer {
  const HttpGetRequest* request;
  std::string body;
  bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Checked before appending, so a body of exactly maxBytes passes. With a limit of 1000 and 900
  // bytes held, a chunk of 100 is taken and one of 101 aborts.
  if (transfer->body.size() + bytes > transfer->request->maxBytes) {
    // libcurl reports the abort only as a write error; the flag lets HttpFetch name the real
    // cause.
    transfer->tooLarge = true;
    return 0;  // aborts the transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// libcurl also calls this while no data arrives, so an abort takes effect even when the server is
// silent.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Non-zero aborts.
  const auto& abort = static_cast<Transfer*>(user)->request->abort;
  return abort && abort() ? 1 : 0;
}

}  // namespace

bool HttpClientReady() {
  // A function-local static is initialised once even when several threads arrive together. A
  // failed start is remembered and not tried again.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

HttpGetOutcome HttpFetch(const std::string& url, const HttpGetRequest& request) {
  const auto fail = [](std::string why) { return HttpGetOutcome{std::nullopt, std::move(why)}; };
  if (!HttpClientReady()) return fail("the HTTP client did not start");
  std::string reason;
  CurlUrl checked = UrlPolicy::Check(url, &reason);
  if (!checked) return fail(fmt::format("{} is refused: {}", request.urlText, reason));
  const bool plainHttp = UrlPolicy::IsPlainHttp(checked.get());
  // One handle per thread, reset for every request: its connection cache keeps a connection to a
  // server alive between the fetches of one worker.
  thread_local CurlEasy easy(curl_easy_init());
  if (!easy) return fail("cannot start a transfer");
  // Clears the options of the previous fetch, among them pointers to its finished Transfer and
  // URL, but keeps the open connections.
  curl_easy_reset(easy.get());
  Transfer transfer{&request, {}, false};
  CURL* handle = easy.get();
  // Hands over the URL as already parsed by the check, so what was checked and what is fetched
  // cannot be read differently. `checked` has to live until the transfer is over.
  curl_easy_setopt(handle, CURLOPT_CURLU, checked.get());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // libcurl takes 0 as no time limit, so a zero or negative timeout becomes 1 ms.
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(request.timeout.count(), 1)));
  // Keeps libcurl from using signals for time-outs, which would not suit a transfer on a worker
  // thread.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "tallyquest");
  // A loopback request never goes through a proxy named in the environment.
  if (plainHttp) curl_easy_setopt(handle, CURLOPT_PROXY, "");
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  // The progress callback is called only when this option is off.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode result = curl_easy_perform(handle);
  if (result != CURLE_OK) {
    // curl_easy_strerror names the failure without the URL.
    const char* why = transfer.tooLarge ? "the answer is too large" : curl_easy_strerror(result);
    return fail(fmt::format("fetching {} failed: {}", request.urlText, why));
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // As redirects are not followed, a 302 arrives here and fails like a 404.
  if (status < 200 || status > 299) return fail(fmt::format("fetching {} failed: HTTP status {}", request.urlText, status));
  return HttpGetOutcome{std::move(transfer.body), {}};
}

std::optional<std::string> HttpGet(const std::string& url, const HttpGetRequest& request) {
  HttpGetOutcome outcome = HttpFetch(url, request);
  if (!outcome.body.has_value()) {
    Engine::Log::Write(request.failureLevel, fmt::format("{}: {}", request.owner, outcome.failure));
  }
  return std::move(outcome.body);
}

}  // namespace Platform
