#include "platform/device.h"

#include <atomic>

namespace Platform {
namespace {

// Read from any thread (completions may look the service up), installed by the main thread.
std::atomic<Device*> g_current{nullptr};

}  // namespace

Device* Device::Current() { return g_current.load(); }

Device* Device::SetCurrent(Device* device) { return g_current.exchange(device); }

std::string Device::CultureOf(int systemLanguage) {
  switch (systemLanguage) {
    case 37: return "tr";
    case 34: return "es";
    case 14: return "fr";
    case 28: return "pt";
    case 21: return "it";
    case 15: return "de";
    default: return "en";
  }
}

}  // namespace Platform
