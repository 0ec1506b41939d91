#pragma once
// Low-poly solids for the character models, appended into one mesh per moving part with a vertex
// colour each. Faces a part never shows (the top of a thigh hidden in the hips) can be left out, and
// every shape takes only the triangles it needs: the software rasteriser we run under pays per vertex,
// and a crowd is hundreds of figures.
//
// Triangles are wound like the engine's primitives: cross(b - a, c - a) points out of the solid.
#include "engine/render/mesh.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>

// Faces of a box, to leave some out.
enum BoxFace : uint8_t
{
    kFaceRight = 1,  // +X
    kFaceLeft = 2,   // -X
    kFaceTop = 4,    // +Y
    kFaceBottom = 8, // -Y
    kFaceFront = 16, // +Z
    kFaceBack = 32,  // -Z
    kAllFaces = 63,
    kSideFaces = kFaceRight | kFaceLeft | kFaceFront | kFaceBack,
};

// Where and how a part sits in the mesh it is appended to: turned about its own centre, then moved.
struct MeshPlacement
{
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Degrees about X, then Y, then Z.
    static MeshPlacement Turned(glm::vec3 offset, glm::vec3 degrees);
};

class MeshKit
{
public:
    // A box centred on `center`. `topScale` shrinks (or widens) the top face in X and Z around the
    // centre line, which turns the box into a tapered block: a torso, a skirt, a boot.
    static void Box(engine::Mesh& mesh, glm::vec3 center, glm::vec3 size, glm::vec4 color,
                    uint8_t faces = kAllFaces, float topScale = 1.0f, const MeshPlacement& place = {});

    // An upright prism of `sides` flat faces around the Y axis, `height` tall and centred on `center`,
    // with an elliptic section of half-widths `radius` (x, z); `topScale` 0 makes a pyramid (a cone
    // of flat faces). Caps are optional.
    static void Prism(engine::Mesh& mesh, glm::vec3 center, glm::vec2 radius, float height, int sides,
                      glm::vec4 color, bool topCap = true, bool bottomCap = true, float topScale = 1.0f,
                      const MeshPlacement& place = {});

    // A smooth ellipsoid with half-axes `radii`, `segments` around Y and `rings` from pole to pole.
    // Only the rings from `firstRing` to `lastRing` (0 is the top pole, `rings` the bottom one) are
    // built, so a part may be a dome open at the bottom (a helmet, a cap of hair) or the lower half of
    // a head whose top a helmet hides.
    static void Ball(engine::Mesh& mesh, glm::vec3 center, glm::vec3 radii, int segments, int rings,
                     glm::vec4 color, int firstRing = 0, int lastRing = -1, const MeshPlacement& place = {});

    // A flat quad facing +Z (eyes, emblems), `size` wide and tall, centred on `center`.
    static void Plate(engine::Mesh& mesh, glm::vec3 center, glm::vec2 size, glm::vec4 color,
                      const MeshPlacement& place = {});

    // A flat convex polygon in the XY plane at depth `z`, facing +Z, its corners given counter-clockwise
    // as seen from the front; `bothSides` adds the back face too (a shield seen from behind).
    static void Polygon(engine::Mesh& mesh, std::span<const glm::vec2> corners, float z, glm::vec4 color,
                        bool bothSides = false, const MeshPlacement& place = {});

    // One flat triangle, seen from the side its winding faces.
    static void Triangle(engine::Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color,
                         const MeshPlacement& place = {});
};
