/*
 * Keeps the installed SDK in a file-local pointer; passing SetCurrent's result back to it undoes a
 * swap.
 */
#include "platform/ads/mediation_sdk.h"

namespace Platform::Ads {
namespace {
MediationSdk* current = nullptr;
}  // namespace

MediationSdk* MediationSdk::Current() { return current; }

MediationSdk* MediationSdk::SetCurrent(MediationSdk* sdk) {
  MediationSdk* previous = current;
  current = sdk;
  return previous;
}

}  // namespace Platform::Ads
