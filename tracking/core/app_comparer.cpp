/*
 * Compares and hashes apps by their id alone, so equal items give equal hashes, as unordered
 * containers require.
 */
#include "tracking/core/app_comparer.h"

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

bool AppComparer::Equals(const IAppComparable& x, const IAppComparable& y) { return x.AppId() == y.AppId(); }

std::int32_t AppComparer::GetHashCode(const IAppComparable& item) { return item.AppId(); }

std::size_t AppComparer::operator()(const IAppComparable& item) const {
  // Passing through uint32_t keeps a negative id from being sign-extended: -1 becomes 4294967295
  // where size_t has 64 bits.
  return static_cast<std::size_t>(static_cast<std::uint32_t>(GetHashCode(item)));
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
