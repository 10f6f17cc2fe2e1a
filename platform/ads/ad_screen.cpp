/*
 * Holds the installed screen in a plain pointer without locking, so both accessors belong on one
 * thread.
 */
#include "platform/ads/ad_screen.h"

namespace Platform::Ads {
namespace {
AdScreen* current = nullptr;
}  // namespace

AdScreen* AdScreen::Current() { return current; }

AdScreen* AdScreen::SetCurrent(AdScreen* screen) {
  AdScreen* previous = current;
  current = screen;
  return previous;
}

}  // namespace Platform::Ads
