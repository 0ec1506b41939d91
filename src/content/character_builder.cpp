#include "content/character_builder.h"

#include "content/character_rig.h"
#include "content/gear_builder.h"
#include "content/head_builder.h"
#include "content/mesh_kit.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

using engine::GameObject;
using engine::Mesh;
using engine::MeshPtr;
using engine::Transform;
using B = CharacterRig::Bone;

namespace {

glm::vec4 C(glm::vec3 c) { return glm::vec4(c, 1.0f); }
bool Set(glm::vec3 c) { return c.x >= 0.0f; }

MeshPtr NewMesh(const CharacterLook& look, const char* part)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = look.name + " " + part;
    return mesh;
}

// Design units to model units, in place.
void ToModelUnits(Mesh& mesh, float scale)
{
    for (glm::vec3& v : mesh.vertices) v *= scale;
    mesh.MarkChanged();
}

MeshPtr Hips(const CharacterLook& look)
{
    MeshPtr mesh = NewMesh(look, "Hips");
    float w = look.bulk * (look.female ? 0.38f : 0.4f);
    if (look.skirt)
        MeshKit::Prism(*mesh, {0.0f, -0.11f, 0.0f}, {0.27f * look.bulk, 0.2f}, 0.34f, 6, C(look.trousers),
                       false, false, 0.78f);
    else
        MeshKit::Box(*mesh, {0.0f, -0.03f, 0.0f}, {w, 0.18f, 0.26f}, C(look.trousers),
                     kSideFaces | kFaceBottom);
    return mesh;
}

MeshPtr Torso(const CharacterLook& look)
{
    MeshPtr mesh = NewMesh(look, "Torso");
    Mesh& m = *mesh;
    // From the waist (0.1 below the spine joint) to the shoulders, wider at the top.
    float waist = look.bulk * (look.female ? 0.3f : 0.36f);
    float flare = look.female ? 1.3f : 1.2f;
    MeshKit::Box(m, {0.0f, 0.18f, 0.0f}, {waist, 0.56f, 0.24f}, C(look.tunic), kSideFaces | kFaceTop, flare);
    if (look.hasBelt)
        MeshKit::Box(m, {0.0f, -0.05f, 0.0f}, {waist * 1.06f + 0.02f, 0.07f, 0.26f}, C(look.belt), kSideFaces,
                     1.02f);
    if (Set(look.trim)) {
        // A cross on the chest, or a band down the front for the ladies' dresses.
        if (look.female) {
            MeshKit::Plate(m, {0.0f, 0.2f, 0.14f}, {0.08f, 0.42f}, C(look.trim));
        } else {
            MeshKit::Plate(m, {0.0f, 0.2f, 0.142f}, {0.07f, 0.36f}, C(look.trim));
            MeshKit::Plate(m, {0.0f, 0.27f, 0.144f}, {0.28f, 0.07f}, C(look.trim));
        }
    }
    if (look.cape)
        MeshKit::Box(m, {0.0f, -0.08f, -0.165f}, {0.56f * look.bulk, 1.04f, 0.04f}, C(look.capeColor),
                     kFaceBack | kFaceLeft | kFaceRight | kFaceBottom, 0.78f);
    return mesh;
}

MeshPtr UpperArm(const CharacterLook& look, bool left)
{
    MeshPtr mesh = NewMesh(look, left ? "L UpperArm" : "R UpperArm");
    float w = 0.13f * look.bulk;
    MeshKit::Box(*mesh, {0.0f, -0.13f, 0.0f}, {w, 0.3f, 0.13f}, C(look.tunic), kSideFaces);
    if (look.shoulderPads)
        MeshKit::Box(*mesh, {left ? -0.02f : 0.02f, 0.0f, 0.0f}, {w + 0.1f, 0.09f, 0.22f}, C(look.padColor),
                     kFaceTop | kFaceFront | kFaceBack | (left ? kFaceLeft : kFaceRight), 0.85f);
    return mesh;
}

MeshPtr Forearm(const CharacterLook& look, bool left, bool far = false)
{
    MeshPtr mesh = NewMesh(look, left ? (far ? "L Forearm (far)" : "L Forearm")
                                      : (far ? "R Forearm (far)" : "R Forearm"));
    MeshKit::Box(*mesh, {0.0f, -0.12f, 0.0f}, {0.12f * look.bulk, 0.26f, 0.12f}, C(look.tunic), kSideFaces);
    glm::vec3 hand = Set(look.gloves) ? look.gloves : look.skin;
    // Far away the fist is a pixel: three sides are as round as four.
    MeshKit::Ball(*mesh, {0.0f, -0.3f, 0.0f}, glm::vec3(0.075f, 0.08f, 0.075f) * look.bulk, far ? 3 : 4, 2,
                  C(hand));
    if (left) GearBuilder::AddShield(*mesh, look);
    return mesh;
}

MeshPtr Thigh(const CharacterLook& look, bool left)
{
    MeshPtr mesh = NewMesh(look, left ? "L Thigh" : "R Thigh");
    MeshKit::Box(*mesh, {0.0f, -0.19f, 0.0f}, {0.16f * look.bulk, 0.4f, 0.17f}, C(look.trousers), kSideFaces);
    return mesh;
}

MeshPtr Calf(const CharacterLook& look, bool left)
{
    MeshPtr mesh = NewMesh(look, left ? "L Calf" : "R Calf");
    // Knee to sole: a boot that widens and reaches forward at the foot.
    MeshKit::Box(*mesh, {0.0f, -0.21f, 0.03f}, {0.15f * look.bulk, 0.42f, 0.24f}, C(look.boots),
                 kSideFaces | kFaceBottom, 0.72f);
    return mesh;
}

GameObject& Attach(GameObject& bone, MeshPtr mesh, float scale)
{
    ToModelUnits(*mesh, scale);
    bone.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    bone.AddComponent<engine::MeshRenderer>().material = CharacterBuilder::SharedMaterial();
    return bone;
}

int CountTriangles(const GameObject& go)
{
    if (!go.activeSelf()) return 0;
    int count = 0;
    if (auto* filter = go.GetComponent<engine::MeshFilter>())
        if (filter->mesh && go.GetComponent<engine::MeshRenderer>())
            count += static_cast<int>(filter->mesh->triangleCount());
    for (Transform* child : go.transform().children()) count += CountTriangles(child->gameObject());
    return count;
}

// A cheaper mesh drawn in place of a part's own when the figure is far.
struct FarPart
{
    const engine::MeshRenderer* renderer;
    MeshPtr mesh;
};

// The model is culled as one sphere: around every piece in the rest pose, grown so that a limb or
// weapon swung by an animation stays inside.
void AddLodGroup(GameObject& root, const std::vector<FarPart>& farParts)
{
    constexpr float kPoseMargin = 1.3f;
    // Below this height on screen (the sphere's; the figure is about 60 % of it) the round parts are
    // drawn in fewer triangles. The crowd in play stands at 0.05 to 0.07; the shop and the portraits
    // show figures far bigger, and see the full meshes.
    constexpr float kCoarseHeight = 0.1f;
    // Below this (a soldier some 27 units away: the far end of a long crowd) the figure is small: its
    // blob shadows are left out and its animator poses it every second frame.
    constexpr float kFarHeight = 0.05f;
    engine::LOD lod;
    glm::vec3 lo(1e30f), hi(-1e30f);
    const glm::mat4 toRoot = glm::inverse(root.transform().worldMatrix());
    for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        lod.renderers.emplace_back(renderer);
        engine::MeshFilter* filter = renderer->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->vertices.empty()) continue;
        const engine::Mesh::BoundingBox& box = filter->mesh->LocalBounds();
        glm::mat4 m = toRoot * renderer->transform().worldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                        (corner & 4) ? box.max.z : box.min.z);
            glm::vec3 q = glm::vec3(m * glm::vec4(p, 1.0f));
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    }
    if (lod.renderers.empty() || lo.x > hi.x) return;
    auto& group = root.AddComponent<engine::LODGroup>();
    group.localReferencePoint = (lo + hi) * 0.5f;
    group.size = glm::length(hi - lo) * kPoseMargin;
    engine::LOD coarse = lod;
    coarse.screenRelativeTransitionHeight = kFarHeight;
    coarse.standIns.resize(coarse.renderers.size());
    for (size_t i = 0; i < coarse.renderers.size(); ++i)
        for (const FarPart& part : farParts)
            if (coarse.renderers[i] == part.renderer)
                coarse.standIns[i] = {coarse.renderers[i]->GetComponent<engine::MeshFilter>()->mesh,
                                      part.mesh};
    engine::LOD far = coarse;
    far.screenRelativeTransitionHeight = 0.0f;
    far.castShadows = false;
    lod.screenRelativeTransitionHeight = kCoarseHeight;
    group.sparsePosesFrom = 2;
    group.SetLODs({std::move(lod), std::move(coarse), std::move(far)});
}

} // namespace

const engine::MaterialPtr& CharacterBuilder::SharedMaterial()
{
    static const engine::MaterialPtr material = [] {
        auto m = std::make_shared<engine::Material>();
        m->name = "Character";
        m->useVertexColors = true;
        return m;
    }();
    return material;
}

GameObject& CharacterBuilder::Build(engine::Scene& scene, const CharacterLook& look,
                                    std::shared_ptr<engine::AnimatorController> controller)
{
    GameObject& root = scene.CreateGameObject(look.name);
    Transform* bones[CharacterRig::kBoneCount] = {};
    const float size = look.size;
    CharacterRig::Create(scene, root.transform(), bones, look.bulk);
    // The rig comes in model units for a figure of size 1; a bigger or smaller look scales the joints.
    for (int i = 1; i < CharacterRig::kBoneCount; ++i)
        bones[i]->SetLocalPosition(bones[i]->localPosition() * size);

    const float scale = CharacterRig::kUnit * size;
    auto on = [&](B bone) -> GameObject& { return bones[bone]->gameObject(); };
    Attach(on(B::kPelvis), Hips(look), scale);
    Attach(on(B::kSpine), Torso(look), scale);
    // The parts with round pieces get a cheaper mesh for when the figure is far; the boxes stay.
    std::vector<FarPart> farParts;
    auto withFar = [&](GameObject& part, MeshPtr far) {
        ToModelUnits(*far, scale);
        // A closed helm has no round part: the head stays as it is.
        if (far->triangleCount() < part.GetComponent<engine::MeshFilter>()->mesh->triangleCount())
            farParts.push_back({part.GetComponent<engine::MeshRenderer>(), std::move(far)});
    };
    withFar(Attach(on(B::kHead), HeadBuilder::Build(look), scale),
            HeadBuilder::Build(look, HeadBuilder::Level::Far));
    Attach(on(B::kLeftUpperArm), UpperArm(look, true), scale);
    Attach(on(B::kRightUpperArm), UpperArm(look, false), scale);
    withFar(Attach(on(B::kLeftForearm), Forearm(look, true), scale), Forearm(look, true, true));
    withFar(Attach(on(B::kRightForearm), Forearm(look, false), scale), Forearm(look, false, true));
    Attach(on(B::kLeftThigh), Thigh(look, true), scale);
    Attach(on(B::kRightThigh), Thigh(look, false), scale);
    for (B calf : {B::kLeftCalf, B::kRightCalf}) {
        auto& renderer =
            *Attach(on(calf), Calf(look, calf == B::kLeftCalf), scale).GetComponent<engine::MeshRenderer>();
        renderer.castShadow = true; // one soft blob under each foot
        renderer.shadowRadius = 0.16f * scale * look.bulk;
    }

    // The weapon: the right forearm's second child, after the hand, held in the fist and pointing
    // forward and a little up while the arm hangs.
    GameObject& weapon = scene.CreateGameObject("Weapon", bones[B::kRightForearm]);
    weapon.transform().SetLocalPosition(glm::vec3(0.0f, -0.3f, 0.0f) * scale);
    weapon.transform().SetLocalRotation(glm::angleAxis(glm::radians(78.0f), glm::vec3(1, 0, 0)));
    Attach(weapon, GearBuilder::Weapon(look), scale);
    weapon.SetActive(look.weaponShown);

    root.AddComponent<engine::Animator>().controller = std::move(controller);
    AddLodGroup(root, farParts);
    return root;
}

int CharacterBuilder::ActiveTriangleCount(const GameObject& model) { return CountTriangles(model); }
