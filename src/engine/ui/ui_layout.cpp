/*
 * Flattens the scene's canvas trees into one list of graphics and one of selectables. Build and
 * Place both go through Run, which sets up a Frame (world matrix, size, pivot, group state) at
 * each root canvas; Walk derives a new Frame for each child and Record writes the entries. PartsOf
 * caches the component lookups by object handle, stamped with the pass number. Raycast reads what
 * the last Build listed, so it finds nothing after Place or Clear.
 */
#include "engine/ui/ui_layout.h"

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

#include <algorithm>

namespace engine {
namespace {

// Index 3 with generation 2 gives 0x300000002, so an index reused under a new generation does not
// find the old object's entry.
uint64_t Key(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }

bool Usable(const Component& c) { return c.enabled() && !c.destroyPending(); }

// Alphas multiply (0.5 above and 0.5 here give 0.25) and a flag once false stays false further
// down. The state is taken by value, so one branch never changes its siblings.
GroupState Combine(GroupState s, const std::vector<CanvasGroup*>& groups)
{
    for (const CanvasGroup* g : groups) {
        if (!Usable(*g)) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

} // namespace

std::vector<Canvas*> UiLayout::RootCanvases(const Scene& scene)
{
    // The scene's list of canvases, not a walk over every object: a crowd level has tens of thousands.
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (!c->transform().parent() && Usable(*c)) canvases.push_back(c);
    // Ties draw in the order of their objects (a canvas added late to an old object still goes first);
    // canvases of one object keep their component order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        // The higher sortOrder comes later, so it is drawn on top and is the first that Raycast
        // tries.
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->gameObject().creationIndex() < b->gameObject().creationIndex();
    });
    return canvases;
}

const UiLayout::Parts& UiLayout::PartsOf(GameObject& go)
{
    Parts& p = parts_[Key(go.handle())];
    p.seen = pass_;
    const auto& list = go.components();
    bool same = p.components.size() == list.size();
    // Handles are compared in order, so adding, removing or reordering a component rebuilds the
    // entry.
    for (size_t i = 0; same && i < list.size(); ++i) same = p.components[i] == list[i]->handle();
    if (same) return p;
    p = Parts{};
    // The reset above zeroed the stamp; without setting it again the entry would count as long
    // unseen.
    p.seen = pass_;
    for (const auto& c : list) {
        Component* component = c.get();
        p.components.push_back(component->handle());
        if (auto* rt = dynamic_cast<RectTransform*>(component)) {
            if (!p.rect) p.rect = rt;
        } else if (auto* g = dynamic_cast<CanvasGroup*>(component)) {
            p.groups.push_back(g);
        } else if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            p.graphics.push_back(graphic);
        } else if (auto* s = dynamic_cast<Selectable*>(component)) {
            p.selectables.push_back(s);
            // A slider sits in both lists: as a selectable for input, and here for the visuals
            // update in Record.
            if (auto* slider = dynamic_cast<Slider*>(s)) p.sliders.push_back(slider);
        }
    }
    return p;
}

void UiLayout::Clear()
{
    graphics_.clear();
    selectables_.clear();
    parts_.clear();
}

void UiLayout::Build(Scene& scene) { Run(scene, true); }
void UiLayout::Place(Scene& scene) { Run(scene, false); }

void UiLayout::Run(Scene& scene, bool record)
{
    // Build and Place both count. The sweep at the end runs on multiples of 256: at pass 512 it
    // drops entries last seen before pass 256.
    ++pass_;
    graphics_.clear();
    selectables_.clear();
    for (Canvas* canvas : RootCanvases(scene)) {
        canvas->Place();
        const Parts& parts = PartsOf(canvas->gameObject());
        Frame frame;
        frame.world = canvas->transform().localMatrix();
        frame.size = canvas->size();
        // The canvas origin is its centre, so an 800 by 600 canvas spans (-400, -300) to (400,
        // 300).
        frame.pivot = glm::vec2(0.5f);
        frame.groups = Combine(GroupState{}, parts.groups);
        Record(parts, frame, record);
        const auto& children = canvas->transform().children();
        for (size_t i = 0; i < children.size(); ++i) Walk(*children[i], frame, record);
    }
    // Forget objects that have not been seen for a while (destroyed, or moved out of every canvas).
    if (parts_.size() > 64 && pass_ % 256 == 0)
        std::erase_if(parts_, [this](const auto& entry) { return entry.second.seen + 256 < pass_; });
}

void UiLayout::Walk(Transform& t, const Frame& parent, bool record)
{
    GameObject& go = t.gameObject();
    // Returning here leaves out the whole subtree, not just this object.
    if (!go.activeInHierarchy() || go.destroyPending()) return;
    const Parts& parts = PartsOf(go);
    Frame frame;
    if (RectTransform* rt = parts.rect; rt && !rt->destroyPending()) {
        // Synced before localMatrix() is read below, so that a changed parent size reaches this
        // pass's world matrix. An object without a RectTransform keeps size and pivot zero, and
        // its children are laid out against that.
        rt->SyncToParent(parent.size, parent.pivot);
        frame.size = rt->SizeIn(parent.size);
        frame.pivot = rt->pivot();
    }
    frame.world = parent.world * t.localMatrix();
    frame.groups = Combine(parent.groups, parts.groups);
    Record(parts, frame, record);
    const auto& children = t.children();
    for (size_t i = 0; i < children.size(); ++i) Walk(*children[i], frame, record);
}

void UiLayout::Record(const Parts& parts, const Frame& frame, bool record)
{
    // Done for Place as well, and before the caller descends, so that what a slider changes on its
    // children is picked up in the same pass.
    for (Slider* slider : parts.sliders)
        if (Usable(*slider)) slider->UpdateVisuals();
    if (!record) return;
    for (Graphic* graphic : parts.graphics) {
        if (!Usable(*graphic)) continue;
        UiGraphicEntry e;
        e.graphic = graphic;
        e.placement.world = frame.world;
        // Puts the pivot at the local origin: size (200, 100) with pivot (0.5, 0) gives (-100, 0)
        // to (100, 100).
        e.placement.localRect.min = -frame.pivot * frame.size;
        e.placement.localRect.max = e.placement.localRect.min + frame.size;
        e.placement.alpha = frame.groups.alpha;
        e.blocksRaycasts = frame.groups.blocksRaycasts;
        const Rect& r = e.placement.localRect;
        const glm::vec2 corners[4] = {e.placement.ToPixels(r.min), e.placement.ToPixels({r.max.x, r.min.y}),
                                      e.placement.ToPixels(r.max), e.placement.ToPixels({r.min.x, r.max.y})};
        // Starts from a real corner, as a zero rect would stretch the bounds to the window origin.
        // All four corners count because a rotated widget can have its extremes at any of them.
        e.bounds = {corners[0], corners[0]};
        for (const glm::vec2& p : corners) {
            e.bounds.min = glm::min(e.bounds.min, p);
            e.bounds.max = glm::max(e.bounds.max, p);
        }
        // Back to white on each Build, so a tint does not linger once no selectable sets it.
        graphic->SetStateTint(glm::vec4(1.0f));
        graphics_.push_back(e);
    }
    for (Selectable* s : parts.selectables)
        if (Usable(*s)) selectables_.push_back({s, s->interactable && frame.groups.interactable});
}

// Goes through the draw list backwards. The result points into graphics_, so the next Build, Place
// or Clear invalidates it.
const UiGraphicEntry* UiLayout::Raycast(glm::vec2 pixel) const
{
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
        const UiGraphicEntry& e = *it;
        if (!e.graphic->raycastTarget || !e.blocksRaycasts || !e.bounds.Contains(pixel)) continue;
        // The bounds of a rotated widget include empty corners; testing in local space rules those
        // out.
        glm::vec2 local(glm::inverse(e.placement.world) * glm::vec4(pixel, 0.0f, 1.0f));
        if (e.placement.localRect.Contains(local)) return &e;
    }
    return nullptr;
}

// The nearest object wins, and on one object the first component, so a touch on a button's label
// finds the button.
Selectable* UiLayout::HandlerFor(const Graphic& graphic)
{
    for (Transform* t = &graphic.transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* s = dynamic_cast<Selectable*>(c.get());
                s && s->isActiveAndEnabled() && !s->destroyPending())
                return s;
    return nullptr;
}

} // namespace engine
