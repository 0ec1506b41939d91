#pragma once
// A component: plain data fields plus the hooks the scene calls. Derive through ComponentOf<T> so the
// component can be cloned, and list Ref fields in VisitRefs so clones point into their own tree.
#include "engine/core/object.h"
#include "engine/core/ref_visitor.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_scheduler.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collider2D;

class Component : public Object
{
public:
    Component() = default;
    // A copy starts its life afresh: no hooks have run on it yet.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy. Kept as a flag by the object and by
    // SetEnabled, so the frame's loops and the renderer do not visit the object to ask.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    template <class T> T* GetComponent() const;

    // Hooks. Awake and OnEnable run when the component's object is active for the first time; Start
    // before its first Update; OnDisable when it or its object stops being active; OnDestroy last.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void VisitRefs(RefVisitor& /*visitor*/) {}

    // The per-frame hooks this component's class overrides; the scene's frame visits a component only
    // for those, so the many that have none cost nothing per frame.
    enum FrameHook : unsigned
    {
        kUpdateHook = 1,
        kLateUpdateHook = 2,
        kFixedUpdateHook = 4,
        kAllFrameHooks = 7
    };
    virtual unsigned FrameHooks() const { return kAllFrameHooks; }

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;
    void RefreshActiveAndEnabled();

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr; // the object's, which it keeps for life
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false; // between OnEnable and OnDisable
    bool queuedForStart_ = false;
};

template <class Derived, class Base = Component> class ComponentOf : public Base
{
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    unsigned FrameHooks() const override
    {
        // A class derived from Derived without a ComponentOf of its own may override more: visit all.
        if (typeid(*this) != typeid(Derived)) return Component::kAllFrameHooks;
        // &Derived::Update names Component::Update, of this type, unless some class on the way overrides it.
        using Inherited = void (Component::*)();
        unsigned hooks = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::Update), Inherited>) hooks |= Component::kUpdateHook;
        if constexpr (!std::is_same_v<decltype(&Derived::LateUpdate), Inherited>)
            hooks |= Component::kLateUpdateHook;
        if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), Inherited>)
            hooks |= Component::kFixedUpdateHook;
        return hooks;
    }
};

} // namespace engine
