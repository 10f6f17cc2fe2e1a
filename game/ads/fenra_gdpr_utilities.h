#pragma once

#include "engine/task.h"

#include <optional>
#include <string>
#include <string_view>

namespace FenraStudio::FenraLibs::GDPR {

// Whether the player is in a US state with privacy rules of its own (California, Virginia), from
// the platform's region lookup, once per device: a parsed answer is saved, a failed lookup is not
// (the next start asks again). Main thread.
class FenraGdprUtilities {
 public:
  // Saved 1 (custom region) or 0 (not); absent, or any other value, means not known yet.
  static constexpr std::string_view IsCustomGdprRegionKey = "com.fenra.isCustomGdprRegion";

  struct IPLocationInfo {
    std::string country;
    std::string region;
  };

  // The known answer (this run's, else the saved one). When none is known yet it starts the lookup
  // (one at a time) and answers false for now; never waits for the network.
  static bool IsCustomGdprRegion();
  // The known answer, or none.
  static std::optional<bool> KnownCustomGdprRegion();
  // Looks the region up off the main thread and completes on it with the answer: a parsed answer
  // is kept for the run, saved as 1 or 0 and flushed; a failed lookup (no lookup installed, no
  // answer in time, an answer that does not parse) saves nothing and gives false. A request while
  // a lookup runs shares its answer.
  static Engine::Task<bool> SetCustomGdprRegion();
  // US with California or Virginia.
  static bool IsCustomRegion(const IPLocationInfo& info);
  // Forgets this run's answer and ends a lookup still running without an answer (a new run, for
  // tests); the saved answer stays.
  static void ForgetForRun();
};

}  // namespace FenraStudio::FenraLibs::GDPR
