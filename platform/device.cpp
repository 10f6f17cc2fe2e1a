#include "platform/device.h"

#include <atomic>

namespace Platform {
namespace {

// Read from any thread (completions may look the service up), installed by the main thread.
std::atomic<Device*> g_current{nullptr};

}  // namespace

Device* Device::Current() { return g_current.load(); }

Device* Device::SetCurrent(Device* device) { return g_current.exchange(device); }

}  // namespace Platform
