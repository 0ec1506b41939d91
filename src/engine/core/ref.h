#pragma once
// Ref<T>: the only way a scene object keeps another across frames. It stores a generational handle,
// so an object destroyed at the end of a frame reads as missing ever after, while code later in the
// frame that called Destroy still sees it.
#include "engine/core/object.h"

#include <concepts>
#include <type_traits>

namespace engine {

class RefBase
{
public:
    Handle handle() const { return handle_; }
    void Reset() { handle_ = {}; }
    Object* object() const { return Object::Lookup(handle_); }

protected:
    RefBase() = default;
    explicit RefBase(Handle h) : handle_(h) {}
    void SetHandle(Handle h) { handle_ = h; }
    friend class RefVisitor;
    friend struct CloneMap;
    Handle handle_;
};

template <class T> class Ref : public RefBase
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(object ? static_cast<const Object*>(object)->handle() : Handle{}) {}
    Ref(T& object) : RefBase(static_cast<const Object&>(object).handle()) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : RefBase(other.handle()) {}

    // Downcast; empty when the object is not a T.
    static Ref<T> Cast(const RefBase& other)
    {
        Ref<T> r;
        if (dynamic_cast<T*>(other.object())) r.SetHandle(other.handle());
        return r;
    }

    T* get() const { return static_cast<T*>(Object::Lookup(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

} // namespace engine
