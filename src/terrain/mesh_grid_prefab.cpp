/*
 * Assembles the object tree that is cloned once per mesh grid, along with its materials and the
 * floor quad. Build makes the root first, hangs the children under it and gives the MeshGenerator
 * the two mesh filters it works with, one for the surface and one for the walls. Each call makes
 * fresh materials, but the grained ones share one texture that is created on first use. Neither
 * the surface nor the walls receive a mesh here; the floor's mesh is complete at once.
 */
#include "terrain/mesh_grid_prefab.h"

#include "engine/core/game_object.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "terrain/mesh_generator.h"

#include <array>
#include <cstdint>

namespace {

// A faint grain so the sand does not read as plastic; the material colour tints it.
engine::TexturePtr GrainTexture()
{
    // The lambda runs on the first call only; later calls hand out the same pointer, so changing
    // the texture's pixels would change every grained material.
    static engine::TexturePtr texture = [] {
        auto t = std::make_shared<engine::Texture>();
        t->name = "Sand Grain";
        t->width = t->height = 64;
        t->format = engine::TextureFormat::RGBA8;
        t->repeat = true;
        t->pixels.resize(static_cast<size_t>(t->width * t->height * 4));
        // This xorshift generator needs a non-zero start, because shifting and xoring zero gives
        // zero forever. The fixed seed yields the same grain on each run.
        uint32_t state = 0x2545F491u;
        for (size_t i = 0; i < t->pixels.size(); i += 4) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The remainder is 0 to 33, so the shade runs from 222 to 255. A larger modulus would
            // overflow the byte and turn the brightest grains almost black.
            auto shade = static_cast<uint8_t>(222 + state % 34); // 0.87 .. 1.0
            t->pixels[i] = t->pixels[i + 1] = t->pixels[i + 2] = shade;
            t->pixels[i + 3] = 255;
        }
        return t;
    }();
    return texture;
}

engine::MaterialPtr MakeMaterial(std::string name, glm::vec3 colour, bool grain)
{
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->color = glm::vec4(colour, 1.0f);
    if (grain) {
        m->texture = GrainTexture();
        m->textureScale = glm::vec2(4.0f);
    }
    // Seen from above whichever way the renderer counts windings.
    m->doubleSided = true;
    return m;
}

} // namespace

std::vector<engine::MaterialPtr> MeshGridPrefab::SandMaterials()
{
    // The array's size is kSandBands, so an eleventh colour does not compile until that constant
    // grows, whereas removing one still compiles and leaves the last band without a colour of its
    // own.
    static const std::array<glm::vec3, kSandBands> kColours = {{
        {0.93f, 0.80f, 0.55f}, // levels 1-5: classic sand
        {0.96f, 0.86f, 0.62f}, // pale
        {0.91f, 0.73f, 0.45f}, // golden
        {0.95f, 0.70f, 0.50f}, // apricot
        {0.88f, 0.62f, 0.42f}, // desert orange
        {0.93f, 0.76f, 0.66f}, // pink sand
        {0.82f, 0.78f, 0.64f}, // grey beige
        {0.97f, 0.91f, 0.76f}, // white sand
        {0.85f, 0.58f, 0.38f}, // red dune
        {0.78f, 0.71f, 0.52f}, // olive sand, levels 46-50
    }};
    std::vector<engine::MaterialPtr> materials;
    for (size_t i = 0; i < kColours.size(); ++i)
        materials.push_back(MakeMaterial("Sand " + std::to_string(i + 1), kColours[i], true));
    return materials;
}

engine::MaterialPtr MeshGridPrefab::WallMaterial()
{
    return MakeMaterial("Sand Wall", {0.66f, 0.51f, 0.33f}, false);
}

engine::MaterialPtr MeshGridPrefab::FloorMaterial()
{
    return MakeMaterial("Sand Floor", {0.74f, 0.60f, 0.40f}, true);
}

engine::MeshPtr MeshGridPrefab::FloorMesh(float width, float length, float y)
{
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Floor";
    float hx = width * 0.5f, hz = length * 0.5f;
    mesh->vertices = {{-hx, y, hz}, {hx, y, hz}, {hx, y, -hz}, {-hx, y, -hz}};
    // Clockwise seen from above, as the sand surface.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    // Paired with the vertices by index, so both lists must be reordered together. The uvs run 0
    // to 1 across the quad whatever its size; the floor material's texture scale of 4 produces the
    // repeats.
    mesh->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh->normals.assign(4, glm::vec3(0.0f, 1.0f, 0.0f));
    return mesh;
}

MeshGrid& MeshGridPrefab::Build(engine::Scene& templates, const MeshGridPrefabSettings& settings)
{
    engine::LayerMask::SetLayerName(kTerrainLayer, kTerrainLayerName);
    engine::GameObject& root = templates.CreateGameObject("Mesh Grid");
    root.layer = kTerrainLayer;
    auto& grid = root.AddComponent<MeshGrid>();
    auto& generator = root.AddComponent<MeshGenerator>();
    auto& cave = root.AddComponent<engine::MeshFilter>();
    auto& surface = root.AddComponent<engine::MeshRenderer>();
    generator.materials = SandMaterials();
    surface.material = generator.materials.front();
    generator.cave = &cave;

    engine::GameObject& wallObject = templates.CreateGameObject("Walls", &root.transform());
    wallObject.layer = kTerrainLayer;
    auto& walls = wallObject.AddComponent<engine::MeshFilter>();
    wallObject.AddComponent<engine::MeshRenderer>().material = WallMaterial();
    wallObject.AddComponent<engine::MeshCollider>();
    generator.walls = &walls;

    if (settings.withFloor) {
        engine::GameObject& floor = templates.CreateGameObject("Floor", &root.transform());
        floor.layer = kTerrainLayer;
        // With the defaults this is 21 * 0.5 = 10.5, while the outer tile centres are only 20 *
        // 0.5 = 10 apart. Mesh grids placed 10 apart therefore have floors that overlap by 0.5.
        float size = settings.gridScale * static_cast<float>(settings.gridSize);
        floor.AddComponent<engine::MeshFilter>().mesh = FloorMesh(size, size, kFloorHeight);
        floor.AddComponent<engine::MeshRenderer>().material = FloorMaterial();
    }
    return grid;
}
