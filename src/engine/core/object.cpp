/*
 * Gives each Object a slot while it lives and recycles the slot afterwards. Construction takes a
 * freed slot if there is one, or else grows the table.
 */
#include "engine/core/object.h"

namespace engine {

Handle Object::Register(Object* object)
{
    if (slots_.empty()) slots_.push_back(Slot{}); // slot 0 stays empty: the empty handle
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].object = object;
    ++live_;
    return Handle{index, slots_[index].generation};
}

Object::Object() : handle_(Register(this)) {}

Object::Object(const Object&) : handle_(Register(this)) {}

Object::~Object()
{
    Slot& slot = slots_[handle_.index];
    slot.object = nullptr;
    // Old handles keep the earlier number, so they miss even after the slot is reused.
    ++slot.generation;
    freeSlots_.push_back(handle_.index);
    --live_;
}

} // namespace engine
