#pragma once
// Turns the finger into digging. It sits on the game camera's object: while the game is in play,
// every frame the finger is down it casts a ray from the camera through the finger onto the
// playfield and hands the hit point, with the previous frame's hit point, to the terrain generator,
// which carves the stroke between them. On the menu, the first touch on the playfield starts play.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

class TerrainGenerator;

class Raycaster : public engine::ComponentOf<Raycaster>
{
public:
    engine::LayerMask raycasterMask = ~0; // layers the dig ray may hit
    int32_t holeRadius = 2;               // stamp radius in tiles
    engine::Ref<TerrainGenerator> terrainGenerator;
    engine::Ref<engine::Camera> mainCamera; // the camera on this object, found on the first frame
    glm::vec3 previousPos{0.0f};            // world hit point of the previous digging frame
    bool previousPosSet = false;            // previousPos belongs to the current stroke

    static constexpr float kPlayfieldMinX = -3.9f;
    static constexpr float kPlayfieldMinZ = -2.6f;

    // Whether a first touch on the menu that hits the playfield at `hitPoint` starts play: only
    // beyond the menu's own area (both bounds strict).
    static bool StartsPlay(glm::vec3 hitPoint)
    {
        return hitPoint.x > kPlayfieldMinX && hitPoint.z > kPlayfieldMinZ;
    }

    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    void ManageRaycasting();
    // The world point under the finger, or none when the ray hits nothing on raycasterMask.
    std::optional<glm::vec3> CastFromPointer() const;
};
