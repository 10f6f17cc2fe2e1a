#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Platform {

// Where the device is, from an IP-geolocation service: the country's two-letter code and the
// region's name as the service spells them ("US", "California").
struct RegionInfo {
  std::string country;
  std::string region;
};

// Asks the IP-geolocation service where the device is. Lookup returns at once; `done` runs later
// on another thread (never inside the call) with the answer, or with none when the service could
// not be reached in time, refused, or answered something that is not a country and region.
class RegionLookup {
 public:
  using Completion = std::function<void(std::optional<RegionInfo> answer)>;

  virtual ~RegionLookup() = default;
  virtual void Lookup(Completion done) = 0;

  static RegionLookup* Current();
  // Installs a lookup (not owned); nullptr uninstalls. Returns the previous one.
  static RegionLookup* SetCurrent(RegionLookup* lookup);
};

}  // namespace Platform
