// The flat renderer lists and LOD groups: what can draw is exactly what is enabled on an active
// object, however it got there or left, and a group is culled and chooses its level as one sphere.
#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poses.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct LodFixture : enginetest::SceneFixture
{
    Renderer renderer{std::make_unique<NullRenderBackend>()};
    Scene templates{Scene::Kind::Templates};
    MeshPtr cube = Primitives::Cube();

    LodFixture()
    {
        scene.AddSystem(&renderer);
        GameObject& go = scene.CreateGameObject("Camera");
        go.transform().SetPosition({0, 0, -10});
        go.transform().LookAt({0, 0, 0});
        go.AddComponent<Camera>();
    }

    GameObject& Piece(Scene& in, const char* name, Transform* parent, glm::vec3 at)
    {
        GameObject& go = in.CreateGameObject(name, parent);
        go.transform().SetLocalPosition(at);
        go.AddComponent<MeshFilter>().mesh = cube;
        go.AddComponent<MeshRenderer>();
        return go;
    }

    // A figure of two pieces whose group has two levels: both pieces near, the body alone far.
    GameObject& Figure(Scene& in, glm::vec3 at)
    {
        GameObject& root = in.CreateGameObject("Figure");
        root.transform().SetPosition(at);
        GameObject& body = Piece(in, "Body", &root.transform(), {0, 0, 0});
        GameObject& head = Piece(in, "Head", &body.transform(), {0, 1, 0});
        auto& group = root.AddComponent<LODGroup>();
        group.localReferencePoint = {0, 0.5f, 0};
        group.size = 3.0f;
        group.SetLODs({{0.2f, {body.GetComponent<MeshRenderer>(), head.GetComponent<MeshRenderer>()}},
                       {0.01f, {body.GetComponent<MeshRenderer>()}}});
        return root;
    }

    int Drawn()
    {
        renderer.RenderFrame(scene);
        return renderer.stats().instances;
    }
};

} // namespace

TEST(LodGroup, WhatDrawsFollowsEnablingActivationCloningAndDestruction)
{
    LodFixture f;
    GameObject& plain = f.Piece(f.scene, "Plain", nullptr, {2, 0, 0});
    GameObject& figure = f.Figure(f.scene, {-2, 0, 0});
    EXPECT_EQ(f.Drawn(), 3);

    plain.GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(f.Drawn(), 2) << "a disabled renderer";
    plain.GetComponent<MeshRenderer>()->SetEnabled(true);
    figure.transform().GetChild(0)->GetChild(0)->gameObject().SetActive(false);
    EXPECT_EQ(f.Drawn(), 2) << "a grouped piece on an inactive object";
    figure.transform().GetChild(0)->GetChild(0)->gameObject().SetActive(true);
    figure.GetComponent<LODGroup>()->SetEnabled(false);
    EXPECT_EQ(f.Drawn(), 3) << "the pieces of a disabled group draw on their own";
    figure.GetComponent<LODGroup>()->SetEnabled(true);
    EXPECT_EQ(f.Drawn(), 3);

    // Clones of a template and of a live figure draw their own pieces, once each.
    GameObject& prefab = f.Figure(f.templates, {0, 0, 0});
    f.scene.Instantiate(prefab, {0, -2, 0}, glm::quat(1, 0, 0, 0));
    f.scene.Instantiate(figure, {0, 2, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(f.Drawn(), 7);

    f.scene.Destroy(&figure);
    f.scene.Destroy(plain.GetComponent<MeshRenderer>());
    f.Frames(1);
    EXPECT_EQ(f.Drawn(), 4) << "after destruction";
}

TEST(LodGroup, OneSphereDecidesCullingAndTheLevel)
{
    struct Case
    {
        const char* where;
        glm::vec3 at;
        int drawn;  // instances
        int culled; // pieces counted as culled
        int level;  // remembered for the animator
    };
    for (const Case& c :
         {Case{"near, in view", {0, 0, 0}, 2, 0, 0}, Case{"far, in view", {0, 0, 60}, 1, 0, 1},
          Case{"beyond the last level", {0, 0, 390}, 0, 2, -1},
          Case{"behind the camera", {0, 0, -30}, 0, 2, -1},
          // The pieces' own bounds are out of view, the sphere is not: drawn whole.
          Case{"at the edge", {4.5f, 0, 0}, 2, 0, 0}}) {
        LodFixture f;
        GameObject& figure = f.Figure(f.scene, c.at);
        EXPECT_EQ(f.Drawn(), c.drawn) << c.where;
        EXPECT_EQ(f.renderer.stats().culled, c.culled) << c.where;
        EXPECT_EQ(figure.GetComponent<LODGroup>()->lastDrawnLevel(), c.level) << c.where;
    }
}

// A model out of view (or far) is posed on every second frame only; its state machine still runs.
TEST(LodGroup, AnimatorsOfUnseenModelsPoseEverySecondFrame)
{
    LodFixture f;
    auto controller = std::make_shared<AnimatorController>("Walker");
    controller->AddState("Walking", HumanoidPoses::Walk({"Walk"}));
    auto figureWithRig = [&](glm::vec3 at) -> Transform& {
        GameObject& root = f.Figure(f.scene, at);
        HumanoidPoses::CreateRig(f.scene, root.transform());
        root.AddComponent<Animator>().controller = controller;
        return *root.transform().Find("Bip001/Bip001 Pelvis/Bip001 L Thigh");
    };
    Transform& seen = figureWithRig({0, 0, 0});
    Transform& unseen = figureWithRig({0, 0, -30});
    f.Frames(2); // a first frame drawn: now the groups know
    int seenMoves = 0, unseenMoves = 0;
    for (int i = 0; i < 10; ++i) {
        glm::quat a = seen.localRotation(), b = unseen.localRotation();
        f.Frames(1);
        seenMoves += seen.localRotation() != a;
        unseenMoves += unseen.localRotation() != b;
    }
    EXPECT_EQ(seenMoves, 10);
    EXPECT_EQ(unseenMoves, 5);
}

// A level may draw a cheaper mesh in place of a piece's own, chosen by the size on screen; a piece
// whose mesh was changed since shows its new mesh.
TEST(LodGroup, AStandInMeshDrawsOnlyAtItsLevelAndOnlyForTheMeshItWasMadeFrom)
{
    LodFixture f;
    GameObject& root = f.scene.CreateGameObject("Figure");
    GameObject& piece = f.Piece(f.scene, "Piece", &root.transform(), {0, 0, 0});
    MeshRenderer* renderer = piece.GetComponent<MeshRenderer>();
    MeshPtr plane = Primitives::Plane(glm::vec2(1.0f), 1); // 2 triangles against the cube's 12
    auto& group = root.AddComponent<LODGroup>();
    group.size = 3.0f;
    group.SetLODs({{0.2f, {renderer}}, {0.01f, {renderer}, true, {{f.cube, plane}}}});
    struct Case
    {
        const char* what;
        float distance;
        MeshPtr own;
        int64_t triangles;
    };
    for (const Case& c : {Case{"near", 0.0f, f.cube, 12}, Case{"far", 50.0f, f.cube, 2},
                          Case{"far, the piece's mesh changed", 50.0f, Primitives::Cube(), 12}}) {
        root.transform().SetPosition({0, 0, c.distance});
        piece.GetComponent<MeshFilter>()->mesh = c.own;
        f.renderer.RenderFrame(f.scene);
        EXPECT_EQ(f.renderer.stats().triangles, c.triangles) << c.what;
    }
}
