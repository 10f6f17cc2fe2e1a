/*
 * Turns one HTTP GET into a country and region. Lookup queues a job on the worker, the job runs
 * Fetch, and Fetch hands the downloaded text to ParseAnswer; a failure at any step becomes an
 * empty optional, so the completion has one case to handle and gets no error text. The options are
 * const, so the worker reads them without a lock.
 */
#include "platform/curl_region_lookup.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "platform/http_get.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Platform {
namespace {

constexpr std::string_view kOwner = "CurlRegionLookup";

}  // namespace

CurlRegionLookup::CurlRegionLookup() : CurlRegionLookup(OptionsFromSettings()) {}

CurlRegionLookup::CurlRegionLookup(Options options) : options_(std::move(options)) {}

CurlRegionLookup::~CurlRegionLookup() = default;

CurlRegionLookup::Options CurlRegionLookup::OptionsFromSettings() {
  Options options;
  options.url = Engine::Settings::Current().GetString("regionLookupUrl");
  return options;
}

void CurlRegionLookup::Lookup(Completion done) {
  // The completion is called for failures too, with none. An empty one is allowed, though the
  // fetch still runs.
  worker_.Post([this, done = std::move(done)] {
    std::optional<RegionInfo> answer = Fetch();
    if (done) done(std::move(answer));
  });
}

std::optional<RegionInfo> CurlRegionLookup::Fetch() const {
  // Having no address is a valid configuration, so it is logged as information and no request is
  // made.
  if (options_.url.empty()) {
    Engine::Log::Info("{}: no address named (setting regionLookupUrl); no region is known", kOwner);
    return std::nullopt;
  }
  HttpGetRequest request;
  request.owner = kOwner;
  request.urlText = "the region lookup URL";
  request.timeout = options_.timeout;
  request.maxBytes = options_.maxAnswerBytes;
  request.failureLevel = Engine::LogLevel::Warning;
  // The lookup is being destroyed.
  request.abort = [this] { return worker_.Stopping(); };
  const std::optional<std::string> text = HttpGet(options_.url, request);
  if (!text) return std::nullopt;
  return ParseAnswer(*text);
}

std::optional<RegionInfo> CurlRegionLookup::ParseAnswer(std::string_view text) {
  // With exceptions off, malformed text gives a discarded value instead of throwing on the worker
  // thread.
  const auto answer = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (answer.is_discarded() || !answer.is_object()) {
    Engine::Log::Warning("{}: the answer is not a JSON object", kOwner);
    return std::nullopt;
  }
  const auto country = answer.find("country");
  const auto region = answer.find("region");
  // Both fields are required: {"country":"DE","region":null} gives none, not a half-filled answer.
  // Empty strings pass.
  if (country == answer.end() || !country->is_string() || region == answer.end() || !region->is_string()) {
    Engine::Log::Warning("{}: the answer has no country and region as texts", kOwner);
    return std::nullopt;
  }
  return RegionInfo{country->get<std::string>(), region->get<std::string>()};
}

}  // namespace Platform
