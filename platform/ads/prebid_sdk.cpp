/*
 * Holds the process-wide pointer to the installed pre-bid SDK, null until SetCurrent puts one in.
 */
#include "platform/ads/prebid_sdk.h"

namespace Platform::Ads {
namespace {
PrebidSdk* current = nullptr;
}  // namespace

PrebidSdk* PrebidSdk::Current() { return current; }

PrebidSdk* PrebidSdk::SetCurrent(PrebidSdk* sdk) {
  PrebidSdk* previous = current;
  current = sdk;
  return previous;
}

}  // namespace Platform::Ads
