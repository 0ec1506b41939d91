// The real GLES backend under a display (scripts/test starts Xvfb when there is none): the demo
// scene's pixels where its objects are, screenshots as files, and draw calls that stay flat as the
// crowd grows. Without a DISPLAY these tests skip.
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gles_render_backend.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/test_support.h"
#include "tools/demo_scene.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

struct GlFixture : enginetest::SceneFixture
{
    std::unique_ptr<Window> window;
    GlesRenderBackend* gl = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::string error;

    bool Open()
    {
        WindowSettings settings;
        settings.title = "sandmarch render test";
        window = Window::Create(settings, error);
        if (!window) return false;
        auto backend = GlesRenderBackend::Create(error);
        if (!backend) return false;
        gl = backend.get();
        renderer = std::make_unique<Renderer>(std::move(backend));
        scene.AddSystem(renderer.get());
        glm::ivec2 size = window->drawableSize();
        Screen::SetSize(size.x, size.y);
        return true;
    }
    ~GlFixture()
    {
        scene.Clear();
        if (renderer) scene.RemoveSystem(renderer.get());
        renderer.reset(); // GL objects go before their context
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
    void BuildDemo(int figures)
    {
        DemoScene::Settings s;
        s.figureCount = figures;
        s.particles = false;
        s.interface = false;
        scene.SetBuilder([s](Scene& sc, int) { DemoScene::Build(sc, s); });
        scene.LoadSceneNow(0);
    }
};

#define OPEN_OR_SKIP(f)                                                                                      \
    do {                                                                                                     \
        if (!HasDisplay())                                                                                   \
            GTEST_SKIP() << "no DISPLAY: the GLES backend needs a display (scripts/test gives one)";         \
        ASSERT_TRUE((f).Open()) << (f).error;                                                                \
    } while (0)

glm::vec3 Lit(glm::vec4 color, glm::vec3 normal)
{
    glm::vec3 light = glm::normalize(DemoScene::kLightDirection);
    float diffuse = std::max(glm::dot(glm::normalize(normal), -light), 0.0f);
    return glm::clamp(glm::vec3(color) * (DemoScene::kAmbientColor + DemoScene::kLightColor * diffuse), 0.0f,
                      1.0f);
}

struct Image
{
    std::vector<uint8_t> rgba;
    glm::ivec2 size{0};
    // Pixel from the bottom left, as screen positions are given.
    glm::vec3 At(glm::vec2 p) const
    {
        int x = std::clamp(static_cast<int>(p.x), 0, size.x - 1);
        int y = std::clamp(size.y - 1 - static_cast<int>(p.y), 0, size.y - 1);
        const uint8_t* px = &rgba[static_cast<size_t>((y * size.x + x) * 4)];
        return glm::vec3(px[0], px[1], px[2]) / 255.0f;
    }
};

void ExpectColor(glm::vec3 actual, glm::vec3 expected, float tolerance, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance)
            << what << ": got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
            << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

} // namespace

TEST(GlesRender, DemoSceneShowsLitObjectsWhereTheCameraPutsThem)
{
    GlFixture f;
    OPEN_OR_SKIP(f);
    f.BuildDemo(40);
    f.Frames(2);
    Image image;
    ASSERT_TRUE(f.gl->ReadPixels(image.rgba, image.size));
    ASSERT_EQ(image.size, glm::ivec2(Screen::width(), Screen::height()));
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);

    ExpectColor(image.At({2, static_cast<float>(image.size.y) - 3}), glm::vec3(DemoScene::kSkyColor), 0.01f,
                "sky");

    // The cube's face towards the camera, lit at the angle of the sun.
    glm::vec3 face = DemoScene::kCubeCenter - glm::vec3(0, 0, DemoScene::kCubeSize * 0.5f);
    glm::vec3 cubePixel = camera->WorldToScreenPoint(face);
    ExpectColor(image.At(cubePixel), Lit(DemoScene::kCubeColor, {0, 0, -1}), 0.03f, "cube front face");

    // The middle of the sphere faces the camera.
    glm::vec3 spherePixel = camera->WorldToScreenPoint(DemoScene::kSphereCenter);
    ExpectColor(image.At(spherePixel),
                Lit(DemoScene::kSphereColor, DemoScene::kCameraPosition - DemoScene::kSphereCenter), 0.05f,
                "sphere");

    glm::vec3 groundPoint(0.8f, 0.0f, -2.5f);
    ExpectColor(image.At(camera->WorldToScreenPoint(groundPoint)), Lit(DemoScene::kGroundColor, {0, 1, 0}),
                0.03f, "sand");

    // +X is on the right of the picture: the red cube stands right of centre, the blue sphere left.
    EXPECT_GT(cubePixel.x, static_cast<float>(image.size.x) * 0.5f);
    EXPECT_LT(spherePixel.x, static_cast<float>(image.size.x) * 0.5f);
}

// The mesh shaders are built per kind of material: every kind on a square facing the camera over a
// black background, against its colour worked out by hand. The light shines straight into the
// picture, so a lit face towards the camera gets ambient + light.
TEST(GlesRender, EveryKindOfMaterialShowsItsColour)
{
    GlFixture f;
    OPEN_OR_SKIP(f);
    const glm::vec3 savedAmbient = RenderSettings::Current().ambientColor;
    RenderSettings::Current().ambientColor = glm::vec3(0.2f);
    const float lit = 0.2f + 0.5f;

    GameObject& cameraObject = f.scene.CreateGameObject("Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    GameObject& sun = f.scene.CreateGameObject("Sun");
    auto& light = sun.AddComponent<Light>(); // travels along +z, into the picture
    light.color = glm::vec3(0.5f);
    light.intensity = 1.0f;

    auto texture = [](TextureFormat format, std::vector<uint8_t> pixel) {
        auto t = std::make_shared<Texture>();
        t->width = t->height = 1;
        t->format = format;
        t->pixels = std::move(pixel);
        return t;
    };
    struct Case
    {
        const char* name;
        Material material;
        glm::vec3 expected;        // at the middle of the square
        bool turned = false;       // seen from behind
        bool vertexColors = false; // the mesh's vertices are (0.5, 1, 1)
    };
    auto material = [](glm::vec4 color, bool isLit) {
        Material m;
        m.color = color;
        m.lit = isLit;
        return m;
    };
    std::vector<Case> cases;
    cases.push_back({"lit", material({0.8f, 0.4f, 0.2f, 1}, true), glm::vec3(0.8f, 0.4f, 0.2f) * lit});
    cases.push_back({"unlit", material({0.3f, 0.6f, 0.9f, 1}, false), {0.3f, 0.6f, 0.9f}});
    Case vertex{"lit, vertex colours", material({1.0f, 0.5f, 1.0f, 1}, true),
                glm::vec3(0.5f, 0.5f, 1.0f) * lit};
    vertex.material.useVertexColors = true;
    vertex.vertexColors = true;
    cases.push_back(vertex);
    Case textured{"unlit, colour texture", material({1, 1, 1, 1}, false), {1.0f, 0.5f, 0.0f}};
    textured.material.texture = texture(TextureFormat::RGBA8, {255, 128, 0, 255});
    cases.push_back(textured);
    Case glass{"unlit, half transparent", material({1, 0, 0, 0.5f}, false), {0.5f, 0.0f, 0.0f}};
    glass.material.transparent = true;
    cases.push_back(glass);
    Case masked{"unlit, coverage mask", material({0, 1, 0, 1}, false), {0.0f, 0.5f, 0.0f}};
    masked.material.transparent = true;
    masked.material.texture = texture(TextureFormat::R8, {128});
    cases.push_back(masked);
    Case blob{"radial falloff", material({1, 1, 1, 1}, false), {1.0f, 1.0f, 1.0f}};
    blob.material.transparent = true;
    blob.material.radialFalloff = true;
    cases.push_back(blob);
    Case back{"lit, double-sided, from behind", material({0.2f, 0.8f, 0.6f, 1}, true),
              glm::vec3(0.2f, 0.8f, 0.6f) * lit, true};
    back.material.doubleSided = true;
    cases.push_back(back);
    Case culled{"lit, one-sided, from behind", material({1, 1, 1, 1}, true), {0.0f, 0.0f, 0.0f}, true};
    cases.push_back(culled);
    Case glowing{"lit, emission", material({0.4f, 0.4f, 0.4f, 1}, true),
                 glm::vec3(0.4f) * lit + glm::vec3(0.2f, 0, 0)};
    glowing.material.emission = {0.2f, 0.0f, 0.0f, 0.0f};
    cases.push_back(glowing);

    // Two columns of squares, 1.6 units apart, in front of the camera.
    std::vector<glm::vec3> centres;
    for (size_t i = 0; i < cases.size(); ++i) {
        glm::vec3 at((i % 2 == 0 ? -1.0f : 1.0f), 3.5f - 1.6f * static_cast<float>(i / 2), 0.0f);
        centres.push_back(at);
        MeshPtr mesh = Primitives::Quad({1.2f, 1.2f}); // faces -z, the camera
        if (cases[i].vertexColors) mesh->colors.assign(mesh->vertices.size(), {0.5f, 1.0f, 1.0f, 1.0f});
        GameObject& go = f.scene.CreateGameObject(cases[i].name);
        go.transform().SetPosition(at);
        if (cases[i].turned) go.transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        go.AddComponent<MeshFilter>().mesh = mesh;
        auto& renderer = go.AddComponent<MeshRenderer>();
        renderer.material = std::make_shared<Material>(cases[i].material);
        renderer.castShadow = false;
    }
    f.Frames(2);
    RenderSettings::Current().ambientColor = savedAmbient;
    Image image;
    ASSERT_TRUE(f.gl->ReadPixels(image.rgba, image.size));
    for (size_t i = 0; i < cases.size(); ++i) {
        ExpectColor(image.At(camera.WorldToScreenPoint(centres[i])), cases[i].expected, 0.02f, cases[i].name);
        if (cases[i].material.radialFalloff)
            ExpectColor(image.At(camera.WorldToScreenPoint(centres[i] + glm::vec3(0.55f, 0.55f, 0.0f))),
                        glm::vec3(0.0f), 0.01f, "radial falloff, corner");
    }
}

// With a present step the frame is flushed when it ends and shown as the next one begins, so the
// driver draws it while the game works on the next; the last one is shown when the backend goes.
TEST(GlesRender, EachFrameIsShownWhenTheNextBeginsAndTheLastAtTheEnd)
{
    GlFixture f;
    OPEN_OR_SKIP(f);
    int shown = 0;
    f.gl->SetPresent([&] {
        ++shown;
        f.window->SwapBuffers();
    });
    f.BuildDemo(10);
    f.Frames(1);
    EXPECT_EQ(shown, 0);
    f.Frames(3);
    EXPECT_EQ(shown, 3);
    f.scene.Clear();
    f.scene.RemoveSystem(f.renderer.get());
    f.renderer.reset();
    EXPECT_EQ(shown, 4);
}

TEST(GlesRender, ScreenshotFileHoldsTheFrameTopRowFirst)
{
    GlFixture f;
    OPEN_OR_SKIP(f);
    f.BuildDemo(10);
    f.Frames(1);
    std::string path = (std::filesystem::temp_directory_path() / "sandmarch-gles-shot.png").string();
    std::filesystem::remove(path);
    ScreenCapture::CaptureScreenshot(path);
    f.Frames(1);
    Image frame;
    ASSERT_TRUE(f.gl->ReadPixels(frame.rgba, frame.size));

    int w = 0, h = 0, channels = 0;
    uint8_t* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr) << "no readable PNG at " << path;
    Image file;
    file.size = {w, h};
    file.rgba.assign(png, png + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(png);
    std::filesystem::remove(path);
    ASSERT_EQ(file.size, frame.size);
    EXPECT_EQ(file.rgba, frame.rgba);
    // The top rows are sky, the bottom rows sand.
    ExpectColor(file.At({10, static_cast<float>(h) - 2}), glm::vec3(DemoScene::kSkyColor), 0.01f, "top row");
    EXPECT_GT(file.At({10, 2}).r, file.At({10, 2}).b + 0.2f) << "bottom row is sand";
}

TEST(GlesRender, DrawCallsAreTheSameForTenAndTwoThousandFigures)
{
    std::vector<RenderStats> stats;
    Log::ResetCounts();
    for (int figures : {10, 2000}) {
        GlFixture f;
        OPEN_OR_SKIP(f);
        f.BuildDemo(figures);
        f.Frames(1);
        stats.push_back(f.renderer->stats());
        EXPECT_GE(stats.back().instances, figures) << figures;
        // Everything the frame drew came out without a GL error.
        EXPECT_EQ(Log::ErrorCount(), 0);
    }
    EXPECT_EQ(stats[0].meshDrawCalls, stats[1].meshDrawCalls);
    EXPECT_GT(stats[1].triangles, stats[0].triangles * 20);
}

// The view's instances and the interface's vertices reach the driver in pieces (see FillBuffer):
// hundreds of quads of each, more than one piece of either, must all show where they were put. The
// driver runs on a thread of its own, as the game asks it to.
TEST(GlesRender, EveryInstanceAndInterfaceQuadShowsWhenThereAreHundreds)
{
    const char* before = std::getenv("mesa_glthread");
    const std::string saved = before ? before : "";
    setenv("mesa_glthread", "true", 1);
    struct Restore
    {
        bool had;
        std::string value;
        ~Restore()
        {
            if (had)
                setenv("mesa_glthread", value.c_str(), 1);
            else
                unsetenv("mesa_glthread");
            DrawList2D::Frame().Clear();
        }
    } restore{before != nullptr, saved};

    GlFixture f;
    OPEN_OR_SKIP(f);
    GameObject& cameraObject = f.scene.CreateGameObject("Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};

    auto green = std::make_shared<Material>();
    green->color = {0.0f, 1.0f, 0.0f, 1.0f};
    green->lit = false;
    MeshPtr quad = Primitives::Quad({0.15f, 0.15f});
    std::vector<glm::vec3> squares;
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 20; ++column) {
            glm::vec3 at(-2.375f + 0.25f * static_cast<float>(column), 0.5f + 0.25f * static_cast<float>(row),
                         0.0f);
            squares.push_back(at);
            GameObject& go = f.scene.CreateGameObject("Square");
            go.transform().SetPosition(at);
            go.AddComponent<MeshFilter>().mesh = quad;
            auto& renderer = go.AddComponent<MeshRenderer>();
            renderer.material = green;
            renderer.castShadow = false;
        }
    }
    std::vector<glm::vec2> boxes;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column) {
            glm::vec2 lo(20.0f + 25.0f * static_cast<float>(column), 60.0f + 25.0f * static_cast<float>(row));
            boxes.push_back(lo + glm::vec2(6.0f));
            Quad2D q;
            q.corners[0] = lo, q.corners[1] = lo + glm::vec2(12, 0), q.corners[2] = lo + glm::vec2(12, 12),
            q.corners[3] = lo + glm::vec2(0, 12);
            q.color = {1.0f, 0.0f, 0.0f, 1.0f};
            DrawList2D::Frame().items.push_back(q);
        }
    }
    f.Frames(2);
    EXPECT_EQ(f.renderer->stats().instances, 300);
    Image image;
    ASSERT_TRUE(f.gl->ReadPixels(image.rgba, image.size));
    int missing = 0;
    for (glm::vec3 at : squares) missing += image.At(camera.WorldToScreenPoint(at)).g < 0.9f ? 1 : 0;
    EXPECT_EQ(missing, 0) << "of " << squares.size() << " squares";
    missing = 0;
    for (glm::vec2 at : boxes) missing += image.At(at).r < 0.9f ? 1 : 0;
    EXPECT_EQ(missing, 0) << "of " << boxes.size() << " interface quads";
    // And where nothing was put, nothing shows.
    ExpectColor(image.At({8, 30}), glm::vec3(0.0f), 0.01f, "background");
}
