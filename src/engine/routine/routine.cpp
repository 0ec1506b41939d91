/*
 * Records in a routine's promise what it waits for, which the scheduler reads later.
 */
#include "engine/routine/routine.h"

#include "engine/core/time.h"

namespace engine {

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept
{
    auto& p = h.promise();
    p.kind = kind;
    // Lets the scheduler keep a wait, even of zero seconds, from ending in the frame it began.
    p.frame = Time::frameCount();
    if (kind == WaitKind::GameTime) p.until = Time::timeAsDouble() + seconds;
    if (kind == WaitKind::RealTime) p.until = Time::unscaledTimeAsDouble() + seconds;
}

bool Routine::await_suspend(Handle parent)
{
    Handle child = Release();
    child.resume();
    // Run through nested routines that finish before their first wait.
    if (child.done() && !child.promise().child) {
        auto error = child.promise().error;
        child.destroy();
        // Thrown here, the error surfaces in the parent at its co_await.
        if (error) std::rethrow_exception(error);
        return false;
    }
    parent.promise().kind = WaitKind::Child;
    parent.promise().child = child;
    return true;
}

} // namespace engine
