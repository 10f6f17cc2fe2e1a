#pragma once

#include "engine/component.h"
#include "engine/host.h"

// Base of a component type T of which one instance may exist:
//   class AudioBank final : public SingletonBehaviour<AudioBank> { ... };
// When a T is created (its Awake) and no instance is set, it becomes `instance`; when another
// instance exists, the newcomer destroys its own node (at the end of the frame). The instance
// clears `instance` when it is destroyed. Surviving scene changes is the derived class's business.
//
// Awake and OnDestroy belong to this base; a derived class puts its own start-up and clean-up in
// OnSingletonAwake and OnSingletonDestroy, which run for the registered instance only.
template <class T>
class SingletonBehaviour : public Engine::Component {
 public:
  // The one instance, or null. Public read and write.
  static inline T* instance = nullptr;

 protected:
  SingletonBehaviour() = default;

  virtual void OnSingletonAwake() {}
  virtual void OnSingletonDestroy() {}

  void Awake() final {
    T* self = static_cast<T*>(this);
    if (instance != nullptr && instance != self) {
      Engine::Destroy(GetNode());
      return;
    }
    instance = self;
    OnSingletonAwake();
  }

  void OnDestroy() final {
    if (instance != static_cast<T*>(this)) return;
    OnSingletonDestroy();
    instance = nullptr;
  }
};
