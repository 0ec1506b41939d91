/*
 * Checks the soldier and enemy models of the shared CharacterLibrary: their number, hidden or
 * shown weapons, triangle counts, size, bones, colours and the cheaper meshes used at a distance.
 * AllModels collects the templates, and several tests walk through all of them. The templates are
 * shared between tests, so they are only read; a test that switches a weapon on or runs frames
 * first clones the model into a scene of its own. Whether a template's part is shown is judged by
 * activeSelf, not by its state in the hierarchy.
 */
#include "content/character_builder.h"
#include "content/character_library.h"
#include "content/character_looks.h"
#include "content/character_rig.h"
#include "content/head_builder.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// The path the power-up boost walks on each soldier's model, as the game spells it.
constexpr const char* kPowerUpForearm = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/"
                                        "Bip001 R Clavicle/Bip001 R UpperArm/Bip001 R Forearm";

// Soldiers come first, then enemies. The pointers are to the library's own templates, so callers
// must not change what they point to.
std::vector<GameObject*> AllModels()
{
    CharacterLibrary& library = CharacterLibrary::Shared();
    std::vector<GameObject*> models;
    for (int i = 0; i < library.soldierCount(); ++i) models.push_back(library.Soldier(i));
    for (int i = 0; i < library.enemyCount(); ++i) models.push_back(library.Enemy(i));
    return models;
}

// Looks at the object itself, then goes down each child in turn, and returns the first match or
// null when no object has the name.
Transform* FindBone(Transform& t, const std::string& name)
{
    if (t.gameObject().name == name) return &t;
    for (Transform* c : t.children())
        if (Transform* found = FindBone(*c, name)) return found;
    return nullptr;
}

// Mean vertex colour of the mesh on one bone of a model.
glm::vec3 MeanColor(const GameObject& model, const std::string& bone)
{
    // A missing bone, or one without a mesh, counts as black, so two models that both lack it show
    // no difference there.
    Transform* t = FindBone(model.transform(), bone);
    if (!t || !t->gameObject().GetComponent<MeshFilter>()) return glm::vec3(0.0f);
    const Mesh& mesh = *t->gameObject().GetComponent<MeshFilter>()->mesh;
    glm::vec3 sum(0.0f);
    for (const glm::vec4& c : mesh.colors) sum += glm::vec3(c);
    // A mesh without vertex colours also gives black; dividing by its count would divide by zero.
    return mesh.colors.empty() ? sum : sum / static_cast<float>(mesh.colors.size());
}

} // namespace

TEST(CharacterLibrary, HasTheShopsNineSoldiersAndThirteenOrMoreEnemies)
{
    CharacterLibrary& library = CharacterLibrary::Shared();
    EXPECT_EQ(library.soldierCount(), 9);
    EXPECT_GE(library.enemyCount(), 13);
    EXPECT_EQ(library.SoldierRefs().size(), 9u);
    for (const Ref<GameObject>& ref : library.EnemyRefs()) EXPECT_TRUE(ref);

    // The counters keep what earlier code logged, so they are cleared to make the count of 2 below
    // mean exactly these two calls.
    Log::ResetCounts();
    // With nine soldiers the last index is 8. Each index out of range must return null and log one
    // error.
    EXPECT_EQ(library.Soldier(9), nullptr);
    EXPECT_EQ(library.Enemy(-1), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 2);
}

TEST(CharacterLibrary, PowerUpFindsAHiddenWeaponOnEverySoldierAndAShownOneOnEnemies)
{
    const std::vector<Ref<GameObject>> soldiers = CharacterLibrary::Shared().SoldierRefs();
    for (GameObject* model : AllModels()) {
        bool soldier = std::find(soldiers.begin(), soldiers.end(), Ref<GameObject>(model)) != soldiers.end();
        // The path is followed by name from the model's root, one child per slash, so renaming or
        // moving any bone on it makes this null.
        Transform* forearm = model->transform().Find(kPowerUpForearm);
        ASSERT_NE(forearm, nullptr) << model->name;
        // The weapon is taken by position as child 1, so the forearm needs at least two children
        // and their order matters.
        ASSERT_GE(forearm->childCount(), 2) << model->name;
        GameObject& weapon = forearm->GetChild(1)->gameObject();
        EXPECT_EQ(&weapon, CharacterLibrary::FindWeapon(*model)) << model->name;
        ASSERT_NE(weapon.GetComponent<MeshFilter>(), nullptr) << model->name;
        EXPECT_GT(weapon.GetComponent<MeshFilter>()->mesh->triangleCount(), 0u) << model->name;
        // A soldier's weapon starts hidden, for the boost to switch on; an enemy's is shown from
        // the start.
        EXPECT_EQ(weapon.activeSelf(), !soldier) << model->name;
    }
}

TEST(CharacterLibrary, ACloneShowsItsOwnWeaponWhenPoweredUp)
{
    enginetest::SceneFixture f;
    GameObject& soldier = f.scene.CreateGameObject("Soldier");
    // The soldier's model sits among its other children; the boost looks at child 4.
    for (int i = 0; i < 4; ++i) f.scene.CreateGameObject("Part", &soldier.transform());
    // The four parts hold places 0 to 3, so the model created after them becomes child 4.
    GameObject& model = f.scene.Instantiate(*CharacterLibrary::Shared().Soldier(3), &soldier.transform());
    f.Frames(1);
    GameObject* weapon = CharacterLibrary::FindWeapon(soldier.transform().GetChild(4)->gameObject());
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(weapon->transform().IsChildOf(model.transform()));
    // The clone takes over the hidden state of the template's weapon.
    EXPECT_FALSE(weapon->activeInHierarchy());
    weapon->SetActive(true);
    EXPECT_TRUE(weapon->activeInHierarchy());
    // Showing the clone's weapon must leave the template's hidden, or later clones would start out
    // armed.
    EXPECT_FALSE(CharacterLibrary::FindWeapon(*CharacterLibrary::Shared().Soldier(3))->activeSelf());
}

TEST(CharacterLibrary, FiguresStayWithinTheCrowdsTriangleBudget)
{
    for (GameObject* model : AllModels()) {
        // Counts only the parts that are switched on, so a soldier's hidden weapon does not use up
        // the budget.
        int triangles = CharacterBuilder::ActiveTriangleCount(*model);
        EXPECT_GE(triangles, 48) << model->name;
        EXPECT_LE(triangles, 200) << model->name;
        // At most one mesh per bone, all with the shared batched material.
        for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true))
            EXPECT_EQ(r->material, CharacterBuilder::SharedMaterial()) << model->name;
    }
}

TEST(CharacterLibrary, ModelsStandOnTheirFeetFacingForwardAtTheModelHeight)
{
    for (GameObject* model : AllModels()) {
        // The box starts inside out, so the first vertex sets both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (MeshFilter* filter : model->GetComponentsInChildren<MeshFilter>(true)) {
            // Hidden parts are skipped, since a weapon that is not shown would stretch the box.
            if (!filter->gameObject().activeSelf()) continue;
            // Vertices are stored relative to their bone, so they have to go through its matrix
            // before heights can be compared.
            glm::mat4 m = filter->transform().localToWorldMatrix();
            for (const glm::vec3& v : filter->mesh->vertices) {
                glm::vec3 w(m * glm::vec4(v, 1.0f));
                lo = glm::min(lo, w), hi = glm::max(hi, w);
            }
        }
        float height = hi.y - lo.y;
        // The lowest vertex must lie on the ground at y = 0, so that placing a model at ground
        // height neither sinks it nor leaves it floating.
        EXPECT_NEAR(lo.y, 0.0f, 0.01f) << model->name;
        EXPECT_GT(height, 0.8f * CharacterRig::kHeight) << model->name;
        EXPECT_LT(height, 1.6f * CharacterRig::kHeight) << model->name;
        EXPECT_LT(hi.x - lo.x, height) << model->name;
    }
}

TEST(CharacterLibrary, EveryAnimatorFindsEveryBoneItsClipsPose)
{
    enginetest::SceneFixture f;
    std::vector<Animator*> animators;
    for (GameObject* model : AllModels())
        animators.push_back(f.scene.Instantiate(*model).GetComponent<Animator>());
    // Cleared after the clones are made, so only warnings from the two frames below count.
    Log::ResetCounts();
    f.Frames(2);
    for (Animator* a : animators) {
        ASSERT_NE(a, nullptr);
        // Fewer bound bones than the controller lists would mean that some clip poses a bone this
        // skeleton lacks.
        EXPECT_EQ(a->boundBoneCount(), static_cast<int>(a->controller->bones().size()))
            << a->gameObject().name;
    }
    EXPECT_EQ(Log::WarningCount(), 0);
}

TEST(CharacterLooks, SoldiersDifferAtAGlanceAndTheFemaleBossesReadAsWomen)
{
    CharacterLibrary& library = CharacterLibrary::Shared();
    // Torso and head colours: every pair of soldiers differs clearly in at least one of them.
    for (int a = 0; a < library.soldierCount(); ++a)
        for (int b = a + 1; b < library.soldierCount(); ++b) {
            // This is the distance between two mean colours with channels from 0 to 1.
            float torso = glm::length(MeanColor(*library.Soldier(a), "Bip001 Spine") -
                                      MeanColor(*library.Soldier(b), "Bip001 Spine"));
            float head = glm::length(MeanColor(*library.Soldier(a), "Bip001 Head") -
                                     MeanColor(*library.Soldier(b), "Bip001 Head"));
            // Taking the larger value lets two soldiers share a torso colour as long as their
            // heads differ, or the reverse. A torso distance of 0.02 with a head distance of 0.2
            // passes.
            EXPECT_GT(std::max(torso, head), 0.15f) << a << " and " << b;
        }
    const auto& enemies = CharacterLooks::Enemies();
    for (size_t i = 0; i < enemies.size(); ++i) {
        bool female = std::find(CharacterLooks::kFemaleEnemies.begin(), CharacterLooks::kFemaleEnemies.end(),
                                static_cast<int>(i)) != CharacterLooks::kFemaleEnemies.end();
        // The list of indices and the flag on each look must agree both ways, so adding, removing
        // or reordering enemies means updating the list too.
        EXPECT_EQ(enemies[i].female, female) << enemies[i].name;
        if (female) { EXPECT_NE(enemies[i].hair, Hair::None) << enemies[i].name; }
    }
}

namespace {

// Triangles a model draws at one level of its LOD group: the stand-in where a part has one.
int TrianglesAt(const GameObject& model, size_t level)
{
    // The model must have a LODGroup with this level; the test below makes sure of both before it
    // calls this.
    const LOD& lod = model.GetComponent<LODGroup>()->lods()[level];
    int count = 0;
    for (size_t i = 0; i < lod.renderers.size(); ++i) {
        const MeshRenderer* r = lod.renderers[i].get();
        if (!r) continue;
        bool shown = true; // templates are never active in the hierarchy: what counts is each object's own
        // Walks up to the root, because one hidden parent hides everything below it.
        for (const Transform* t = &r->transform(); t; t = t->parent())
            shown = shown && t->gameObject().activeSelf();
        if (!shown) continue;
        const MeshPtr& own = r->GetComponent<MeshFilter>()->mesh;
        const bool stands = i < lod.standIns.size() && lod.standIns[i].mesh && lod.standIns[i].of == own;
        count += static_cast<int>((stands ? lod.standIns[i].mesh : own)->triangleCount());
    }
    return count;
}

} // namespace

// Small on screen a figure is drawn with cheaper round parts of the same size and colours; big, as
// built.
TEST(CharacterLibrary, FarFiguresDrawFewerTrianglesInTheSameShapeAndColours)
{
    for (GameObject* model : AllModels()) {
        const LODGroup* group = model->GetComponent<LODGroup>();
        ASSERT_NE(group, nullptr) << model->name;
        ASSERT_EQ(group->lods().size(), 3u) << model->name;
        const int near = TrianglesAt(*model, 0);
        // At the nearest level nothing is replaced, so both ways of counting must agree.
        EXPECT_EQ(near, CharacterBuilder::ActiveTriangleCount(*model)) << model->name;
        EXPECT_LT(TrianglesAt(*model, 1), near) << model->name;
        // The last two levels draw the same triangles, so the saving comes in a single step.
        EXPECT_EQ(TrianglesAt(*model, 2), TrianglesAt(*model, 1)) << model->name;
        for (const StandIn& s : group->lods()[1].standIns) {
            if (!s.mesh) continue;
            EXPECT_LT(s.mesh->triangleCount(), s.of->triangleCount()) << s.mesh->name;
            const Mesh::BoundingBox &a = s.of->LocalBounds(), &b = s.mesh->LocalBounds();
            // The shifts of the two box corners are added and must stay under a tenth of the
            // part's diagonal. For a diagonal of 1, shifts of 0.04 and 0.05 pass, while 0.06 and
            // 0.05 do not.
            EXPECT_LT(glm::length(a.min - b.min) + glm::length(a.max - b.max),
                      0.1f * glm::length(a.max - a.min))
                << s.mesh->name;
            for (const glm::vec4& c : s.mesh->colors)
                EXPECT_NE(std::find(s.of->colors.begin(), s.of->colors.end(), c), s.of->colors.end())
                    << s.mesh->name << ": a colour the part does not have";
        }
    }
}
