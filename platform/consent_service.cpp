#include "platform/consent_service.h"

#include <atomic>

namespace Platform {
namespace {

// Read from any thread (completions may look the service up), installed by the main thread.
std::atomic<ConsentService*> g_current{nullptr};

}  // namespace

ConsentService* ConsentService::Current() { return g_current.load(); }

ConsentService* ConsentService::SetCurrent(ConsentService* service) { return g_current.exchange(service); }

}  // namespace Platform
