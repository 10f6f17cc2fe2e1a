#pragma once

#include "engine/object.h"

#include <functional>
#include <utility>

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

// One property of a component T with values of type V: how it is read and how it is written.
// Member functions fit as they are: {&Image::GetColor, &Image::SetColor}.
template <class T, class V>
struct Property {
  std::function<V(const T&)> get;
  std::function<void(T&, V)> set;
};

template <class T, class V>
std::function<V()> Getter(Engine::WeakRef<T> target, std::function<V(const T&)> get) {
  return [target, get = std::move(get)]() {
    const T* component = target.Get();
    return component != nullptr ? get(*component) : V{};
  };
}

template <class T, class V>
std::function<void(V)> Setter(Engine::WeakRef<T> target, std::function<void(T&, V)> set) {
  return [target, set = std::move(set)](V value) {
    if (T* component = target.Get()) set(*component, value);
  };
}

}  // namespace Fenra::UI::Animation::TweenTarget
