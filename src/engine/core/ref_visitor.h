#pragma once
// Components list their Ref fields in VisitRefs so cloning can remap references that point into the
// cloned tree. The visitor walks Refs, containers of Refs, and anything with its own VisitRefs.
#include "engine/core/ref.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {

class RefVisitor
{
public:
    virtual ~RefVisitor() = default;
    virtual void Visit(RefBase& ref) = 0;

    template <class T> void operator()(Ref<T>& ref) { Visit(ref); }
    template <class T> void operator()(std::vector<T>& items)
    {
        for (auto& item : items) (*this)(item);
    }
    template <class T, size_t N> void operator()(std::array<T, N>& items)
    {
        for (auto& item : items) (*this)(item);
    }
    template <class T>
    requires requires(T& t, RefVisitor& v) { t.VisitRefs(v); }
    void operator()(T& item) { item.VisitRefs(*this); }
};

} // namespace engine
