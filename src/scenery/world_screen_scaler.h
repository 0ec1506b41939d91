#pragma once
// Watches the screen size: records it on the first frame and again whenever the window changes
// shape. It moves nothing itself; WorldObject and CanvasObject name what a layout pairs with it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class WorldScreenScaler : public engine::ComponentOf<WorldScreenScaler>
{
public:
    engine::Ref<engine::GameObject> WorldObject;
    engine::Ref<engine::GameObject> CanvasObject;
    int CachedWidth = 0;  // pixels
    int CachedHeight = 0; // pixels

    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override
    {
        visitor(WorldObject);
        visitor(CanvasObject);
    }

    // True when the screen size differs from the cached one; the cache then holds the new size.
    bool RecordScreenSize();
};
