#include "engine/object.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Scene objects live on the main thread only, so the table needs no lock.
struct Table {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
};

Table& GetTable() {
  static Table table;
  return table;
}

}  // namespace

Object::Object() {
  Table& t = GetTable();
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  id_ = ObjectId{index, t.slots[index].generation};
}

Object::~Object() {
  Table& t = GetTable();
  Slot& slot = t.slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;  // 0 stays the "no object" generation
  t.freeSlots.push_back(id_.index);
}

Object* Object::Find(ObjectId id) {
  Table& t = GetTable();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace Engine
