#pragma once
// A handler list filled by the scene builder (button clicks, reward events): each entry names the
// object it calls into, so clones call into their own copies and a destroyed target is skipped.
#include "engine/core/ref.h"
#include "engine/core/ref_visitor.h"

#include <functional>
#include <vector>

namespace engine {

template <class... Args> class EngineEvent
{
public:
    using Call = std::function<void(Object* target, Args...)>;

    // Adds a call on `target`; `call` receives the target (cast it back to its type).
    template <class T> void AddListener(T& target, std::function<void(T&, Args...)> call)
    {
        entries_.push_back({Ref<Object>(static_cast<Object&>(target)),
                            [call](Object* o, Args... args) { call(*static_cast<T*>(o), args...); }});
    }
    // A call with no target object (engine-level handlers, tests).
    void AddListener(std::function<void(Args...)> call)
    {
        entries_.push_back({Ref<Object>(), [call](Object*, Args... args) { call(args...); }, true});
    }
    void RemoveAllListeners() { entries_.clear(); }
    size_t listenerCount() const { return entries_.size(); }

    void Invoke(Args... args) const
    {
        auto entries = entries_; // a handler may change the list
        for (auto& e : entries) {
            if (e.free)
                e.call(nullptr, args...);
            else if (Object* o = e.target.get())
                e.call(o, args...);
        }
    }

    void VisitRefs(RefVisitor& visitor)
    {
        for (auto& e : entries_) visitor(e.target);
    }

private:
    struct Entry
    {
        Ref<Object> target;
        Call call;
        bool free = false;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
