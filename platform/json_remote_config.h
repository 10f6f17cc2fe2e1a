#pragma once

#include "platform/remote_config_service.h"
#include "platform/worker_thread.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Platform {

// Remote configuration read from one JSON object document, at a URL or in a file. Members that
// are numbers become doubles, booleans bools, strings strings; members of any other kind are
// ignored with a warning. A document that is not a JSON object fails the fetch.
//
// URLs: https (peer and host verified) to any host; plain http only to a loopback host
// (localhost, 127.0.0.0/8, ::1); anything else is refused before any connection is made.
// Redirects are not followed; a transfer gives up after 15 s. The URL is a setting and may hold
// a key, so it is never logged.
//
// Every call's work runs on one worker thread owned by the service, in call order, and every
// completion is called on that thread. Destroying the service aborts a running transfer (its
// completion runs with false) and drops calls not yet started (their completions never run).
class JsonRemoteConfig final : public RemoteConfigService {
 public:
  struct Source {
    // Used when set.
    std::string url;
    // Used when no URL is set.
    std::filesystem::path file;
  };

  // The source named by the settings `remoteConfigUrl` and `remoteConfigFile`.
  JsonRemoteConfig();
  explicit JsonRemoteConfig(Source source);
  ~JsonRemoteConfig() override;
  JsonRemoteConfig(const JsonRemoteConfig&) = delete;
  JsonRemoteConfig& operator=(const JsonRemoteConfig&) = delete;

  static Source SourceFromSettings();

  // Available when the HTTP client started (or no URL is needed).
  void CheckDependencies(Completion done) override;
  // Replaces the registered defaults; always ok.
  void SetDefaults(std::map<std::string, Value> defaults, Completion done) override;
  // Reads the document. A successful fetch younger than cacheSeconds is reused without reading.
  // Fails (and the values held stay as they are) when no source is named, the source cannot be
  // read, or the document is not a JSON object.
  void Fetch(int cacheSeconds, Completion done) override;
  bool LastFetchSucceeded() const override;
  // Makes the last successful fetch's values current (replacing what was current). Fails when no
  // fetch has succeeded yet.
  void Activate(Completion done) override;
  std::optional<Value> GetValue(const std::string& key) const override;

  // Whether the URL may be fetched; when not, `reason` says why.
  static bool IsAllowedUrl(const std::string& url, std::string* reason = nullptr);

  // The thread completions are called on (tests).
  std::thread::id WorkerId() const { return worker_.Id(); }

 private:
  using Clock = std::chrono::steady_clock;
  using Values = std::map<std::string, Value>;

  bool RunFetch(int cacheSeconds);
  std::optional<std::string> ReadDocumentFile() const;
  std::optional<std::string> Download() const;
  static std::optional<Values> ParseDocument(const std::string& text, const std::string& origin);

  const Source source_;
  const bool httpReady_;
  mutable std::mutex mutex_;
  Values defaults_;
  Values active_;
  std::optional<Values> fetched_;
  Clock::time_point fetchedAt_{};
  std::atomic<bool> lastFetchSucceeded_{false};
  // Last: stopped and joined first, while everything its jobs use still exists.
  WorkerThread worker_{"remote config"};
};

}  // namespace Platform
