#pragma once

#include <cstdint>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

// Anything that names an app by its id: the recommended apps and the apps whose install rewards
// are due. AppComparer compares them by that id alone.
class IAppComparable {
 public:
  virtual ~IAppComparable() = default;
  virtual std::int32_t AppId() const = 0;
  virtual void AppId(std::int32_t value) = 0;

 protected:
  IAppComparable() = default;
  IAppComparable(const IAppComparable&) = default;
  IAppComparable& operator=(const IAppComparable&) = default;
};

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
