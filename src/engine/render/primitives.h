#pragma once
// Procedural low-poly meshes: the shapes the game's models and the demo are assembled from. All are
// centred on the origin (the plane lies at y = 0), wound so a triangle's front faces away from the
// centre (cross(b - a, c - a) points outwards), with normals, uvs and white vertex colours.
// The software rasteriser we run under is vertex-bound, so the default tessellations are coarse.
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

namespace engine {

class Primitives
{
public:
    // A box with a flat normal per face (24 vertices, 12 triangles).
    static MeshPtr Cube(glm::vec3 size = glm::vec3(1.0f));
    // A UV sphere: `segments` around the Y axis, `rings` from pole to pole.
    static MeshPtr Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    // A capsule along Y of total height `height` (at least 2 × radius); `rings` per hemisphere.
    static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 10, int rings = 3);
    // A cylinder along Y with capped ends.
    static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
    // A flat rectangle in the XZ plane facing +Y, split into `subdivisions` × `subdivisions` cells.
    static MeshPtr Plane(glm::vec2 size = glm::vec2(10.0f), int subdivisions = 1);
    // A rectangle in the XY plane facing −Z (towards a camera that looks along +Z); v = 0 at its top.
    static MeshPtr Quad(glm::vec2 size = glm::vec2(1.0f));

    // Appends `other`, moved by `offset` and tinted by `color` (vertex colours), to `into`. Builds one
    // mesh out of several parts so a figure is one instanced draw.
    static void Append(Mesh& into, const Mesh& other, glm::vec3 offset = glm::vec3(0.0f),
                       glm::vec4 color = glm::vec4(1.0f));
};

} // namespace engine
