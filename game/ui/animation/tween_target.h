#pragma once

#include "engine/object.h"

#include <functional>

namespace Fenra::UI::Animation::TweenTarget {

// Getters and setters for tweens that write into a component through a weak handle: once the
// component is gone, reads give a default value and writes do nothing, so a tween that outlives
// its target never touches freed memory.

template <class T, class C, class V>
std::function<V()> Getter(Engine::WeakRef<T> target, V (C::*get)() const) {
  return [target, get]() {
    const T* component = target.Get();
    return component != nullptr ? (component->*get)() : V{};
  };
}

template <class T, class C, class V>
std::function<void(V)> Setter(Engine::WeakRef<T> target, void (C::*set)(V)) {
  return [target, set](V value) {
    if (T* component = target.Get()) (component->*set)(value);
  };
}

}  // namespace Fenra::UI::Animation::TweenTarget
