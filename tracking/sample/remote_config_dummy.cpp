/*
 * Answers reward lookups from a fixed table filled at construction, and the static lookup, which
 * goes through the default instance, turns a 0 into the default reward.
 */
#include "tracking/sample/remote_config_dummy.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

RemoteConfigDummy::RemoteConfigDummy()
    : _rewardAmountDict{
          {"inst_rwrd_app_10_plt_10_lng_37", 10}, {"inst_rwrd_app_10_plt_10_lng_10", 12},
          {"inst_rwrd_app_10_plt_20_lng_37", 13}, {"inst_rwrd_app_10_plt_20_lng_10", 15},
          {"inst_rwrd_app_20_plt_10_lng_37", 20}, {"inst_rwrd_app_20_plt_10_lng_10", 22},
          {"inst_rwrd_app_20_plt_20_lng_37", 23}, {"inst_rwrd_app_20_plt_20_lng_10", 25},
          {"inst_rwrd_app_30_plt_10_lng_37", 30}, {"inst_rwrd_app_30_plt_10_lng_10", 32},
          {"inst_rwrd_app_30_plt_20_lng_37", 33}, {"inst_rwrd_app_30_plt_20_lng_10", 35},
          {"inst_rwrd_app_40_plt_10_lng_37", 40}, {"inst_rwrd_app_40_plt_10_lng_10", 42},
          {"inst_rwrd_app_40_plt_20_lng_37", 43}, {"inst_rwrd_app_40_plt_20_lng_10", 45},
      } {
  // Known as the default instance while it still waits inactive in the scene.
  RegisterNow();
}

RemoteConfigDummy::ConfigValue RemoteConfigDummy::GetValue(std::string_view key) const {
  // The map's std::less<> comparator lets find take the string_view directly, with no temporary
  // std::string.
  const auto found = _rewardAmountDict.find(key);
  return ConfigValue{found != _rewardAmountDict.end() ? found->second : 0};
}

std::int32_t RemoteConfigDummy::RewardOrDefault(std::string_view key) {
  const RemoteConfigDummy* config = DefaultInstance();
  const std::int32_t value = config != nullptr ? config->GetValue(key).IntValue : 0;
  // "inst_rwrd_app_10_plt_20_lng_37" gives 13. An unknown key gives 0 and so 10, which also means
  // that an amount of 0 in the table cannot be told from a missing one here.
  return value != 0 ? value : kDefaultRewardValue;
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
