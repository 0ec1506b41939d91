/*
 * Connects a component to its scene: enabling and disabling go through the scene's activation
 * calls, and routines go to the scene's scheduler under the component's handle.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

const std::string& Component::name() const { return gameObject_->name; }

void Component::RefreshActiveAndEnabled()
{
    activeAndEnabled_ = enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Refreshed before the scene is told, so code run by Activate or Deactivate already sees the
    // new flag.
    RefreshActiveAndEnabled();
    Scene* scene = gameObject_ ? gameObject_->scene() : nullptr;
    // With hooks suppressed or the object inactive, only the flags change.
    if (!scene || scene->hooksSuppressed() || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        scene->Activate(this);
    else
        scene->Deactivate(this);
}

RoutineId Component::StartRoutine(Routine routine)
{
    Scene* scene = gameObject_ ? gameObject_->scene() : nullptr;
    if (!scene || !scene->running() || !gameObject_->activeInHierarchy()) {
        // Same as the engine this game was made for: an inactive object cannot run routines.
        Log::Warning(LogChannel::Routine, "routine not started: object '" + name() + "' is inactive");
        return 0;
    }
    // Both handles go along; StopAllRoutines later finds the routine by the component's.
    return scene->routines().Start(std::move(routine), handle(), gameObject_->handle());
}

void Component::StopRoutine(RoutineId id)
{
    if (gameObject_ && gameObject_->scene()) gameObject_->scene()->routines().Stop(id);
}

void Component::StopAllRoutines()
{
    if (gameObject_ && gameObject_->scene()) gameObject_->scene()->routines().StopOwnedBy(handle());
}

} // namespace engine
