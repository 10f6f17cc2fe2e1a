#pragma once

#include <cstdint>

namespace Engine {

// Identity of a scene object for weak handles: a slot index and the generation of that slot.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

// Base of everything a weak handle can refer to (nodes and components). Registers itself in a
// process-wide slot table; the slot's generation changes when the object dies, so stale handles
// read as null.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  // The live object of an identity, or null.
  static Object* Find(ObjectId id);

 private:
  ObjectId id_;
};

// A weak handle: reads as null once the object is destroyed.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(const T* object) : id_(object != nullptr ? object->Id() : ObjectId{}) {}  // NOLINT: implicit on purpose

  T* Get() const {
    if (id_.generation == 0) return nullptr;
    return static_cast<T*>(Object::Find(id_));
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const WeakRef& other) const { return id_ == other.id_; }
  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

}  // namespace Engine
