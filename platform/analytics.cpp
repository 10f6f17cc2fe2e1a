#include "platform/analytics.h"

#include <atomic>

namespace Platform {
namespace {

// Read from any thread (completions may look the service up), installed by the main thread.
std::atomic<Analytics*> g_current{nullptr};

}  // namespace

Analytics* Analytics::Current() { return g_current.load(); }

Analytics* Analytics::SetCurrent(Analytics* analytics) { return g_current.exchange(analytics); }

}  // namespace Platform
