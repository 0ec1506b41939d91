#pragma once
// One pass over every root canvas: places the canvas on the window, keeps anchored widgets anchored,
// and lists what is drawn this frame in draw order (canvases by sortOrder, each tree parent before
// children, siblings in child order) with the canvas-group state above each widget. Root canvases
// are Canvas components on root scene objects; a Canvas inside another canvas's tree is laid out as
// an ordinary widget of it. The lists hold plain pointers, valid until the scene next destroys
// objects: rebuild them, never keep them across frames.
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene;
class RectTransform;
class Slider;

struct UiGraphicEntry
{
    Graphic* graphic = nullptr;
    GraphicPlacement placement;
    Rect bounds;                // window pixels
    bool blocksRaycasts = true; // every group above blocks
};

struct UiSelectableEntry
{
    Selectable* selectable = nullptr;
    bool interactable = true; // its own flag and every group above
};

class UiLayout
{
public:
    // Places every widget and lists what is drawn.
    void Build(Scene& scene);
    // Only places the widgets (the 2D physics needs current widget positions).
    void Place(Scene& scene);
    void Clear();
    // Enabled canvases on root objects, in draw order.
    static std::vector<Canvas*> RootCanvases(const Scene& scene);

    const std::vector<UiGraphicEntry>& graphics() const { return graphics_; }
    // Enabled buttons and sliders on active objects, in draw order.
    const std::vector<UiSelectableEntry>& selectables() const { return selectables_; }

    // The topmost widget that takes a touch at `pixel`: a raycast target whose groups all block
    // raycasts. Null when the touch reaches the game below the interface.
    const UiGraphicEntry* Raycast(glm::vec2 pixel) const;
    // Who receives a touch that hit `graphic`: the first enabled button or slider on its object or an
    // ancestor. It may not be interactable: then the touch is taken and does nothing.
    static Selectable* HandlerFor(const Graphic& graphic);

private:
    struct Frame
    {
        glm::mat4 world{1.0f};
        glm::vec2 size{0.0f};
        glm::vec2 pivot{0.0f};
        GroupState groups;
    };
    // The interface components of one object, sorted by kind. Finding them takes a dynamic_cast per
    // component, which costs more than the rest of the pass together, so it is kept while the
    // object's component list is unchanged.
    struct Parts
    {
        std::vector<Handle> components; // the list they were found in
        RectTransform* rect = nullptr;
        std::vector<CanvasGroup*> groups;
        std::vector<Graphic*> graphics;
        std::vector<Selectable*> selectables;
        std::vector<Slider*> sliders;
        uint64_t seen = 0;
    };
    const Parts& PartsOf(GameObject& go);
    void Run(Scene& scene, bool record);
    void Walk(Transform& t, const Frame& parent, bool record);
    void Record(const Parts& parts, const Frame& frame, bool record);

    std::vector<UiGraphicEntry> graphics_;
    std::vector<UiSelectableEntry> selectables_;
    std::unordered_map<uint64_t, Parts> parts_; // by object handle
    uint64_t pass_ = 0;
};

} // namespace engine
