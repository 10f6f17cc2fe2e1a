#pragma once

#include "engine/component.h"
#include "engine/host.h"

// Which of two components of one single-instance type is the instance.
enum class SingleInstanceRule {
  // The first one created stays the instance; a later one finds it in its Awake and gives way
  // (by default it destroys its own node, at the end of the frame).
  FirstWins,
  // Each one created replaces the instance in its Awake; the ones before it live on unregistered.
  LastWins,
};

// Base of a component type T of which one instance is known at a time:
//   class AudioBank final : public SingletonBehaviour<AudioBank, SingleInstanceRule::FirstWins> { ... };
// A T registers as `instance` in its Awake, by the rule; the instance clears `instance` when it is
// destroyed (also when it was registered early and is destroyed without ever waking). Base is the
// component class T would otherwise derive from. Surviving scene changes is the derived class's
// business.
//
// Awake and OnDestroy belong to this base; a derived class puts its own start-up and clean-up in
// OnSingletonAwake and OnSingletonDestroy, which run for the registered instance only, and, under
// FirstWins, what a later one does in OnDuplicateAwake.
template <class T, SingleInstanceRule Rule, class Base = Engine::Component>
class SingletonBehaviour : public Base {
 public:
  // The one instance, or null. Public read and write.
  static inline T* instance = nullptr;

 protected:
  SingletonBehaviour() = default;
  ~SingletonBehaviour() override {
    if (registered_ != nullptr && instance == registered_) instance = nullptr;
  }

  virtual void OnSingletonAwake() {}
  virtual void OnSingletonDestroy() {}
  // FirstWins: a later one has found the instance in its Awake. It destroys its own node.
  virtual void OnDuplicateAwake() { Engine::Destroy(this->GetNode()); }

  // Registers by the rule now instead of at Awake, for a type whose instance must be known while
  // it waits inactive (Awake runs only once its node is first active). Call it from T's
  // constructor or later, never from a base of T.
  void RegisterNow() {
    T* self = static_cast<T*>(this);
    if (Rule == SingleInstanceRule::FirstWins && instance != nullptr && instance != self) return;
    instance = self;
    registered_ = self;
  }

  void Awake() final {
    Base::Awake();
    T* self = static_cast<T*>(this);
    if (Rule == SingleInstanceRule::FirstWins && instance != nullptr && instance != self) {
      OnDuplicateAwake();
      return;
    }
    instance = self;
    registered_ = self;
    OnSingletonAwake();
  }

  void OnDestroy() final {
    if (instance == static_cast<T*>(this)) {
      OnSingletonDestroy();
      instance = nullptr;
    }
    Base::OnDestroy();
  }

 private:
  // This component as a T once it has registered; the destructor cannot cast to T any more.
  T* registered_ = nullptr;
};
