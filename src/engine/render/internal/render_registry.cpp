/*
 * Keeps the per-scene lists of drawable renderers and LOD groups in step with components being
 * enabled, disabled, regrouped and destroyed. Each component carries a Slot naming its registry
 * and its index there, so leaving a list needs no search. A renderer is listed on its own or drawn
 * through its group: Adopt moves a level's renderers out of the list and Release puts back those
 * that can still draw. The lists hold raw pointers, so both destructors call Remove.
 */
#include "engine/render/internal/render_registry.h"

#include "engine/core/game_object.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace engine {
namespace {

template <class T>
void AddTo(std::vector<T*>& list, T& item, RenderRegistry::Slot& slot, RenderRegistry* registry)
{
    // An entry is in at most one registry, so adding it twice, or to a second scene's registry
    // while it is still listed, changes nothing.
    if (slot.registry) return;
    slot.registry = registry;
    slot.index = static_cast<uint32_t>(list.size());
    list.push_back(&item);
}

// Swap-and-pop: the last entry takes the leaving one's place.
template <class T>
void RemoveFrom(std::vector<T*>& list, RenderRegistry::Slot& slot, RenderRegistry::Slot T::*member)
{
    // Requires an occupied slot. With entries A, B, C, removing A (index 0) writes C to place 0,
    // sets C's index to 0 and drops the tail. List order therefore changes on removal. When the
    // last entry leaves, it overwrites itself and the pop removes it.
    T* last = list.back();
    list[slot.index] = last;
    (last->*member).index = slot.index;
    list.pop_back();
    slot.registry = nullptr;
}

} // namespace

RenderRegistry& RenderRegistry::Of(const Scene* scene)
{
    // Never freed: a registry is tiny, and renderers destroyed with the process may still leave it.
    static auto* registries = new std::unordered_map<const Scene*, std::unique_ptr<RenderRegistry>>();
    auto& registry = (*registries)[scene];
    if (!registry) registry = std::make_unique<RenderRegistry>();
    return *registry;
}

void RenderRegistry::Add(MeshRenderer& renderer) { AddTo(renderers_, renderer, renderer.slot_, this); }
void RenderRegistry::Add(LODGroup& group) { AddTo(groups_, group, group.slot_, this); }

void RenderRegistry::Remove(MeshRenderer& renderer)
{
    if (RenderRegistry* r = renderer.slot_.registry)
        RemoveFrom(r->renderers_, renderer.slot_, &MeshRenderer::slot_);
}

void RenderRegistry::Remove(LODGroup& group)
{
    if (RenderRegistry* r = group.slot_.registry) RemoveFrom(r->groups_, group.slot_, &LODGroup::slot_);
}

// --- MeshRenderer

MeshRenderer::~MeshRenderer() { RenderRegistry::Remove(*this); }

MeshFilter* MeshRenderer::filter() const
{
    MeshFilter* f = filter_.get();
    // A failed lookup is not remembered: while there is no filter, each call searches the
    // components again.
    if (!f) {
        f = GetComponent<MeshFilter>();
        filter_ = f;
    }
    return f;
}

LODGroup* MeshRenderer::lodGroup() const { return group_.get(); }

void MeshRenderer::OnEnable()
{
    LODGroup* group = group_.get();
    if (group && group->isActiveAndEnabled() && group->Contains(*this)) return; // the group draws it
    // The remembered group is disabled or no longer lists this renderer, so the link is dropped
    // before it draws alone.
    group_ = nullptr;
    RenderRegistry::Of(gameObject().scene()).Add(*this);
}

void MeshRenderer::OnDisable() { RenderRegistry::Remove(*this); }

// --- LODGroup

LODGroup::~LODGroup() { RenderRegistry::Remove(*this); }

int LODGroup::rendererCount() const
{
    size_t n = 0;
    for (const LOD& lod : lods_) n = std::max(n, lod.renderers.size());
    return static_cast<int>(n);
}

bool LODGroup::Contains(const MeshRenderer& renderer) const
{
    for (const LOD& lod : lods_)
        for (const Ref<MeshRenderer>& ref : lod.renderers)
            if (ref == &renderer) return true;
    return false;
}

void LODGroup::SetLODs(std::vector<LOD> lods)
{
    const bool live = slot_.registry != nullptr;
    // Release walks lods_, so it must run before the old levels are replaced, or their renderers
    // would stay tied to this group.
    if (live) Release();
    lods_ = std::move(lods);
    if (live) Adopt();
}

void LODGroup::Adopt()
{
    for (LOD& lod : lods_)
        for (Ref<MeshRenderer>& ref : lod.renderers)
            if (MeshRenderer* r = ref.get()) {
                r->group_ = this;
                RenderRegistry::Remove(*r);
            }
}

void LODGroup::Release()
{
    // A renderer that another group has adopted since is left alone, because its group_ no longer
    // points here.
    for (LOD& lod : lods_)
        for (Ref<MeshRenderer>& ref : lod.renderers)
            if (MeshRenderer* r = ref.get(); r && r->group_ == this) {
                r->group_ = nullptr;
                // Drawn on its own again while it can draw.
                if (r->isActiveAndEnabled() && !r->destroyPending())
                    RenderRegistry::Of(r->gameObject().scene()).Add(*r);
            }
}

void LODGroup::OnEnable()
{
    Adopt();
    RenderRegistry::Of(gameObject().scene()).Add(*this);
}

void LODGroup::OnDisable()
{
    RenderRegistry::Remove(*this);
    Release();
}

} // namespace engine
