#include "platform/ad_network.h"

#include <atomic>

namespace Platform {
namespace {

// Read from any thread (completions may look the service up), installed by the main thread.
std::atomic<AdNetwork*> g_current{nullptr};

}  // namespace

AdNetwork* AdNetwork::Current() { return g_current.load(); }

AdNetwork* AdNetwork::SetCurrent(AdNetwork* network) { return g_current.exchange(network); }

}  // namespace Platform
