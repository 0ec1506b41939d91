#pragma once
// A multicast notification that belongs to one component rather than to its class. A copy (a cloned
// component) starts with no handlers: whoever listened to the original subscribes to the copy itself.
#include "engine/events/event.h"

namespace Brackwater {

template <class... Args> class OwnedEvent : public engine::Event<Args...>
{
public:
    OwnedEvent() = default;
    OwnedEvent(const OwnedEvent&) : engine::Event<Args...>() {}
    OwnedEvent& operator=(const OwnedEvent&)
    {
        this->Clear();
        return *this;
    }
};

} // namespace Brackwater
