#pragma once

#include "engine/object.h"

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Fenra::Events {

// A callback that knows its receiver and operation, so that an action made anew for the same
// object and the same member function equals one made earlier: a popup can remove its own close
// action without keeping the value it pushed.
class BackAction {
 public:
  BackAction() = default;

  // receiver->method(). A receiver that is a scene object (a component) is held weakly: once it
  // has been destroyed, the action does nothing, so a popup destroyed with its close action still
  // pushed cannot be called back.
  template <class T>
  static BackAction Of(T* receiver, void (T::*method)()) {
    BackAction action;
    action.receiver_ = receiver;
    action.operationType_ = std::type_index(typeid(method));
    static_assert(sizeof(method) <= sizeof(action.operation_), "member pointer too large");
    std::memcpy(action.operation_.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
      const Engine::WeakRef<T> weak(receiver);
      action.call_ = [weak, method] {
        if (T* alive = weak.Get()) (alive->*method)();
      };
    } else {
      action.call_ = [receiver, method] { (receiver->*method)(); };
    }
    return action;
  }

  // A free-standing action identified by a receiver and a name of its own choosing.
  static BackAction Named(const void* receiver, const char* operation, std::function<void()> call) {
    BackAction action;
    action.receiver_ = receiver;
    action.operationType_ = std::type_index(typeid(const char*));
    std::memcpy(action.operation_.data(), &operation, sizeof(operation));
    action.call_ = std::move(call);
    return action;
  }

  void operator()() const {
    if (call_) call_();
  }
  explicit operator bool() const { return static_cast<bool>(call_); }

  // Same receiver and same operation.
  bool operator==(const BackAction& other) const {
    return receiver_ == other.receiver_ && operationType_ == other.operationType_ && operation_ == other.operation_;
  }

 private:
  const void* receiver_ = nullptr;
  std::type_index operationType_ = std::type_index(typeid(void));
  std::array<unsigned char, 2 * sizeof(void*)> operation_{};
  std::function<void()> call_;
};

}  // namespace Fenra::Events
