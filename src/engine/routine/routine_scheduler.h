#pragma once
// Keeps the started routines of a scene and resumes each at its point of the frame.
#include "engine/core/object.h"
#include "engine/routine/routine.h"

#include <cstdint>
#include <deque>

namespace engine {

using RoutineId = uint64_t;

class RoutineScheduler
{
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine to its first wait; returns 0 when it already ended.
    RoutineId Start(Routine routine, Handle owner, Handle ownerObject);
    void Stop(RoutineId id);
    void StopOwnedBy(Handle owner);
    void StopOnObject(Handle gameObject);
    void StopAll();

    // Resumes routines waiting on a frame or on time (after Update).
    void ResumeFrameWaits();
    void ResumeEndOfFrame();
    void ResumeFixedStep();

    size_t count() const;

private:
    struct Entry
    {
        RoutineId id;
        Routine::Handle root;
        Handle owner;
        Handle ownerObject;
        bool stopped = false;
    };
    // Resumes the innermost awaited routine and settles what it waits on next; false when done.
    bool Advance(Entry& entry);
    void Resume(bool (*ready)(const Routine::promise_type&));
    void Compact();
    static void DestroyChain(Routine::Handle root);

    // A deque keeps entries in place while routines start others during a pass.
    std::deque<Entry> entries_;
    RoutineId nextId_ = 1;
    int running_ = 0;
};

} // namespace engine
