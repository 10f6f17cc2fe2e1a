/*
 * Holds the process-wide RegionLookup pointer in an atomic, so it can be read while another thread
 * swaps it.
 */
#include "platform/region_lookup.h"

#include <atomic>

namespace Platform {
namespace {

std::atomic<RegionLookup*> g_current{nullptr};

}  // namespace

RegionLookup* RegionLookup::Current() { return g_current.load(); }

RegionLookup* RegionLookup::SetCurrent(RegionLookup* lookup) { return g_current.exchange(lookup); }

}  // namespace Platform
