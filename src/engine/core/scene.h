#pragma once
// The scene: owns every scene object, runs the frame, defers destruction and scene loads to the end
// of the frame. A second Scene of kind Templates holds prefabs: nothing in it runs, and Instantiate
// copies from it into the live scene.
#include "engine/core/game_object.h"
#include "engine/core/scene_system.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/tween/tween_manager.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Scene
{
public:
    enum class Kind
    {
        Live,
        Templates
    };
    using Builder = std::function<void(Scene&, int index)>;

    explicit Scene(Kind kind = Kind::Live);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // The live scene that game code reaches through free functions (Instantiate, Destroy, Find).
    static Scene* Current() { return current_; }
    static void SetCurrent(Scene* scene) { current_ = scene; }

    bool running() const { return kind_ == Kind::Live; }
    bool building() const { return building_; }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a tree; Refs into the source tree are remapped to the copy. The local pose is kept
    // relative to the new parent.
    GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& source, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);
    // Destroys a GameObject (with its children) or a single component at the end of this frame, or
    // after `delay` seconds of game time.
    void Destroy(Object* object, float delay = 0.0f);

    // First active object with this name (or a path "Root/Child"); null when none.
    GameObject* Find(std::string_view name) const;
    // Components whose object is active in the hierarchy and that are not being destroyed, in
    // creation order; a base class finds every derived component. Each queried type keeps its own
    // list of matches, so a query costs the number of such components, not the whole scene.
    template <class T> T* FindObjectOfType() const
    {
        for (const QueryEntry& e : QueryList(typeid(T), &CastTo<T>))
            if (Findable(*e.component)) return static_cast<T*>(e.cast);
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const
    {
        std::vector<T*> result;
        for (const QueryEntry& e : QueryList(typeid(T), &CastTo<T>))
            if (Findable(*e.component)) result.push_back(static_cast<T*>(e.cast));
        return result;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t componentCount() const { return components_.size(); }

    // One frame of `unscaledDelta` seconds of real time.
    void Frame(float unscaledDelta);

    // Scene building: objects created between Begin and End get Awake/OnEnable only at End, in
    // creation order, so the builder may wire them in any order.
    void BeginBuild();
    void EndBuild();
    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    // Takes effect at the end of the frame (at once when called outside a frame).
    void LoadScene(int index);
    void LoadSceneNow(int index);
    int sceneIndex() const { return sceneIndex_; }
    int loadCount() const { return loadCount_; }
    void SetOnLoaded(std::function<void(int index)> callback) { onLoaded_ = std::move(callback); }

    // Destroys everything now (hooks run), stops routines and tweens.
    void Clear();

    void AddSystem(SceneSystem* system) { systems_.push_back(system); }
    void RemoveSystem(SceneSystem* system);
    size_t systemCount() const { return systems_.size(); }
    // Passes a watched transform's change to every system (Transform::Watch).
    void ReportTransformChange(Transform& transform, unsigned changes)
    {
        for (SceneSystem* system : systems_) system->OnTransformChanged(transform, changes);
    }

    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    bool inFrame() const { return inFrame_; }

private:
    friend class GameObject;
    friend class Component;

    // A component that matches a queried type, with the pointer dynamic_cast gave for it.
    struct QueryEntry
    {
        Component* component;
        void* cast;
    };
    using CastFn = void* (*)(Component*);
    template <class T> static void* CastTo(Component* c) { return dynamic_cast<T*>(c); }
    static bool Findable(const Component& c)
    {
        return !c.destroyPending() && c.gameObject_->activeInHierarchy();
    }
    // The matches of one type, built from components_ on the first query and then kept in step
    // with it: appended on registration, compacted with it.
    const std::vector<QueryEntry>& QueryList(const std::type_info& type, CastFn cast) const;

    void RegisterComponent(Component* c);
    bool hooksSuppressed() const { return building_ || suppressHooks_ > 0 || !running(); }
    void Activate(Component* c);
    void Deactivate(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    void ProcessDestruction();
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void MarkSubtree(GameObject& go);
    void RunDestroyHooks(GameObject& go);
    void NoteStripped(const Component& c);
    // Marks a component leaving and notes it for the next Compact.
    void Doom(Component& c);
    void Compact();
    GameObject& CloneTree(const GameObject& source, Transform* parent, struct CloneMap& map);
    // Clone, remap Refs, optionally place in the world, then run the hooks the copy is due.
    GameObject& CloneAndActivate(const GameObject& source, Transform* parent,
                                 const std::pair<glm::vec3, glm::quat>* worldPose);
    void ActivateTree(GameObject& root);

    static inline Scene* current_ = nullptr;

    Kind kind_;
    std::vector<std::unique_ptr<GameObject>> objects_; // creation order
    std::vector<Component*> components_;               // creation order, live scene only
    // The parts of components_ whose class overrides Update, LateUpdate or FixedUpdate, same order:
    // the frame's passes walk these instead of every component.
    std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_;
    struct TypeQuery
    {
        CastFn cast;
        std::vector<QueryEntry> entries; // the matching part of components_, same order
    };
    // Filled lazily by const queries, hence mutable. Keyed by type_info address: should one type ever
    // have two type_info objects, each key still gets a complete, correct list of its own.
    mutable std::vector<std::unique_ptr<TypeQuery>> queries_;
    mutable std::unordered_map<const std::type_info*, TypeQuery*> queryIndex_;
    // Per dynamic component type, whether it matches queries_[i] (1) or not (0), so registering a
    // component does not try a dynamic_cast for every queried type. Grown lazily as queries appear.
    std::unordered_map<const std::type_info*, std::vector<char>> matchesByType_;
    std::vector<Handle> startQueue_;
    struct Delayed
    {
        Handle object;
        double at;
    };
    std::vector<Delayed> delayedDestroy_;
    std::vector<Handle> destroyQueue_;
    // Objects that had a component destroyed on its own since the last Compact (may repeat).
    std::vector<GameObject*> strippedObjects_;
    // This scene's objects and components marked for destruction since the last Compact: the
    // only entries its lists lose there, so the pass over them need not visit the others.
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    std::vector<SceneSystem*> systems_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    Builder builder_;
    std::function<void(int)> onLoaded_;
    int pendingLoad_ = -1;
    int sceneIndex_ = -1;
    int loadCount_ = 0;
    uint64_t objectsCreated_ = 0;
    int suppressHooks_ = 0;
    int deferDestruction_ = 0;
    bool building_ = false;
    bool inFrame_ = false;
    bool needsCompact_ = false;
};

// The free functions game code uses; they act on Scene::Current().
GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& source, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
void Destroy(Object* object, float delay = 0.0f);
GameObject* FindGameObject(std::string_view name);

class SceneManager
{
public:
    static void LoadScene(int index);
    static int GetActiveSceneIndex();
};

} // namespace engine
