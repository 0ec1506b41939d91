#pragma once
// 2D trigger contacts, checked after every fixed step's FixedUpdate pass (with the 3D physics step).
// Each check sweeps every collider from where it was at the previous check to where it is now, so a
// widget moved by a tween between checks enters every zone it passed over, in the order it reached
// them, even when it crossed a zone completely between two checks. A pair gets one enter per entry:
// again only after it stopped overlapping. Colliders that are disabled or on inactive objects take
// part in nothing and lose their contacts; an object appearing somewhere is not swept from anywhere.
//
// Enter events go out after the whole check, ordered by the moment of contact, then by the creation
// order of the colliders; for each pair the older collider's object hears first. A pair needs at
// least one trigger; colliders on the same object never pair.
#include "engine/core/object.h"
#include "engine/core/scene_system.h"
#include "engine/ui/ui_layout.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <utility>

namespace engine {

class Collider2D;

class Physics2DSystem : public SceneSystem
{
public:
    void OnFixedStep(Scene& scene) override { Step(scene); }
    void OnSceneCleared(Scene&) override;

    // One check of every pair (the fixed step calls it).
    void Step(Scene& scene);
    // Pairs overlapping after the last check.
    size_t contactCount() const { return touching_.size(); }

private:
    UiLayout layout_;
    static uint64_t Key(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }
    std::map<uint64_t, glm::vec2> lastCenter_;         // where each collider was at the last check
    std::set<std::pair<uint64_t, uint64_t>> touching_; // pairs overlapping then
};

} // namespace engine
