#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot
{
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry
{
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

Handle Register(Object* object)
{
    Registry& r = TheRegistry();
    uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = object;
    ++r.live;
    return Handle{index, r.slots[index].generation};
}

} // namespace

Object::Object() : handle_(Register(this)) {}

Object::Object(const Object&) : handle_(Register(this)) {}

Object::~Object()
{
    Registry& r = TheRegistry();
    Slot& slot = r.slots[handle_.index];
    slot.object = nullptr;
    ++slot.generation;
    r.freeSlots.push_back(handle_.index);
    --r.live;
}

Object* Object::Lookup(Handle handle)
{
    if (handle.index == 0) return nullptr;
    Registry& r = TheRegistry();
    if (handle.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return TheRegistry().live; }

} // namespace engine
