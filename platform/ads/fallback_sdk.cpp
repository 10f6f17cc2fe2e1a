/*
 * Formats SDK errors as text and holds the installed SDK pointer.
 */
#include "platform/ads/fallback_sdk.h"

#include <fmt/format.h>

namespace Platform::Ads {
namespace {
FallbackSdk* current = nullptr;
}  // namespace

// Code 3 with message "No fill" gives "Code: 3, Message: No fill".
std::string FallbackAdError::ToString() const { return fmt::format("Code: {}, Message: {}", code, message); }

FallbackSdk* FallbackSdk::Current() { return current; }

FallbackSdk* FallbackSdk::SetCurrent(FallbackSdk* sdk) {
  FallbackSdk* previous = current;
  current = sdk;
  return previous;
}

}  // namespace Platform::Ads
