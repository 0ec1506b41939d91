/*
 * Runs a scene: it owns the objects, drives a frame through its phases, clones trees and deletes
 * what was destroyed. Frame calls the systems and component hooks in a fixed order and processes
 * destruction near its end. Destruction has stages: Destroy marks and queues, ProcessDestruction
 * runs the hooks, and Compact takes the pointers out of the lists and frees the memory. The
 * counters suppressHooks_ and deferDestruction_ and the flag inFrame_ decide whether hooks,
 * deletion and scene loads happen at once or wait, so an increment needs its matching decrement.
 */
#include "engine/core/scene.h"

#include "engine/core/frame_profile.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace engine {
namespace {

// A set of pointers that can only say "maybe" or "certainly not", from a bitmap small enough to stay
// in the nearest cache: a pass over a long list of pointers asks it instead of visiting each object.
class PointerSieve
{
public:
    void Add(const void* p) { bits_[Slot(p) / 64] |= uint64_t(1) << (Slot(p) % 64); }
    bool MayHold(const void* p) const { return (bits_[Slot(p) / 64] >> (Slot(p) % 64)) & 1; }

private:
    static constexpr int kBits = 16;
    static size_t Slot(const void* p)
    {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
    }
    // 65536 bits in 1024 words, 8 KiB in all. Two pointers may share a bit, which is why a hit
    // needs a second test.
    std::array<uint64_t, (size_t(1) << kBits) / 64> bits_{};
};

} // namespace

// Maps the handles of a source tree to those of its copy, and as a RefVisitor rewrites the Refs it
// is shown. A Ref to something outside the tree is not in the map and keeps its target.
struct CloneMap : RefVisitor
{
    std::unordered_map<uint64_t, Handle> map;
    static uint64_t Key(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }
    void Add(const Object& from, const Object& to) { map[Key(from.handle())] = to.handle(); }
    void Visit(RefBase& ref) override
    {
        auto it = map.find(Key(ref.handle()));
        if (it != map.end()) ref.SetHandle(it->second);
    }
};

Scene::Scene(Kind kind) : kind_(kind) {}

Scene::~Scene()
{
    if (current_ == this) current_ = nullptr;
    // Tear down without hooks: game code must not run while the scene itself goes away.
    ++suppressHooks_;
    routines_.StopAll();
    tweens_.KillAll();
    // The lists hold plain pointers into objects_, so they are emptied before the objects are
    // deleted, newest first.
    components_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    fixedUpdaters_.clear();
    queries_.clear();
    queryIndex_.clear();
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
    objects_.clear();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent)
{
    auto go = std::make_unique<GameObject>(this, std::move(name));
    GameObject& ref = *go;
    ref.creationIndex_ = ++objectsCreated_;
    objects_.push_back(std::move(go));
    if (parent) {
        ref.transform().parent_ = parent;
        parent->AddChild(&ref.transform());
    }
    ref.RefreshActive();
    return ref;
}

void Scene::RegisterComponent(Component* c)
{
    if (!running()) return;
    components_.push_back(c);
    unsigned hooks = c->FrameHooks();
    if (hooks & Component::kUpdateHook) updaters_.push_back(c);
    if (hooks & Component::kLateUpdateHook) lateUpdaters_.push_back(c);
    if (hooks & Component::kFixedUpdateHook) fixedUpdaters_.push_back(c);
    if (queries_.empty()) return;
    // Appending keeps every list in creation order, like components_ itself.
    std::vector<char>& matches = matchesByType_[&typeid(*c)];
    for (size_t i = 0; i < queries_.size(); ++i) {
        // Queries are appended and keep their place, so position i means the same query in the
        // matches of any type. The cast test is remembered per type and query: for a type last
        // seen when there were 2 queries, a third one adds one entry here.
        TypeQuery& query = *queries_[i];
        // NOLINTNEXTLINE(bugprone-narrowing-conversions): a bool's 0 or 1 fits any char
        if (i == matches.size()) matches.push_back(query.cast(c) != nullptr);
        if (matches[i]) query.entries.push_back({c, query.cast(c)});
    }
}

// The first request for a type scans components_; after that RegisterComponent and Compact keep
// the list up to date. The result is the live list, so it can change when components are added or
// destroyed.
const std::vector<Scene::QueryEntry>& Scene::QueryList(const std::type_info& type, CastFn cast) const
{
    auto it = queryIndex_.find(&type);
    if (it != queryIndex_.end()) return it->second->entries;
    auto query = std::make_unique<TypeQuery>();
    query->cast = cast;
    for (Component* c : components_)
        if (void* match = cast(c)) query->entries.push_back({c, match});
    TypeQuery& added = *query;
    queries_.push_back(std::move(query));
    queryIndex_.emplace(&type, &added);
    return added.entries;
}

void Scene::Activate(Component* c)
{
    if (c->destroyPending()) return;
    // Awake runs once, even for a disabled component; enabled_ matters only from OnEnable on.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Tested after Awake, which may itself have disabled the component or its object.
    // onEnableCalled_ keeps OnEnable and OnDisable in pairs.
    if (c->enabled_ && !c->onEnableCalled_ && c->gameObject_->activeInHierarchy()) {
        c->onEnableCalled_ = true;
        c->OnEnable();
        if (!c->started_) QueueStart(c);
    }
}

void Scene::Deactivate(Component* c)
{
    if (!c->onEnableCalled_) return;
    c->onEnableCalled_ = false;
    c->OnDisable();
}

void Scene::QueueStart(Component* c)
{
    if (c->queuedForStart_) return;
    c->queuedForStart_ = true;
    // A handle, not a pointer: the component may be deleted before its turn, and RunStarts then
    // skips it.
    startQueue_.push_back(c->handle());
}

void Scene::RunStarts()
{
    std::vector<Handle> queue;
    // Swapped out first, so a component queued by one of these Start calls waits for the next
    // RunStarts.
    queue.swap(startQueue_);
    for (Handle h : queue) {
        auto* c = static_cast<Component*>(Object::Lookup(h));
        if (!c) continue;
        c->queuedForStart_ = false;
        // One that is disabled by now leaves the queue unstarted; the next OnEnable that Activate
        // gives it queues it again.
        if (c->started_ || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

GameObject& Scene::CloneTree(const GameObject& source, Transform* parent, CloneMap& map)
{
    GameObject& copy = CreateGameObject(source.name, parent);
    copy.tag = source.tag;
    copy.layer = source.layer;
    copy.activeSelf_ = source.activeSelf_;
    // CreateGameObject took the copy as active itself. This corrects the flag before children are
    // made, since they read their parent's flag.
    copy.RefreshActive();
    Transform& t = copy.transform();
    t.localPosition_ = source.transform().localPosition_;
    t.localRotation_ = source.transform().localRotation_;
    t.localScale_ = source.transform().localScale_;
    // The local values were written straight to the fields, so the change has to be reported by
    // hand.
    t.MarkWorldChanged();
    map.Add(source, copy);
    map.Add(source.transform(), t);
    for (auto& c : source.components_) {
        std::unique_ptr<Component> clone = c->Clone();
        map.Add(*c, *clone);
        copy.Attach(std::move(clone));
    }
    for (Transform* child : source.transform().children()) CloneTree(child->gameObject(), &t, map);
    return copy;
}

void Scene::ActivateTree(GameObject& root)
{
    if (!root.activeInHierarchy()) return;
    for (size_t i = 0; i < root.components_.size(); ++i) Activate(root.components_[i].get());
    for (size_t i = 0; i < root.transform().children().size(); ++i)
        ActivateTree(root.transform().children()[i]->gameObject());
}

GameObject& Scene::Instantiate(const GameObject& source, Transform* parent)
{
    return CloneAndActivate(source, parent, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& source, glm::vec3 position, glm::quat rotation,
                               Transform* parent)
{
    std::pair<glm::vec3, glm::quat> pose{position, rotation};
    return CloneAndActivate(source, parent, &pose);
}

GameObject& Scene::CloneAndActivate(const GameObject& source, Transform* parent,
                                    const std::pair<glm::vec3, glm::quat>* worldPose)
{
    CloneMap map;
    // Awake must see a finished copy: all objects made, the pose set and the Refs remapped. Hooks
    // therefore stay off until the tree is complete.
    ++suppressHooks_;
    GameObject& copy = CloneTree(source, parent, map);
    copy.name += "(Clone)";
    if (worldPose) {
        copy.transform().SetPosition(worldPose->first);
        copy.transform().SetRotation(worldPose->second);
    }
    // Remap every Ref of the copy that points into the source tree.
    std::vector<GameObject*> stack{&copy};
    // A separate walk after CloneTree, since a Ref may point to an object cloned later than its
    // owner.
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (auto& c : go->components_) c->VisitRefs(map);
        for (Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
    }
    --suppressHooks_;
    if (!hooksSuppressed()) {
        // A hook may call Destroy on something in this tree; deletion waits until ActivateTree has
        // finished walking it.
        ++deferDestruction_;
        ActivateTree(copy);
        --deferDestruction_;
        if (!inFrame_ && deferDestruction_ == 0) ProcessDestruction();
    }
    return copy;
}

void Scene::Destroy(Object* object, float delay)
{
    if (!object || object->destroyPending()) return;
    if (delay > 0.0f) {
        // Only noted, not marked: the object works normally until its time, and can still be
        // destroyed sooner.
        delayedDestroy_.push_back({object->handle(), Time::timeAsDouble() + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkSubtree(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        Doom(*c);
    } else {
        Log::Warning(LogChannel::Scene,
                     "Destroy called on an object that is neither a scene object nor a component");
        return;
    }
    destroyQueue_.push_back(object->handle());
    // Outside a frame destruction is immediate, unless hooks are being dispatched over the object
    // lists right now (scene build, clearing): then it waits until that pass is over.
    if (!inFrame_ && deferDestruction_ == 0) ProcessDestruction();
}

void Scene::MarkSubtree(GameObject& go)
{
    // Noted with its own scene; its components go with it at Compact, marked or not (one may be
    // added meanwhile).
    if (!go.destroyPending_ && go.scene_) go.scene_->doomedObjects_.push_back(&go);
    go.destroyPending_ = true;
    go.transform().destroyPending_ = true;
    for (auto& c : go.components_) c->destroyPending_ = true;
    // Marking goes down the tree at once, so Frame skips these components for the rest of the
    // frame although their destroy hooks run later.
    for (Transform* child : go.transform().children()) MarkSubtree(child->gameObject());
}

GameObject* Scene::Find(std::string_view name) const
{
    size_t slash = name.find('/');
    // Without a slash, substr takes the whole name. "Door" can match at any depth, while
    // "House/Door" needs an active root named House and looks for "Door" from there; if that
    // fails, the next such root is tried.
    std::string_view first = name.substr(0, slash);
    for (auto& go : objects_) {
        if (!go->activeInHierarchy() || go->name != first) continue;
        if (slash == std::string_view::npos) return go.get();
        if (go->transform().parent()) continue; // a path starts at a root object
        Transform* t = go->transform().Find(name.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

void Scene::RunDestroyHooks(GameObject& go)
{
    // The order within a subtree is this object's OnDisable, then its children entirely, then its
    // own OnDestroy. A component that was never awoken gets no OnDestroy.
    for (size_t i = 0; i < go.components_.size(); ++i) Deactivate(go.components_[i].get());
    for (size_t i = 0; i < go.transform().children().size(); ++i)
        RunDestroyHooks(go.transform().children()[i]->gameObject());
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c->awoken_) c->OnDestroy();
    }
    routines_.StopOnObject(go.handle());
}

void Scene::DestroyNow(GameObject& go)
{
    // Marks again, because children or components may have been added since Destroy marked the
    // tree.
    MarkSubtree(go);
    RunDestroyHooks(go);
    if (Transform* parent = go.transform().parent()) {
        parent->RemoveChild(&go.transform());
        go.transform().parent_ = nullptr;
        go.transform().MarkWorldChanged();
    }
    needsCompact_ = true;
}

void Scene::DestroyComponentNow(Component& c)
{
    Doom(c);
    Deactivate(&c);
    if (c.awoken_) c.OnDestroy();
    routines_.StopOwnedBy(c.handle());
    needsCompact_ = true;
}

void Scene::ProcessDestruction()
{
    double now = Time::timeAsDouble();
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (delayedDestroy_[i].at <= now) {
            Handle h = delayedDestroy_[i].object;
            // The next entry moves into place i, so i advances only when nothing was erased.
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
            if (Object* o = Object::Lookup(h)) {
                if (auto* go = dynamic_cast<GameObject*>(o))
                    MarkSubtree(*go);
                else if (auto* c = dynamic_cast<Component*>(o))
                    Doom(*c);
                else {
                    o->destroyPending_ = true;
                }
                destroyQueue_.push_back(h);
            }
        } else {
            ++i;
        }
    }
    // OnDestroy hooks may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        std::vector<Handle> queue;
        // Hooks may append to destroyQueue_, so each round takes its own batch and leaves the
        // member free to grow.
        queue.swap(destroyQueue_);
        for (Handle h : queue) {
            Object* o = Object::Lookup(h);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                // Under a doomed parent there is nothing to do here: the parent's own DestroyNow
                // covers the subtree. For the same reason a component on a doomed object is
                // skipped below.
                if (!go->transform().parent() || !go->transform().parent()->destroyPending()) DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!c->gameObject().destroyPending()) DestroyComponentNow(*c);
            }
        }
    }
    if (needsCompact_) Compact();
}

void Scene::NoteStripped(const Component& c)
{
    // Compact walks this scene's objects only, as it always did.
    if (c.gameObject_ && c.gameObject_->scene() == this) strippedObjects_.push_back(c.gameObject_);
}

void Scene::Doom(Component& c)
{
    // Noted with the scene that lists it, which is the one whose Compact must drop it.
    if (!c.destroyPending_ && c.gameObject_ && c.gameObject_->scene_)
        c.gameObject_->scene_->doomedComponents_.push_back(&c);
    c.destroyPending_ = true;
    NoteStripped(c);
}

void Scene::Compact()
{
    needsCompact_ = false;
    std::vector<GameObject*> objects;
    objects.swap(doomedObjects_);
    std::vector<Component*> components;
    components.swap(doomedComponents_);
    // Everything on a doomed object goes with it, including a component its OnDisable or OnDestroy
    // added after the object was marked: no list may keep a pointer to it.
    PointerSieve objectSieve, componentSieve;
    for (GameObject* go : objects) {
        objectSieve.Add(go);
        for (auto& c : go->components_) componentSieve.Add(c.get());
    }
    for (Component* c : components) componentSieve.Add(c);
    // The sieve answers for nearly every entry without touching the component it points to.
    auto leaving = [&](const Component* c) {
        // The sieve may say maybe for a pointer that was not added, so the flags decide; it does
        // not miss one that was.
        return componentSieve.MayHold(c) && (c->destroyPending() || c->gameObject_->destroyPending());
    };
    std::erase_if(components_, leaving);
    std::erase_if(updaters_, leaving);
    std::erase_if(lateUpdaters_, leaving);
    std::erase_if(fixedUpdaters_, leaving);
    for (auto& query : queries_)
        std::erase_if(query->entries, [&](const QueryEntry& e) { return leaving(e.component); });
    // A doomed component on an object that stays was destroyed on its own, and every such
    // destruction noted its object: only those lists are walked, not every object's.
    std::vector<GameObject*> stripped;
    stripped.swap(strippedObjects_);
    for (GameObject* go : stripped) {
        if (go->destroyPending()) continue;
        auto& list = go->components_;
        for (auto it = list.begin(); it != list.end();) {
            if ((*it)->destroyPending())
                it = list.erase(it);
            else
                ++it;
        }
    }
    // Delete doomed objects, in the order they were created, after taking them out of the list;
    // children before parents is not needed since none is reachable now.
    std::vector<std::unique_ptr<GameObject>> doomed;
    // Closes the gaps in place and keeps the order. With A, B, C and B doomed, A stays, C moves
    // from 2 to 1 and kept ends at 2; the resize then drops the emptied tail.
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (objectSieve.MayHold(objects_[i].get()) && objects_[i]->destroyPending())
            doomed.push_back(std::move(objects_[i]));
        else if (kept++ != i)
            objects_[kept - 1] = std::move(objects_[i]);
    }
    objects_.resize(kept);
    // Deleted from the back of the list, so the newest goes first.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) it->reset();
}

void Scene::Frame(float unscaledDelta)
{
    using P = FrameProfile;
    // While this is set, Destroy only marks and queues and LoadScene only notes the index, so
    // neither shrinks a list during the passes below.
    inFrame_ = true;
    Time::BeginFrame(unscaledDelta);
    {
        P::Scope timed(P::kFrameStart);
        for (size_t i = 0; i < systems_.size(); ++i) {
            P::SystemScope timedSystem(i);
            systems_[i]->OnFrameStart(*this);
        }
    }

    // Takes whole steps out of the accumulated time and carries the rest over. With a step of 0.02
    // s, a frame of 0.03 s gives one step and leaves 0.01; a second such frame gives two and
    // leaves nothing.
    Time::fixedAccumulator_ += Time::deltaTime_;
    // A small tolerance so that frames of 1/60 s give exactly 5 steps every 6 frames.
    while (Time::fixedAccumulator_ + 1e-9 >= Time::kFixedDeltaTime) {
        Time::fixedAccumulator_ -= Time::kFixedDeltaTime;
        Time::inFixedStep_ = true;
        {
            P::Scope timed(P::kFixedUpdate);
            // The count is fixed before the loop, so a component added by a hook waits for the
            // next pass; an index stays valid when the list grows.
            size_t n = fixedUpdaters_.size();
            for (size_t i = 0; i < n; ++i) {
                Component* c = fixedUpdaters_[i];
                // Start runs in the update phase, so a component gets no FixedUpdate before that.
                if (c->started_ && c->activeAndEnabled_ && !c->destroyPending()) c->FixedUpdate();
            }
        }
        {
            P::Scope timed(P::kPhysics);
            for (size_t i = 0; i < systems_.size(); ++i) {
                P::SystemScope timedSystem(i);
                systems_[i]->OnFixedStep(*this);
            }
            // Moves on after the systems have stepped and before waiting routines resume, so those
            // run with the step already counted.
            Time::fixedTime_ += Time::kFixedDeltaTime;
            routines_.ResumeFixedStep();
        }
        Time::inFixedStep_ = false;
    }

    {
        P::Scope timed(P::kUpdate);
        // Starts come first, so a component can have its Start and its first Update in the same
        // frame.
        RunStarts();
        size_t n = updaters_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = updaters_[i];
            if (c->started_ && c->activeAndEnabled_ && !c->destroyPending()) c->Update();
        }
        routines_.ResumeFrameWaits();
        tweens_.Update(Time::deltaTime_, Time::unscaledDeltaTime_);
    }
    {
        P::Scope timed(P::kLateUpdate);
        size_t n = lateUpdaters_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = lateUpdaters_[i];
            if (c->started_ && c->activeAndEnabled_ && !c->destroyPending()) c->LateUpdate();
        }
    }
    {
        P::Scope timed(P::kRender);
        for (size_t i = 0; i < systems_.size(); ++i) {
            P::SystemScope timedSystem(i);
            systems_[i]->OnRender(*this);
        }
    }
    P::Scope timed(P::kFrameEnd);
    routines_.ResumeEndOfFrame();
    ProcessDestruction();
    // Cleared before OnFrameEnd, so a system that destroys something or loads a scene there has it
    // done at once.
    inFrame_ = false;
    for (size_t i = 0; i < systems_.size(); ++i) {
        P::SystemScope timedSystem(i);
        systems_[i]->OnFrameEnd(*this);
    }
    if (pendingLoad_ >= 0) {
        // Each LoadScene during a frame overwrites the index, so the last one wins; -1 means none
        // is waiting.
        int index = pendingLoad_;
        pendingLoad_ = -1;
        LoadSceneNow(index);
    }
}

void Scene::BeginBuild() { building_ = true; }

void Scene::EndBuild()
{
    building_ = false;
    // Awake and OnEnable in creation order, before any Start.
    ++deferDestruction_;
    // The raised counter keeps the list from shrinking while hooks destroy things, and the fixed
    // count leaves out components that the hooks add.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->gameObject_->activeInHierarchy()) Activate(c);
    }
    --deferDestruction_;
    if (!inFrame_) ProcessDestruction();
}

void Scene::LoadScene(int index)
{
    if (inFrame_)
        pendingLoad_ = index;
    else
        LoadSceneNow(index);
}

void Scene::LoadSceneNow(int index)
{
    Clear();
    // Set before the build, so the builder and the Awake hooks already read the index of the scene
    // being made.
    sceneIndex_ = index;
    ++loadCount_;
    BeginBuild();
    if (builder_) builder_(*this, index);
    EndBuild();
    if (Log::Enabled(LogChannel::Scene, LogLevel::Debug))
        Log::Debug(LogChannel::Scene, "scene " + std::to_string(index) +
                                          " built: " + std::to_string(objects_.size()) + " objects");
    if (onLoaded_) onLoaded_(index);
}

void Scene::Clear()
{
    ++deferDestruction_;
    // The size is read on each turn, so a root object that an OnDestroy hook creates is destroyed
    // too. Children go with their root.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& go = *objects_[i];
        if (!go.transform().parent() && !go.destroyPending()) DestroyNow(go);
    }
    --deferDestruction_;
    destroyQueue_.clear();
    delayedDestroy_.clear();
    startQueue_.clear();
    routines_.StopAll();
    tweens_.KillAll();
    // Frees the objects before the systems are told, so OnSceneCleared no longer finds them in the
    // lists.
    Compact();
    for (SceneSystem* s : systems_) s->OnSceneCleared(*this);
}

// Later systems move up one place, and that place is the index Frame times them under, so labels
// set by place must be given again.
void Scene::RemoveSystem(SceneSystem* system) { std::erase(systems_, system); }

GameObject& Instantiate(const GameObject& source, Transform* parent)
{
    // Needs a current scene; Destroy and FindGameObject below accept that there is none.
    return Scene::Current()->Instantiate(source, parent);
}

GameObject& Instantiate(const GameObject& source, glm::vec3 position, glm::quat rotation, Transform* parent)
{
    return Scene::Current()->Instantiate(source, position, rotation, parent);
}

void Destroy(Object* object, float delay)
{
    if (Scene* s = Scene::Current()) s->Destroy(object, delay);
}

GameObject* FindGameObject(std::string_view name)
{
    return Scene::Current() ? Scene::Current()->Find(name) : nullptr;
}

void SceneManager::LoadScene(int index)
{
    if (Scene* s = Scene::Current()) s->LoadScene(index);
}

int SceneManager::GetActiveSceneIndex() { return Scene::Current() ? Scene::Current()->sceneIndex() : -1; }

} // namespace engine
