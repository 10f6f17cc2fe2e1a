/*
 * Holds the process-wide link service as an atomic pointer, swapped in one step and not owned
 * here.
 */
#include "platform/external_links.h"

#include <atomic>

namespace Platform {
namespace {

std::atomic<ExternalLinks*> g_current{nullptr};

}  // namespace

ExternalLinks* ExternalLinks::Current() { return g_current.load(); }

ExternalLinks* ExternalLinks::SetCurrent(ExternalLinks* service) { return g_current.exchange(service); }

}  // namespace Platform
