/*
 * Keeps three sets of values: the defaults, the active ones and the last fetched ones. Public
 * calls post jobs to the single worker, where Fetch fills the fetched set and Activate copies it
 * over the active one, while GetValue reads on the caller's thread; the mutex guards what they
 * share. A fetch therefore changes nothing a reader sees until Activate runs. Since jobs keep
 * their call order, Activate may be called right after Fetch without waiting for its completion.
 */
#include "platform/json_remote_config.h"

#include "engine/data_directory.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "platform/http_get.h"
#include "platform/url_policy.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Platform {
namespace {

constexpr std::chrono::seconds kTimeout{15};
// A configuration document is a few kilobytes; anything far larger is refused.
constexpr std::size_t kMaxDocumentBytes = 4 * 1024 * 1024;
constexpr const char* kUrlText = "the remote configuration URL";

// Completions may be empty. The jobs call this after releasing the mutex, which is not recursive,
// so a completion may itself call GetValue.
void Complete(const RemoteConfigService::Completion& done, bool ok) {
  if (done) done(ok);
}

}  // namespace

JsonRemoteConfig::JsonRemoteConfig() : JsonRemoteConfig(SourceFromSettings()) {}

// `httpReady_` tests the member because the parameter has been moved from by then. With no URL the
// HTTP client is not started and the service counts as ready.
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
    // Stored before the completion runs, so a completion that asks LastFetchSucceeded gets this
    // fetch's result. Reusing a cached document counts as success.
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
        // Copied, not moved: the fetched set must stay for a later Fetch that reuses it and for
        // another Activate.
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
  // Falls back key by key: a key missing from the active document still gives its default. The
  // value is copied out under the lock, as the worker may replace the map right afterwards.
  if (const auto found = active_.find(key); found != active_.end()) return found->second;
  if (const auto found = defaults_.find(key); found != defaults_.end()) return found->second;
  return std::nullopt;
}

bool JsonRemoteConfig::IsAllowedUrl(const std::string& url, std::string* reason) {
  return UrlPolicy::IsAllowed(url, reason);
}

bool JsonRemoteConfig::RunFetch(int cacheSeconds) {
  // Taken before the download, so the age counts from its start: with cacheSeconds 60, a document
  // that took 10 s to arrive is reused for only 50 s after that.
  const Clock::time_point now = Clock::now();
  {
    std::lock_guard lock(mutex_);
    // A cacheSeconds of 0 or less forces a read. The lock ends with this block, so readers do not
    // wait while a document is downloaded.
    if (fetched_.has_value() && cacheSeconds > 0 && now - fetchedAt_ < std::chrono::seconds(cacheSeconds)) {
      return true;
    }
  }
  std::optional<std::string> text;
  std::string origin;
  // The URL wins when both are set, and a failed download does not fall back to the file.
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
  // Reached only with a fully parsed document, so a failure above leaves the previous values and
  // their time untouched.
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
  HttpGetRequest request;
  request.owner = "JsonRemoteConfig";
  request.urlText = kUrlText;
  request.timeout = kTimeout;
  request.maxBytes = kMaxDocumentBytes;
  // The service is being destroyed.
  request.abort = [this] { return worker_.Stopping(); };
  return HttpGet(source_.url, request);
}

std::optional<JsonRemoteConfig::Values> JsonRemoteConfig::ParseDocument(const std::string& text,
                                                                        const std::string& origin) {
  // With exceptions off, malformed text comes back as a discarded value, which the next test
  // catches.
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
      // Integers become doubles as well, exact up to 2^53: 9007199254740993 would be held as
      // 9007199254740992.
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
