#pragma once

#include "game/data/classes.h"

#include <string>
#include <string_view>

namespace Fenra {

// Fixed rules and texts shared by several screens.
class Constants {
 public:
  Constants() = delete;

  // The built-in values of the remote settings that the player data falls back to when no
  // RemoteConfigManager exists (tools, tests, a scene without one). Named as the remote keys.
  struct RemoteDefaults {
    static constexpr int rfpLevel = 10;
    static constexpr int InitialCoin = 100;
    static constexpr int BoosterInitialFreePcs = 3;
    static constexpr int TicketInitialMax = 5;
  };

  // The English month name of a zero-based month index ("January" for 0 ... "December" for 11).
  // Any other index logs an error and gives an empty text.
  static std::string MonthIndexToMonthString(int monthIndex);

  // False only for a NetworkConnection requirement with count 1 while the device reports no
  // internet reachability (or no device is installed, which is logged); true for every other
  // requirement: levels, coins, stars and scores are not tested here.
  static bool GetRequirementStatus(const Classes::GameModeRequirement& requirement);

  // n + 1 characters, n drawn uniformly from [minSize, maxSize), each character drawn uniformly and
  // independently from RandomStringAlphabet. Uses Engine::RandomSource::Current(). Bounds 5 and 10
  // give 6 to 10 characters. An n + 1 below 1 gives an empty text.
  static std::string RandomString(int minSize, int maxSize);
  static constexpr std::string_view RandomStringAlphabet = "ABCDEFGHJKLMNOPRSTYWZX";

  // The FastFame score multiplier of a streak level: 0 -> 1, 1 -> 2, 2 -> 3, 3 -> 5, 4 and above -> 7;
  // below 0, level + 1.
  static int FastFameLevelToMultiplier(int level);
};

}  // namespace Fenra
