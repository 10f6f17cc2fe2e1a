#pragma once

#include "engine/singleton_behaviour.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace FenraStudio::FenraTrackingSystem::Sample {

// The sample's stand-in for remote configuration: the install-reward amount of each reward key
// ("inst_rwrd_app_{app}_plt_{platform}_lng_{language}"). The first one created is
// DefaultInstance(); a later one destroys its own object.
class RemoteConfigDummy final : public SingletonBehaviour<RemoteConfigDummy, SingleInstanceRule::FirstWins> {
 public:
  struct ConfigValue {
    std::int32_t IntValue = 0;
  };

  // The reward shown for an app whose configured reward is 0 or missing.
  static constexpr std::int32_t kDefaultRewardValue = 10;

  RemoteConfigDummy();

  static RemoteConfigDummy* DefaultInstance() { return instance; }

  // The amount under the key; 0 for a key the table does not hold.
  ConfigValue GetValue(std::string_view key) const;
  // The default instance's amount for the key; kDefaultRewardValue for 0 or without an instance.
  static std::int32_t RewardOrDefault(std::string_view key);

 private:
  std::map<std::string, std::int32_t, std::less<>> _rewardAmountDict;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
