#include "crowd/unit_positions.h"

#include "engine/core/time.h"

#include <vector>

namespace {

struct Container
{
    engine::Handle handle;
    glm::mat4 matrix{1.0f};
};

struct Cache
{
    uint64_t frame = ~0ull;
    float fixedTime = -1.0f;
    std::vector<Container> containers;
};

// A handful of containers per level; beyond this a unit's position is simply computed.
constexpr size_t kMaxContainers = 32;

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

} // namespace

glm::vec3 UnitPositions::Of(const engine::Transform& transform)
{
    const engine::Transform* parent = transform.parent();
    if (!parent) return transform.localPosition();
    Cache& cache = TheCache();
    // Physics steps move units and may be followed by code that reads positions in the same frame.
    if (cache.frame != engine::Time::frameCount() || cache.fixedTime != engine::Time::fixedTime()) {
        cache.frame = engine::Time::frameCount();
        cache.fixedTime = engine::Time::fixedTime();
        cache.containers.clear();
    }
    const engine::Handle handle = parent->handle();
    for (const Container& c : cache.containers)
        if (c.handle == handle) return glm::vec3(c.matrix * glm::vec4(transform.localPosition(), 1.0f));
    glm::mat4 matrix = parent->localToWorldMatrix();
    if (cache.containers.size() < kMaxContainers) cache.containers.push_back({handle, matrix});
    return glm::vec3(matrix * glm::vec4(transform.localPosition(), 1.0f));
}

void UnitPositions::Forget() { TheCache().containers.clear(); }
