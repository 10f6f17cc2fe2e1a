#pragma once

#include "platform/device.h"

#include <atomic>
#include <mutex>
#include <string>

namespace TestSupport {

// A device whose answers the test sets: reachable, English and a fixed identifier until told
// otherwise.
//
// Installs itself as Platform::Device::Current() when constructed and puts back whatever was
// installed before when destroyed (RAII), so give it a scope and destroy doubles of the same
// service in reverse order.
class FakeDevice final : public Platform::Device {
 public:
  static constexpr const char* kDefaultIdentifier = "0123456789abcdef0123456789abcdef";

  FakeDevice() : previous_(Platform::Device::SetCurrent(this)) {}
  ~FakeDevice() override { Platform::Device::SetCurrent(previous_); }
  FakeDevice(const FakeDevice&) = delete;
  FakeDevice& operator=(const FakeDevice&) = delete;

  bool InternetReachable() const override { return reachable_; }
  int SystemLanguage() const override { return language_; }
  std::string DeviceIdentifier() override {
    std::lock_guard lock(mutex_);
    ++identifierRequests_;
    return identifier_;
  }

  void SetReachable(bool reachable) { reachable_ = reachable; }
  void SetLanguage(int language) { language_ = language; }
  void SetIdentifier(std::string identifier) {
    std::lock_guard lock(mutex_);
    identifier_ = std::move(identifier);
  }
  int IdentifierRequests() const {
    std::lock_guard lock(mutex_);
    return identifierRequests_;
  }

 private:
  Platform::Device* previous_;
  std::atomic<bool> reachable_{true};
  std::atomic<int> language_{Platform::Device::kEnglish};
  mutable std::mutex mutex_;
  std::string identifier_ = kDefaultIdentifier;
  int identifierRequests_ = 0;
};

}  // namespace TestSupport
