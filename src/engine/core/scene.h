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
    template <class T> T* FindObjectOfType() const
    {
        for (Component* c : components_)
            if (!c->destroyPending() && c->gameObject().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const
    {
        std::vector<T*> result;
        for (Component* c : components_)
            if (!c->destroyPending() && c->gameObject().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) result.push_back(t);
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

    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    bool inFrame() const { return inFrame_; }

private:
    friend class GameObject;
    friend class Component;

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
    std::vector<Handle> startQueue_;
    struct Delayed
    {
        Handle object;
        double at;
    };
    std::vector<Delayed> delayedDestroy_;
    std::vector<Handle> destroyQueue_;
    std::vector<SceneSystem*> systems_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    Builder builder_;
    std::function<void(int)> onLoaded_;
    int pendingLoad_ = -1;
    int sceneIndex_ = -1;
    int loadCount_ = 0;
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
