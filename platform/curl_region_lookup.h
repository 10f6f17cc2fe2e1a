#pragma once

#include "platform/region_lookup.h"
#include "platform/worker_thread.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace Platform {

// The region lookup over HTTP(S): a GET of an IP-geolocation service's address that answers a
// JSON object with the string fields "country" (two-letter code) and "region" (region name); other
// fields are ignored. Anything else (not JSON, a missing or non-string field, an error status, no
// answer within the time-out, an answer over the size cap, a URL the UrlPolicy refuses) gives none,
// logged as a warning that never names the URL (it may hold a key). No address: every lookup
// answers none.
//
// Lookups run one at a time, in call order, on a worker thread owned by the lookup, and every
// completion is called on that thread. Destroying the lookup aborts a running transfer (its
// completion runs with none) and drops lookups not yet started (their completions never run).
class CurlRegionLookup final : public RegionLookup {
 public:
  struct Options {
    // https to any host, plain http only to a loopback host; empty: no lookup.
    std::string url;
    // The whole transfer, connection included.
    std::chrono::milliseconds timeout{3000};
    std::size_t maxAnswerBytes = 16 * 1024;
  };

  // The address from the setting `regionLookupUrl`.
  CurlRegionLookup();
  explicit CurlRegionLookup(Options options);
  ~CurlRegionLookup() override;
  CurlRegionLookup(const CurlRegionLookup&) = delete;
  CurlRegionLookup& operator=(const CurlRegionLookup&) = delete;

  static Options OptionsFromSettings();

  void Lookup(Completion done) override;

  // The country and region of a service's answer, or none (logged) when it is not a JSON object
  // with both as strings.
  static std::optional<RegionInfo> ParseAnswer(std::string_view text);

  // The thread completions are called on (tests).
  std::thread::id WorkerId() const { return worker_.Id(); }

 private:
  std::optional<RegionInfo> Fetch() const;

  const Options options_;
  // Last: stopped and joined first, while everything its jobs use still exists.
  WorkerThread worker_{"region lookup"};
};

}  // namespace Platform
