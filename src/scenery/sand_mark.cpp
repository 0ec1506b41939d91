#include "scenery/sand_mark.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "flow/level_manager.h"
#include "terrain/terrain_generator.h"

void SandMark::LateUpdate()
{
    LevelManager* manager = LevelManager::Instance.get();
    const TerrainGenerator* terrain = manager ? manager->terrainGenerator.get() : nullptr;
    // Without a terrain (a prop gallery, a test scene) there is no sand to tell, so the mark stays.
    const bool show = !terrain || terrain->IsSand(transform().position() - glm::vec3(0.0f, depth, 0.0f));
    if (show == shown_) return;
    shown_ = show;
    for (engine::MeshRenderer* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetEnabled(show);
}
