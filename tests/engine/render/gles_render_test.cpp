// The real GLES backend under a display (scripts/test starts Xvfb when there is none): the demo
// scene's pixels where its objects are, screenshots as files, and draw calls that stay flat as the
// crowd grows. Without a DISPLAY these tests skip.
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gles_render_backend.h"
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
