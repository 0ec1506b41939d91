/*
 * Polls the pointer each frame and keeps the state of one dig stroke between frames. Update
 * handles the menu touch before digging, and that order lets a single frame do both. A hit sets
 * previousPos and previousPosSet; a miss or a release clears only the flag, so previousPos means
 * nothing while the flag is false.
 */
#include "terrain/raycaster.h"

#include "audio/vibration_button.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "flow/level_manager.h"
#include "terrain/terrain_generator.h"
#include "ui/ui_manager.h"

using Brackwater::UIManager;

void Raycaster::Start()
{
    mainCamera = GetComponent<engine::Camera>();
    engine::Time::SetTargetFrameRate(60);
}

void Raycaster::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(terrainGenerator);
    visitor(mainCamera);
}

std::optional<glm::vec3> Raycaster::CastFromPointer() const
{
    if (!mainCamera) return std::nullopt;
    engine::Ray ray = mainCamera->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, raycasterMask)) return std::nullopt;
    return hit.point;
}

void Raycaster::Update()
{
    if (engine::Input::GetMouseButtonDown(0) && UIManager::gameState == UIManager::GameState::MENU) {
        std::optional<glm::vec3> hit = CastFromPointer();
        if (hit && StartsPlay(*hit) && UIManager::instance) UIManager::instance->SetGame();
    }
    // SetGame switches at once, so the touch that starts play already digs.
    if (UIManager::IsGame()) ManageRaycasting();
}

void Raycaster::ManageRaycasting()
{
    if (engine::Input::GetMouseButton(0)) {
        std::optional<glm::vec3> hit = CastFromPointer();
        if (!hit) {
            // Off the playfield: the next hit starts a new stroke instead of carving across the gap.
            previousPosSet = false;
            return;
        }
        // The first hit of a stroke has no predecessor, so it serves as its own start and the
        // stroke has zero length.
        if (!previousPosSet) {
            previousPos = *hit;
            previousPosSet = true;
        }
        // Runs on each frame that hits while the button is held, not just at the start of a
        // stroke.
        if (Brackwater::VibrationButton::state && LevelManager::Instance)
            LevelManager::Instance->TriggerSoftImpact();
        if (terrainGenerator) terrainGenerator->EditMeshGrids(previousPos, *hit, holeRadius);
        previousPos = *hit;
    } else if (engine::Input::GetMouseButtonUp(0)) {
        previousPosSet = false;
    }
}
