// The SDL tests run without a display or a sound card: SDL's dummy drivers are chosen before any
// test starts, unless the environment already names drivers.
#include <cstdlib>

namespace {

const bool kDummyDrivers = [] {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

}  // namespace
