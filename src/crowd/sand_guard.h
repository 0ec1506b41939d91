#pragma once
// Keeps the crowd out of uncarved sand. The sand's walls are thin bands of triangles with nothing
// behind them: a crowd of hundreds pressing on its front row squeezes a soldier deeper into a wall
// than the contact solver can push back, and once the soldier's centre is past the wall's plane the
// wall pushes it out on the far side, into the sand, where nothing holds it any more. So after every
// physics step a soldier whose centre went from open ground into sand is put back on the open side,
// keeping the part of its move along the wall, and loses its speed into the sand.
#include "engine/core/object.h"
#include "engine/core/transform.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class TerrainGenerator;

class SandGuard
{
public:
    // How far above or below the sand's height band a soldier's centre still counts as in the
    // sand's way, world units. The crowd's pressure lifts soldiers onto the shoulders of others
    // (their speed is set flat every frame, so gravity hardly brings them down), and one lifted over
    // a wall must not glide on over the sand either: the surface has no collider. Stacks three high
    // have been seen.
    static constexpr float kReach = 3.0f;

    // Checks every child of `crowd` against the terrain, right after a physics step; returns how many
    // were put back. A soldier never seen on open ground (placed inside the sand) is left alone.
    int KeepOutOfSand(const engine::Transform& crowd, const TerrainGenerator& terrain);

private:
    // Where a unit stood after the last step that left it on open ground, by its transform's slot.
    struct Entry
    {
        uint32_t generation = 0; // of the slot's transform; 0 when nothing is known
        glm::vec3 open{0.0f};    // world position
    };
    Entry& EntryOf(engine::Handle handle);

    std::vector<Entry> entries_;
};
