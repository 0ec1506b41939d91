#pragma once
// Base of every scene object and component, and the registry that makes generational references work:
// an object owns one slot; when it is deleted the slot's generation moves on, so every Ref that named
// it reads as missing from then on.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Handle
{
    uint32_t index = 0; // 0 is the empty handle
    uint32_t generation = 0;
    friend bool operator==(Handle, Handle) = default;
};

class Object
{
public:
    Object();
    // A copy is a new object with a slot of its own.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Handle handle() const { return handle_; }
    // True from the moment Destroy was called until the object is gone.
    bool destroyPending() const { return destroyPending_; }

    // Inline: every Ref read in the frame comes through here.
    static Object* Lookup(Handle handle)
    {
        // Slot 0 is never given out and an unused slot holds no object, so no extra test is needed.
        if (handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static size_t LiveCount() { return live_; }

private:
    friend class Scene;
    struct Slot
    {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static Handle Register(Object* object);

    // Constant-initialised, so it exists before any object and outlives every static one.
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> freeSlots_;
    static inline size_t live_ = 0;

    Handle handle_;
    bool destroyPending_ = false;
};

} // namespace engine
