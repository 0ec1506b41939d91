#pragma once
// Makes a struck enemy (or the boss) flash white for a moment, so a player sees each blow land:
// every mesh under the object is drawn with a brightened copy of its material, then given its own
// material back. Flashing enemies share the copies, so they still draw together.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

class HitFlash : public engine::ComponentOf<HitFlash>
{
public:
    static constexpr float kSeconds = 0.12f;

    // Starts (or restarts) the flash on `target`, adding the component when it has none.
    static void On(engine::GameObject& target);

    void Flash();
    bool flashing() const { return left_ > 0.0f; }
    void Update() override;
    void OnDisable() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    // The bright copy of `material` a flash draws with (made once per material).
    static engine::MaterialPtr Flashed(const engine::MaterialPtr& material);

private:
    struct Swapped
    {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::MaterialPtr original, flashed;
    };
    void Restore();

    std::vector<Swapped> swapped_;
    float left_ = 0.0f; // seconds
};
