#pragma once
// A subsystem the scene calls at fixed points of its frame (input, physics, rendering, saving). The
// scene does not own systems; they outlive scene loads.
namespace engine {

class Scene;
class Transform;

class SceneSystem
{
public:
    virtual ~SceneSystem() = default;
    virtual void OnFrameStart(Scene&) {}
    // After every FixedUpdate pass: the physics step and its trigger callbacks.
    virtual void OnFixedStep(Scene&) {}
    virtual void OnRender(Scene&) {}
    // After end-of-frame routines and deferred destruction.
    virtual void OnFrameEnd(Scene&) {}
    virtual void OnSceneCleared(Scene&) {}
    // A transform this system watches changed (TransformChange bits; see Transform::Watch). Called
    // from inside the change, so it notes what to look at later rather than looking now.
    virtual void OnTransformChanged(Transform&, unsigned /*changes*/) {}
};

} // namespace engine
