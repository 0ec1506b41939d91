#pragma once
// A scene object: name, tag, layer, active flag, a transform and its components. Created and owned
// by a Scene; cloned with Scene::Instantiate.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/watched.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Object
{
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Watched<int, GameObject> layer{this, 0}; // 0..31

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    // Larger for objects the scene created later: the order of Scene::objects().
    uint64_t creationIndex() const { return creationIndex_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, every ancestor active, and in a running scene (templates are not).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T> T* GetComponent() const
    {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> result;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
        return result;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy_ && scene_running()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> result;
        CollectInChildren<T>(result, includeInactive);
        return result;
    }
    template <class T> T* GetComponentInParent() const
    {
        for (Transform* t = transform_.get(); t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    template <class, class> friend class Watched;
    void SettingChanged() { transform_->Changed(kLayerChanged); }
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy_ && scene_running()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    bool scene_running() const;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    // Recomputes activeInHierarchy for this subtree and runs the enable/disable hooks that follow.
    void RefreshActive();

    Scene* scene_;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    uint64_t creationIndex_ = 0;
};

} // namespace engine

namespace engine {
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
} // namespace engine
