#include "crowd/sand_guard.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "terrain/terrain_generator.h"

#include <cmath>

SandGuard::Entry& SandGuard::EntryOf(engine::Handle handle)
{
    if (handle.index >= entries_.size()) entries_.resize(static_cast<size_t>(handle.index) + 1);
    Entry& entry = entries_[handle.index];
    // A slot reused by a newer object starts with nothing known.
    if (entry.generation != handle.generation) entry = Entry{};
    return entry;
}

int SandGuard::KeepOutOfSand(const engine::Transform& crowd, const TerrainGenerator& terrain)
{
    const SandLookup sand = terrain.Sand();
    // The units hang directly below the crowd, so one matrix gives every world position.
    const glm::mat4 toWorld = crowd.localToWorldMatrix();
    int putBack = 0;
    for (engine::Transform* child : crowd.children()) {
        const engine::Handle handle = child->handle();
        const glm::vec3 now = glm::vec3(toWorld * glm::vec4(child->localPosition(), 1.0f));
        if (!sand.IsSand(now, kReach)) {
            Entry& entry = EntryOf(handle);
            entry.generation = handle.generation;
            entry.open = now;
            continue;
        }
        Entry& entry = EntryOf(handle);
        if (entry.generation == 0) continue;

        // Back to open ground, trying first to keep the larger part of the move, then the other, then
        // none. The last open position is open at any height the sand test sees, so one always fits.
        const glm::vec3 open = entry.open;
        const glm::vec3 keepX{now.x, now.y, open.z};
        const glm::vec3 keepZ{open.x, now.y, now.z};
        const bool xFirst = std::abs(now.x - open.x) >= std::abs(now.z - open.z);
        glm::vec3 placed{open.x, now.y, open.z};
        bool keptX = false, keptZ = false;
        if (xFirst && !sand.IsSand(keepX, kReach)) { // NOLINT(bugprone-branch-clone): X before or after Z
            placed = keepX;
            keptX = true;
        } else if (!sand.IsSand(keepZ, kReach)) {
            placed = keepZ;
            keptZ = true;
        } else if (!xFirst && !sand.IsSand(keepX, kReach)) {
            placed = keepX;
            keptX = true;
        }
        child->SetPosition(placed);
        if (engine::Rigidbody* body = child->gameObject().GetComponent<engine::Rigidbody>()) {
            glm::vec3 v = body->velocity();
            if (!keptX) v.x = 0.0f;
            if (!keptZ) v.z = 0.0f;
            body->SetVelocity(v);
        }
        entry.open = placed;
        ++putBack;
    }
    return putBack;
}
