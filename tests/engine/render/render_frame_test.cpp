// What the renderer asks of its backend, checked headless through the null backend: batching,
// ordering, culling and what reaches the frame at all. The GLES backend draws exactly these batches.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace engine;

namespace {

// Keeps every batch the renderer hands over.
struct RecordingBackend : NullRenderBackend
{
    // Copies of what was handed over, in drawing order, so tests can read them once the frame is
    // done.
    std::vector<RenderView> views;
    std::vector<UiPass> passes;
    // Emptied at the start of each frame, so after Frames(n) the lists describe the last frame
    // only.
    void BeginFrame(glm::ivec2 size, glm::vec4 clear) override
    {
        NullRenderBackend::BeginFrame(size, clear);
        views.clear();
        passes.clear();
    }
    void DrawView(const RenderView& v) override { views.push_back(v); }
    void DrawUi(const UiPass& p) override { passes.push_back(p); }
};

// A scene with a renderer and one camera looking along +Z and slightly down, so a larger z means
// farther away in these tests.
struct FrameFixture : enginetest::SceneFixture
{
    // Declared before renderer, as members are initialised in this order: the pointer must be set
    // when the renderer takes ownership of it. It is valid only as long as the renderer lives and
    // must not be deleted here.
    RecordingBackend* backend = new RecordingBackend;
    Renderer renderer{std::unique_ptr<RenderBackend>(backend)};
    Camera* camera;

    FrameFixture()
    {
        scene.AddSystem(&renderer);
        GameObject& go = scene.CreateGameObject("Camera");
        go.transform().SetPosition({0, 5, -10});
        go.transform().LookAt({0, 0, 5});
        camera = &go.AddComponent<Camera>();
        // The 2D list is shared by the whole program. Clearing it here and in the destructor keeps
        // one test's quads out of another's frame.
        DrawList2D::Frame().Clear();
    }
    ~FrameFixture() { DrawList2D::Frame().Clear(); }

    // Null meshes and materials are passed on as they are, which the culling test relies on. The
    // object is returned so that a test can change its layer, state or components before the
    // frame.
    GameObject& Model(const MeshPtr& mesh, const MaterialPtr& material, glm::vec3 at, bool shadow = false)
    {
        GameObject& go = scene.CreateGameObject("Model");
        go.transform().SetPosition(at);
        go.AddComponent<MeshFilter>().mesh = mesh;
        auto& r = go.AddComponent<MeshRenderer>();
        r.material = material;
        r.castShadow = shadow;
        return go;
    }
    // at() throws when no view was drawn, where plain indexing would read past the end.
    const RenderView& mainView() const { return backend->views.at(0); }
};

// Each call makes a separate material. Tests compare the pointers, so two materials with the same
// name would still differ.
MaterialPtr MakeMaterial(const char* name, bool transparent = false)
{
    auto m = std::make_shared<Material>();
    m->name = name;
    m->transparent = transparent;
    return m;
}

} // namespace

TEST(RenderFrame, DrawCallsDoNotGrowWithTheCrowd)
{
    MeshPtr body = Primitives::Capsule(0.3f, 1.0f, 6, 2);
    MeshPtr ground = Primitives::Plane({20, 40});
    auto soldierMaterial = MakeMaterial("Soldier"), groundMaterial = MakeMaterial("Sand");
    std::vector<int> calls;
    for (int crowd : {10, 2000}) {
        // A new fixture for each crowd size, so the second count does not include the first crowd.
        FrameFixture f;
        f.Model(ground, groundMaterial, {0, 0, 10});
        // Rows of 20, 0.2 apart in x and 0.25 in z: 2000 soldiers fill 100 rows, from z = 5 to
        // 29.75. They must all stay in view, since the instance count below leaves no room for
        // culling.
        for (int i = 0; i < crowd; ++i)
            f.Model(
                body, soldierMaterial,
                {-2.0f + 0.2f * static_cast<float>(i % 20), 0.5f, 5.0f + 0.25f * static_cast<float>(i / 20)},
                true);
        f.Frames(1);
        const RenderStats& s = f.renderer.stats();
        // One ground plus a body and a shadow per soldier: 21 instances for 10 soldiers, 4001 for
        // 2000.
        EXPECT_EQ(s.instances, 1 + 2 * crowd) << crowd << " soldiers: ground, bodies, shadows";
        // Each shadow is a flat quad, hence the 2 triangles added to every body.
        EXPECT_EQ(s.triangles, static_cast<int64_t>(ground->triangleCount()) +
                                   crowd * static_cast<int64_t>(body->triangleCount() + 2));
        calls.push_back(s.meshDrawCalls);
    }
    EXPECT_EQ(calls[0], 3); // ground, the crowd, the crowd's shadows
    // The point of the test: 200 times the soldiers, the same number of calls.
    EXPECT_EQ(calls[0], calls[1]);
}

TEST(RenderFrame, TransparentThingsAreDrawnBackToFrontAfterOpaqueOnes)
{
    FrameFixture f;
    MeshPtr cube = Primitives::Cube();
    auto glassA = MakeMaterial("GlassA", true), glassB = MakeMaterial("GlassB", true),
         solid = MakeMaterial("Solid");
    f.Model(cube, glassA, {0, 0, 2});  // nearest
    f.Model(cube, glassA, {0, 0, 30}); // farthest
    f.Model(cube, glassB, {0, 0, 12});
    f.Model(cube, glassA, {0.5f, 0, 29}); // next to the farthest: shares its call
    f.Model(cube, solid, {0, 0, 20});
    f.Frames(1);
    const RenderView& v = f.mainView();
    // Sorted by depth the glass is A at 30, A at 29, B at 12, A at 2. Only neighbours in that
    // order may share a call, so the near A stays apart from the far pair: three calls, plus one
    // for the solid cube.
    ASSERT_EQ(v.batches.size(), 4u);
    EXPECT_EQ(v.batches[0].material, solid);
    EXPECT_EQ(v.batches[1].material, glassA);
    EXPECT_EQ(v.batches[1].instanceCount, 2u);
    EXPECT_EQ(v.batches[2].material, glassB);
    EXPECT_EQ(v.batches[3].material, glassA);
    EXPECT_EQ(v.batches[3].instanceCount, 1u);
    // Instances carry their own model matrix: the far pair first.
    EXPECT_FLOAT_EQ(v.instances[v.batches[1].firstInstance].row2.w, 30.0f);
    // row2.w is the z translation of the model matrix, so it tells which cube an instance is.
    EXPECT_FLOAT_EQ(v.instances[v.batches[3].firstInstance].row2.w, 2.0f);
}

// Opaque things are drawn so that what hides others comes first: small before large (the ground is
// behind nearly everything) and, within a call, characters nearer the camera before farther ones.
TEST(RenderFrame, OpaqueCallsGoFromSmallToLargeAndCharactersFromNearToFar)
{
    FrameFixture f;
    auto ground = MakeMaterial("Ground"), wall = MakeMaterial("Wall"), skin = MakeMaterial("Skin");
    // Ground and wall are created first but expected last, so creation order alone could not pass.
    f.Model(Primitives::Plane({40, 80}), ground, {0, 0, 10});
    f.Model(Primitives::Cube({4, 2, 1}), wall, {3, 1, 12});
    MeshPtr body = Primitives::Cube({0.4f, 1.0f, 0.3f});
    // Deliberately unsorted, so the order checked at the end must come from the renderer.
    const float depths[] = {20.0f, 4.0f, 12.0f, 8.0f};
    for (float z : depths) {
        GameObject& figure = f.Model(body, skin, {0, 0.5f, z});
        // The LODGroup is what sets these figures apart from the ground and the wall. Its single
        // level has a threshold of 0 and holds the figure's own renderer, so all four are expected
        // at any of these depths.
        auto& group = figure.AddComponent<LODGroup>();
        group.size = 1.5f;
        group.SetLODs({{0.0f, {figure.GetComponent<MeshRenderer>()}}});
    }
    f.Frames(1);
    const RenderView& v = f.mainView();
    ASSERT_EQ(v.batches.size(), 3u);
    EXPECT_EQ(v.batches[0].material, skin);
    EXPECT_EQ(v.batches[1].material, wall);
    EXPECT_EQ(v.batches[2].material, ground);
    ASSERT_EQ(v.batches[0].instanceCount, 4u);
    std::vector<float> drawn;
    // All batches of a view share one instance array; a batch owns instanceCount entries from
    // firstInstance on.
    for (uint32_t i = 0; i < 4; ++i) drawn.push_back(v.instances[v.batches[0].firstInstance + i].row2.w);
    EXPECT_EQ(drawn, (std::vector<float>{4.0f, 8.0f, 12.0f, 20.0f}));
}

TEST(RenderFrame, OnlyWhatTheCameraCanSeeIsDrawn)
{
    FrameFixture f;
    MeshPtr cube = Primitives::Cube();
    auto m = MakeMaterial("M");
    f.Model(cube, m, {0, 0, 5});                  // in view
    f.Model(cube, m, {0, 0, -30});                // behind the camera
    f.Model(cube, m, {200, 0, 5});                // far off to the side
    f.Model(cube, m, {0, 0, 2000});               // past the far plane
    f.Model(cube, m, {0, 0, 8}).layer = 9;        // on a layer the camera leaves out
    f.Model(cube, m, {1, 0, 8}).SetActive(false); // inactive
    f.Model(cube, m, {2, 0, 8}).GetComponent<MeshRenderer>()->SetEnabled(false);
    f.Model(nullptr, m, {3, 0, 8});     // no mesh
    f.Model(cube, nullptr, {-1, 0, 6}); // no material: drawn with the default one
    // Clears bit 9 only, so every other layer stays visible.
    f.camera->cullingMask = ~(1u << 9);
    f.Frames(1);
    // The cube in view and the one without a material.
    EXPECT_EQ(f.renderer.stats().instances, 2);
    // Counts only what the view volume rejects: behind, to the side and too far. The other four
    // (masked layer, inactive, disabled, no mesh) are left out before that test and are not
    // counted.
    EXPECT_EQ(f.renderer.stats().culled, 3);
    // The same cube twice, but the default material differs from m, so the two cannot share a
    // call.
    EXPECT_EQ(f.renderer.stats().meshDrawCalls, 2);
}

TEST(RenderFrame, SpritesLabelsAndParticlesAreInstancedQuads)
{
    FrameFixture f;
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 1;
    // One white pixel, four bytes. All three sprites share this texture, which lets them share a
    // call.
    texture->pixels = {255, 255, 255, 255};
    for (int i = 0; i < 3; ++i) {
        GameObject& go = f.scene.CreateGameObject("Sprite");
        go.transform().SetPosition({static_cast<float>(i), 1, 5});
        go.AddComponent<SpriteRenderer>().sprite = texture;
    }
    GameObject& effect = f.scene.CreateGameObject("Effect");
    effect.transform().SetPosition({0, 0, 20});
    auto& ps = effect.AddComponent<ParticleSystem>();
    // Emission stays off so that the frame adds nothing to the 50 particles emitted by hand.
    ps.playOnAwake = false;
    // No speed and a tiny radius keep the cloud near z = 20, clearly between the sprites at 5 and
    // the label at 40.
    ps.startSpeed = 0.0f;
    ps.shape.radius = 0.1f;
    ps.Emit(50);
    GameObject& sign = f.scene.CreateGameObject("Sign");
    sign.transform().SetPosition({0, 3, 40});
    sign.AddComponent<TextMesh>().text = "x3";
    f.Frames(1);
    const RenderView& v = f.mainView();
    // Far to near: the label, the particles, then the three sprites side by side in one call.
    ASSERT_EQ(v.batches.size(), Font::Default() ? 3u : 2u);
    // Counted from the end, because the label's batch comes first and exists only when there is a
    // default font.
    const DrawBatch& sprites = v.batches.back();
    EXPECT_EQ(sprites.instanceCount, 3u);
    const DrawBatch& particles = v.batches[v.batches.size() - 2];
    EXPECT_EQ(particles.instanceCount, 50u);
    if (Font::Default()) { EXPECT_EQ(v.batches[0].mesh->triangleCount(), 4u) << "two glyph quads"; }
}

TEST(RenderFrame, InterfaceQuadsBatchByTextureAndClipAndEmbedCameraViews)
{
    FrameFixture f;
    GameObject& showcase = f.scene.CreateGameObject("ShowcaseCamera");
    auto& second = showcase.AddComponent<Camera>();
    second.depth = 5;
    auto quad = [](glm::vec2 lo, glm::vec2 hi) {
        Quad2D q;
        // The corners go round the edge: lo, then along x, then hi, then back along x.
        q.corners[0] = lo, q.corners[1] = {hi.x, lo.y}, q.corners[2] = hi, q.corners[3] = {lo.x, hi.y};
        return q;
    };
    // The fixture has already cleared this list, so the items are exactly those pushed here, drawn
    // in this order.
    auto& items = DrawList2D::Frame().items;
    items.push_back(quad({0, 0}, {10, 10}));
    items.push_back(quad({20, 0}, {30, 10})); // same state: same call
    Quad2D clipped = quad({0, 20}, {10, 30});
    clipped.clip = {0, 0, 5, 25};
    items.push_back(clipped);
    // Shows the second camera's picture inside the interface. Quads before it and after it cannot
    // share a pass, as the view is drawn between them.
    items.push_back(CameraViewport2D{&second, {100, 100}, {300, 300}});
    Quad2D rounded = quad({0, 40}, {40, 50});
    rounded.cornerRadius = 30.0f; // more than half the height: clamped
    items.push_back(rounded);
    Quad2D hidden = quad({0, 60}, {10, 70});
    hidden.clip = {5, 5, 5, 5}; // an empty clip draws nothing
    items.push_back(hidden);
    f.Frames(1);

    const RenderStats& s = f.renderer.stats();
    EXPECT_EQ(s.views, 2);
    // The unclipped pair, the clipped quad and the rounded one. The quad with the empty clip adds
    // no call.
    EXPECT_EQ(s.uiDrawCalls, 3);
    ASSERT_EQ(f.backend->passes.size(), 2u) << "the camera view splits the interface in two passes";
    EXPECT_EQ(f.backend->passes[0].batches[0].quadCount, 2u);
    EXPECT_EQ(f.backend->passes[0].batches[1].scissor, glm::ivec4(0, 0, 5, 25));
    // The quad is 10 high, so the radius of 30 is cut to half of that, 5.
    EXPECT_EQ(f.backend->passes[1].vertices[0].cornerRadius, 5.0f);
    ASSERT_EQ(f.backend->views.size(), 2u);
    // The item gives two corners, the viewport an origin and a size: 300 - 100 = 200 each way.
    EXPECT_EQ(f.backend->views[1].viewport, glm::ivec4(100, 100, 200, 200));
}

TEST(RenderFrame, HeadlessScreenshotIsRefusedWithAWarning)
{
    FrameFixture f;
    std::string path = (std::filesystem::temp_directory_path() / "sandmarch-headless-shot.png").string();
    // A file left by an earlier run would make the check that nothing was written fail.
    std::filesystem::remove(path);
    std::vector<std::string> warnings;
    // The message arrives as a view, so it is copied into a string to be read after the call.
    int id = Log::AddListener([&](LogLevel level, std::string_view, std::string_view message) {
        if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    ScreenCapture::CaptureScreenshot(path);
    // The request is only noted by CaptureScreenshot; the frame is what answers it.
    f.Frames(1);
    // Removed before any ASSERT can leave the test, since the listener refers to the local
    // warnings vector.
    Log::RemoveListener(id);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("headless"), std::string::npos) << warnings[0];
    // A refused request is dropped, not kept for a later frame.
    EXPECT_FALSE(ScreenCapture::hasRequests());
}
