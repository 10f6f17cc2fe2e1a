#include "platform/remote_config_service.h"

#include <atomic>

namespace Platform {
namespace {

// Read from any thread (completions may look the service up), installed by the main thread.
std::atomic<RemoteConfigService*> g_current{nullptr};

}  // namespace

RemoteConfigService* RemoteConfigService::Current() { return g_current.load(); }

RemoteConfigService* RemoteConfigService::SetCurrent(RemoteConfigService* service) { return g_current.exchange(service); }

}  // namespace Platform
