#include "platform/json_remote_config.h"

#include "engine/data_directory.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "platform/url_policy.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>

namespace Platform {
namespace {

constexpr long kTimeoutSeconds = 15;
// A configuration document is a few kilobytes; anything far larger is refused.
constexpr std::size_t kMaxDocumentBytes = 4 * 1024 * 1024;
constexpr const char* kUrlText = "the remote configuration URL";

// libcurl's process-wide start-up, done once, before any worker needs it.
bool HttpClientReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct CurlEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct Transfer {
  const WorkerThread* worker;
  std::string body;
  bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > kMaxDocumentBytes) {
    transfer->tooLarge = true;
    return 0;  // aborts the transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Non-zero aborts: the service is being destroyed.
  return static_cast<Transfer*>(user)->worker->Stopping() ? 1 : 0;
}

void Complete(const RemoteConfigService::Completion& done, bool ok) {
  if (done) done(ok);
}

}  // namespace

JsonRemoteConfig::JsonRemoteConfig() : JsonRemoteConfig(SourceFromSettings()) {}

JsonRemoteConfig::JsonRemoteConfig(Source source)
    : source_(std::move(source)), httpReady_(source_.url.empty() || HttpClientReady()) {}

JsonRemoteConfig::~JsonRemoteConfig() = default;

JsonRemoteConfig::Source JsonRemoteConfig::SourceFromSettings() {
  const Engine::Settings& settings = Engine::Settings::Current();
  return Source{settings.GetString("remoteConfigUrl"), settings.GetString("remoteConfigFile")};
}

void JsonRemoteConfig::CheckDependencies(Completion done) {
  worker_.Post([this, done = std::move(done)] {
    if (!httpReady_) Engine::Log::Error("JsonRemoteConfig: the HTTP client did not start");
    Complete(done, httpReady_);
  });
}

void JsonRemoteConfig::SetDefaults(std::map<std::string, Value> defaults, Completion done) {
  worker_.Post([this, defaults = std::move(defaults), done = std::move(done)]() mutable {
    {
      std::lock_guard lock(mutex_);
      defaults_ = std::move(defaults);
    }
    Complete(done, true);
  });
}

void JsonRemoteConfig::Fetch(int cacheSeconds, Completion done) {
  worker_.Post([this, cacheSeconds, done = std::move(done)] {
    const bool ok = RunFetch(cacheSeconds);
    lastFetchSucceeded_ = ok;
    Complete(done, ok);
  });
}

bool JsonRemoteConfig::LastFetchSucceeded() const { return lastFetchSucceeded_; }

void JsonRemoteConfig::Activate(Completion done) {
  worker_.Post([this, done = std::move(done)] {
    bool ok = false;
    {
      std::lock_guard lock(mutex_);
      if (fetched_.has_value()) {
        active_ = *fetched_;
        ok = true;
      }
    }
    if (!ok) Engine::Log::Warning("JsonRemoteConfig: nothing fetched to activate");
    Complete(done, ok);
  });
}

std::optional<RemoteConfigService::Value> JsonRemoteConfig::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (const auto found = active_.find(key); found != active_.end()) return found->second;
  if (const auto found = defaults_.find(key); found != defaults_.end()) return found->second;
  return std::nullopt;
}

bool JsonRemoteConfig::IsAllowedUrl(const std::string& url, std::string* reason) {
  return UrlPolicy::IsAllowed(url, reason);
}

bool JsonRemoteConfig::RunFetch(int cacheSeconds) {
  const Clock::time_point now = Clock::now();
  {
    std::lock_guard lock(mutex_);
    if (fetched_.has_value() && cacheSeconds > 0 && now - fetchedAt_ < std::chrono::seconds(cacheSeconds)) {
      return true;
    }
  }
  std::optional<std::string> text;
  std::string origin;
  if (!source_.url.empty()) {
    text = Download();
    origin = kUrlText;
  } else if (!source_.file.empty()) {
    text = ReadDocumentFile();
    origin = source_.file.string();
  } else {
    // No source is the ordinary set-up without a remote configuration: nothing is wrong.
    Engine::Log::Info("JsonRemoteConfig: no source named (settings remoteConfigUrl, remoteConfigFile); defaults hold");
    return false;
  }
  if (!text.has_value()) return false;
  auto values = ParseDocument(*text, origin);
  if (!values.has_value()) return false;
  std::lock_guard lock(mutex_);
  fetched_ = std::move(values);
  fetchedAt_ = now;
  return true;
}

std::optional<std::string> JsonRemoteConfig::ReadDocumentFile() const {
  auto text = Engine::ReadFile(source_.file);
  if (!text.has_value()) Engine::Log::Warning("JsonRemoteConfig: cannot read {}", source_.file.string());
  return text;
}

std::optional<std::string> JsonRemoteConfig::Download() const {
  if (!httpReady_) {
    Engine::Log::Error("JsonRemoteConfig: the HTTP client did not start");
    return std::nullopt;
  }
  std::string reason;
  CurlUrl url = UrlPolicy::Check(source_.url, &reason);
  if (!url) {
    Engine::Log::Error("JsonRemoteConfig: {} is refused: {}", kUrlText, reason);
    return std::nullopt;
  }
  const bool plainHttp = UrlPolicy::IsPlainHttp(url.get());
  CurlEasy easy(curl_easy_init());
  if (!easy) {
    Engine::Log::Error("JsonRemoteConfig: cannot start a transfer");
    return std::nullopt;
  }
  Transfer transfer{&worker_, {}, false};
  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_CURLU, url.get());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "tallyquest");
  // A loopback request never goes through a proxy named in the environment.
  if (plainHttp) curl_easy_setopt(handle, CURLOPT_PROXY, "");
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode result = curl_easy_perform(handle);
  if (result != CURLE_OK) {
    // curl_easy_strerror names the failure without the URL.
    const char* why = transfer.tooLarge ? "the document is too large" : curl_easy_strerror(result);
    Engine::Log::Error("JsonRemoteConfig: fetching {} failed: {}", kUrlText, why);
    return std::nullopt;
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    Engine::Log::Error("JsonRemoteConfig: fetching {} failed: HTTP status {}", kUrlText, status);
    return std::nullopt;
  }
  return std::move(transfer.body);
}

std::optional<JsonRemoteConfig::Values> JsonRemoteConfig::ParseDocument(const std::string& text,
                                                                        const std::string& origin) {
  const auto document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_object()) {
    Engine::Log::Error("JsonRemoteConfig: {} is not a JSON object", origin);
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, value] : document.items()) {
    if (value.is_boolean()) {
      values.emplace(key, value.get<bool>());
    } else if (value.is_number()) {
      values.emplace(key, value.get<double>());
    } else if (value.is_string()) {
      values.emplace(key, value.get<std::string>());
    } else {
      Engine::Log::Warning("JsonRemoteConfig: {} in {} is of the unsupported kind {}; ignored", key, origin,
                           value.type_name());
    }
  }
  return values;
}

}  // namespace Platform
