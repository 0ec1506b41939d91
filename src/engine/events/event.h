#pragma once
// Static multicast events. Handlers run in subscription order; a handler may subscribe or remove
// others (or itself) while the event is being raised. A Subscription is a member of the subscriber:
// destroying it (or the subscriber) removes the handler. Copying a subscriber does not copy its
// subscriptions.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventSlotsBase
{
    virtual ~EventSlotsBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
} // namespace detail

class Subscription
{
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventSlotsBase> slots, uint64_t id) : slots_(std::move(slots)), id_(id)
    {}
    Subscription(const Subscription&) : Subscription() {}
    // Assigning a copy (which holds nothing) drops this subscription, unless it is this one.
    Subscription& operator=(const Subscription& other)
    {
        if (this != &other) Reset();
        return *this;
    }
    Subscription(Subscription&& other) noexcept
        : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0))
    {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Reset();
            slots_ = std::move(other.slots_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (id_ == 0) return;
        if (auto s = slots_.lock()) s->Remove(id_);
        id_ = 0;
        slots_.reset();
    }
    bool active() const { return id_ != 0 && !slots_.expired(); }

private:
    std::weak_ptr<detail::EventSlotsBase> slots_;
    uint64_t id_ = 0;
};

template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() : slots_(std::make_shared<Slots>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler)
    {
        uint64_t id = slots_->nextId++;
        slots_->entries.push_back({id, std::move(handler)});
        return Subscription(slots_, id);
    }

    void Invoke(Args... args)
    {
        // Hold the list alive and walk it by index: handlers added now wait for the next raise,
        // handlers removed now are skipped.
        std::shared_ptr<Slots> keep = slots_;
        ++keep->raising;
        size_t n = keep->entries.size();
        for (size_t i = 0; i < n && i < keep->entries.size(); ++i) {
            if (keep->entries[i].id == 0) continue;
            Handler h = keep->entries[i].handler;
            h(args...);
        }
        if (--keep->raising == 0) keep->Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    bool empty() const
    {
        for (auto& e : slots_->entries)
            if (e.id != 0) return false;
        return true;
    }
    size_t count() const
    {
        size_t n = 0;
        for (auto& e : slots_->entries) n += e.id != 0;
        return n;
    }
    void Clear()
    {
        for (auto& e : slots_->entries) e.id = 0;
        if (slots_->raising == 0) slots_->Compact();
    }

private:
    struct Entry
    {
        uint64_t id;
        Handler handler;
    };
    struct Slots : detail::EventSlotsBase
    {
        std::vector<Entry> entries;
        uint64_t nextId = 1;
        int raising = 0;
        void Remove(uint64_t id) override
        {
            for (auto& e : entries)
                if (e.id == id) e.id = 0;
            if (raising == 0) Compact();
        }
        void Compact()
        {
            std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
        }
    };
    std::shared_ptr<Slots> slots_;
};

} // namespace engine
