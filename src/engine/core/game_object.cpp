/*
 * Keeps the cached activeInHierarchy_ of an object in step with its own flag, its parent and its
 * scene, and runs the component hooks that follow from a change. SetActive and OnParentChanged
 * both lead to RefreshActive, which works down the tree; Attach brings a single component into
 * that state.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name_)
    : name(std::move(name_)), scene_(scene), transform_(std::make_unique<Transform>(this))
{}

GameObject::~GameObject() = default;

bool GameObject::scene_running() const { return scene_ && scene_->running(); }

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component* c = component.get();
    // The links, the flag and the list entry must be in place before Activate, because Awake and
    // OnEnable may use them.
    c->gameObject_ = this;
    c->transform_ = transform_.get();
    c->RefreshActiveAndEnabled();
    components_.push_back(std::move(component));
    if (!scene_) return;
    scene_->RegisterComponent(c);
    if (activeInHierarchy_ && !scene_->hooksSuppressed()) scene_->Activate(c);
}

void GameObject::OnParentChanged() { RefreshActive(); }

void GameObject::RefreshActive()
{
    Transform* parent = transform_->parent();
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    bool now = activeSelf_ && parentActive && scene_running();
    if (now == activeInHierarchy_) {
        // Children may still differ when this object was just reparented under another parent.
        return;
    }
    activeInHierarchy_ = now;
    // Every flag first: a hook of one component may ask another of this object.
    for (auto& c : components_) c->RefreshActiveAndEnabled();
    bool hooks = scene_ && !scene_->hooksSuppressed();
    if (hooks) {
        if (now) {
            // Indexed, with the size read each time, since a hook may add a component and move the
            // vector's storage.
            for (size_t i = 0; i < components_.size(); ++i) scene_->Activate(components_[i].get());
        } else {
            for (size_t i = 0; i < components_.size(); ++i) scene_->Deactivate(components_[i].get());
            scene_->routines().StopOnObject(handle());
        }
    }
    for (size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject().RefreshActive();
}

} // namespace engine
