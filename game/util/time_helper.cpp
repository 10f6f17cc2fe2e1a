/*
 * Wraps three time getters of the scene host as shared function objects that look the host up at
 * each call, so a source obtained before a host runs still works once one does.
 */
#include "game/util/time_helper.h"

#include "engine/host.h"

namespace FenraStudio::FenraLibs::Utilities {

namespace {
// The getter is a template argument, so each instantiation is a plain function with no captured
// state.
template <double (Engine::Host::*Read)() const>
float FromHost() {
  const Engine::Host* host = Engine::Host::Current();
  return host != nullptr ? static_cast<float>((host->*Read)()) : 0.0f;
}
}  // namespace

const DeltaTimeFunction& TimeHelper::DeltaTimeFunc() {
  static const DeltaTimeFunction func = &FromHost<&Engine::Host::DeltaTime>;
  return func;
}

const DeltaTimeFunction& TimeHelper::UnscaledDeltaTimeFunc() {
  static const DeltaTimeFunction func = &FromHost<&Engine::Host::UnscaledDeltaTime>;
  return func;
}

const DeltaTimeFunction& TimeHelper::FixedDeltaTimeFunc() {
  static const DeltaTimeFunction func = &FromHost<&Engine::Host::FixedDeltaTime>;
  return func;
}

}  // namespace FenraStudio::FenraLibs::Utilities
