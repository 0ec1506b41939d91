/*
 * Swaps the materials under a struck object for bright copies and puts the originals back when a
 * short timer runs out. On finds or adds the component and calls Flash, which fills swapped_ and
 * sets left_; Update counts left_ down, and Restore empties the list, also on disable. The copies
 * sit in a static cache that all instances share.
 */
#include "enemies/hit_flash.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <map>
#include <memory>

void HitFlash::On(engine::GameObject& target)
{
    HitFlash* flash = target.GetComponent<HitFlash>();
    if (!flash) flash = &target.AddComponent<HitFlash>();
    flash->Flash();
}

engine::MaterialPtr HitFlash::Flashed(const engine::MaterialPtr& material)
{
    // Keyed by the original; an entry whose original is gone is replaced when its address comes back.
    static std::map<const engine::Material*, std::pair<std::weak_ptr<engine::Material>, engine::MaterialPtr>>
        cache;
    if (!material) return nullptr;
    auto& entry = cache[material.get()];
    if (entry.first.lock() != material || !entry.second) {
        auto bright = std::make_shared<engine::Material>(*material);
        bright->name = material->name + " (hit)";
        // A channel of 0.2 becomes 0.2 * 0.4 + 0.6 = 0.68; alpha is mixed with itself and stays.
        bright->color = glm::mix(material->color, glm::vec4(1.0f, 1.0f, 1.0f, material->color.a), 0.6f);
        bright->emission = glm::vec4(0.55f, 0.5f, 0.45f, 0.0f);
        entry = {material, std::move(bright)};
    }
    return entry.second;
}

void HitFlash::Flash()
{
    left_ = kSeconds;
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        auto already = std::find_if(swapped_.begin(), swapped_.end(),
                                    [r](const Swapped& s) { return s.renderer.get() == r; });
        // A second hit during a flash finds the renderer listed and only restarts the timer;
        // listing it again would save the bright copy as its original.
        if (already != swapped_.end() || !r->material) continue;
        Swapped s{r, r->material, Flashed(r->material)};
        r->material = s.flashed;
        swapped_.push_back(std::move(s));
    }
}

void HitFlash::Update()
{
    if (left_ <= 0.0f) return;
    left_ -= engine::Time::deltaTime();
    if (left_ <= 0.0f) Restore();
}

void HitFlash::OnDisable() { Restore(); }

void HitFlash::Restore()
{
    left_ = 0.0f;
    for (Swapped& s : swapped_)
        // A model replaced meanwhile keeps the material it came with.
        if (engine::MeshRenderer* r = s.renderer.get())
            if (r->material == s.flashed) r->material = s.original;
    swapped_.clear();
}

void HitFlash::VisitRefs(engine::RefVisitor& visitor)
{
    for (Swapped& s : swapped_) visitor(s.renderer);
}
