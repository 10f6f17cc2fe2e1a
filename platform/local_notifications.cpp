#include "platform/local_notifications.h"

#include <atomic>

namespace Platform {
namespace {

// Read from any thread (completions may look the service up), installed by the main thread.
std::atomic<LocalNotifications*> g_current{nullptr};

}  // namespace

LocalNotifications* LocalNotifications::Current() { return g_current.load(); }

LocalNotifications* LocalNotifications::SetCurrent(LocalNotifications* service) { return g_current.exchange(service); }

}  // namespace Platform
