/*
 * Builds one template object per kind of decoration in the prefabs' template scene and registers
 * it with its parameter list and a configure function. Palms and rocks share a builder and a
 * configure step that switches their random size and heading on or off. The flag's step replaces
 * the material instead. Parameter names are matched as strings, so the declared list and the
 * configure step must spell them alike.
 */
#include "content/prefabs_scenery.h"

#include "content/prefabs.h"
#include "content/prefabs_models.h"
#include "crowd/crowd_layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "scenery/random_scale_rotation.h"

using engine::GameObject;
using PM = PrefabModels;

namespace {

// Serves as both the template's colour and the parameter's default, so a flag with no colour given
// looks like the template.
constexpr glm::vec4 kFlagRed{0.86f, 0.18f, 0.16f, 1.0f};

// The random look sits on the model child, so the placement's own scale and heading stay.
void ConfigureRandomLook(const Prefabs&, engine::Scene&, GameObject& placed, const PrefabParams& params)
{
    if (auto* look = placed.GetComponentInChildren<RandomScaleRotation>(true)) {
        look->doScale = params.Bool("randomScale");
        look->doRotation = params.Bool("randomRotation");
    }
}

std::vector<PrefabParam> RandomLookParams()
{
    return {PrefabParam::Bool("randomScale", true,
                              "its own size (0.4 .. 1 of the placed scale) on the first frame"),
            PrefabParam::Bool("randomRotation", true, "its own heading on the first frame")};
}

GameObject& BuildScattered(engine::Scene& t, const char* name, engine::MeshPtr mesh)
{
    GameObject& root = t.CreateGameObject(name);
    GameObject& model = PM::AddModel(t, root, "Model", std::move(mesh), PM::Solid());
    auto& look = model.AddComponent<RandomScaleRotation>();
    look.doScale = true;
    look.doRotation = true;
    return root;
}

void ConfigureFlag(const Prefabs&, engine::Scene&, GameObject& flag, const PrefabParams& params)
{
    if (auto* renderer = flag.GetComponentInChildren<engine::MeshRenderer>(true)) {
        // Solid() is shared by other props, so the tint goes on a copy; setting the colour on the
        // shared material would recolour them too.
        auto material = std::make_shared<engine::Material>(*PM::Solid());
        material->color = params.Color("color");
        renderer->material = material;
    }
}

} // namespace

void PrefabsScenery::Register(Prefabs& prefabs)
{
    engine::Scene& t = prefabs.templates();
    prefabs.Add({"Palm", "a palm tree", PrefabRole::Prop, &BuildScattered(t, "Palm", PM::Palm()),
                 RandomLookParams(), ConfigureRandomLook});

    GameObject& rock = BuildScattered(t, "Rock", PM::Rock());
    // Solid and on the terrain layer: on the course it is a wall the soldiers steer round.
    rock.layer = CrowdLayers::kTerrain;
    // The box spans y from 0 to 0.8 and sits on the root, so the random scale of the model child
    // leaves it unchanged.
    PM::AddBox(rock, {0.0f, 0.4f, 0.0f}, {1.4f, 0.8f, 1.2f}, false);
    prefabs.Add({"Rock", "a rock; solid, soldiers steer round it", PrefabRole::Prop, &rock,
                 RandomLookParams(), ConfigureRandomLook});

    GameObject& flag = t.CreateGameObject("Flag");
    auto tinted = std::make_shared<engine::Material>(*PM::Solid());
    tinted->color = kFlagRed;
    PM::AddModel(t, flag, "Model", PM::Flag(), tinted);
    prefabs.Add({"Flag",
                 "a flag on a pole",
                 PrefabRole::Prop,
                 &flag,
                 {PrefabParam::Color("color", kFlagRed, "tint of the flag")},
                 ConfigureFlag});
}
