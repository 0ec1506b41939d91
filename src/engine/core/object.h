#pragma once
// Base of every scene object and component, and the registry that makes generational references work:
// an object owns one slot; when it is deleted the slot's generation moves on, so every Ref that named
// it reads as missing from then on.
#include <cstdint>
#include <string>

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

    static Object* Lookup(Handle handle);
    static size_t LiveCount();

private:
    friend class Scene;
    Handle handle_;
    bool destroyPending_ = false;
};

} // namespace engine
