// Touches become rays through Camera::ScreenPointToRay, labels are placed with WorldToScreenPoint,
// and the renderer draws through its own view-projection matrix: all three must agree, or a finger
// digs beside the spot it touches.
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/internal/view_builder.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks that three projections of the same camera agree, for several poses and screen shapes. The
// first test goes from pixel to ray to world point and back to the pixel; the second takes world
// points through the matrix ViewBuilder makes and compares the pixels with WorldToScreenPoint.
// Both run over one table of poses and set the global screen size through a guard that lives for
// one pass of the loop.
struct Pose
{
    const char* name;
    glm::vec3 position;
    glm::vec3 target;
    float fov;
    glm::ivec2 screen;
};

const Pose kPoses[] = {
    {"course view", {0, 20, -12}, {0, 0, 8}, 60.0f, {540, 960}},
    {"stairs view", {0, 43.89f, 106.5f}, {0, 30, 130}, 50.0f, {1080, 1920}},
    {"sideways, landscape", {-15, 3, 4}, {5, 0, 6}, 40.0f, {1280, 720}},
};

struct ScreenSize
{
    // The size is global, so the destructor puts the default back even when a fatal assertion
    // leaves the test early.
    explicit ScreenSize(glm::ivec2 s) { Screen::SetSize(s.x, s.y); }
    ~ScreenSize() { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
};

} // namespace

TEST(CameraProjection, PointOnTheRayOfAPixelProjectsBackToThatPixel)
{
    for (const Pose& pose : kPoses) {
        enginetest::SceneFixture f;
        ScreenSize size(pose.screen);
        GameObject& go = f.scene.CreateGameObject("Camera");
        go.transform().SetPosition(pose.position);
        go.transform().LookAt(pose.target);
        auto& camera = go.AddComponent<Camera>();
        camera.fieldOfView = pose.fov;
        const glm::vec2 w(pose.screen);
        // Both extreme corners, the middle and two off-centre pixels: on 540 by 960 the last two
        // are (54, 816) and (502.2, 17).
        for (glm::vec2 pixel : {glm::vec2(0, 0), w * 0.5f, glm::vec2(w.x * 0.1f, w.y * 0.85f),
                                glm::vec2(w.x, w.y), glm::vec2(w.x * 0.93f, 17.0f)}) {
            Ray ray = camera.ScreenPointToRay(pixel);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            for (float distance : {1.0f, 25.0f, 300.0f}) {
                glm::vec3 s = camera.WorldToScreenPoint(ray.GetPoint(distance));
                EXPECT_NEAR(s.x, pixel.x, 0.05f) << pose.name << " at " << distance;
                EXPECT_NEAR(s.y, pixel.y, 0.05f) << pose.name << " at " << distance;
                // A point behind the camera can divide to the same x and y, so the sign of z is
                // checked too.
                EXPECT_GT(s.z, 0.0f);
            }
        }
    }
}

TEST(CameraProjection, RendererMatricesPutPointsWhereTheCameraSays)
{
    for (const Pose& pose : kPoses) {
        enginetest::SceneFixture f;
        ScreenSize size(pose.screen);
        GameObject& go = f.scene.CreateGameObject("Camera");
        go.transform().SetPosition(pose.position);
        go.transform().LookAt(pose.target);
        auto& camera = go.AddComponent<Camera>();
        camera.fieldOfView = pose.fov;

        ViewBuilder builder;
        RenderView view;
        RenderStats stats;
        // The viewport has the same size as Screen, as another aspect ratio would shift the
        // pixels.
        builder.Build(f.scene, camera, {0, 0, pose.screen.x, pose.screen.y}, view, stats);
        const glm::vec3 right = go.transform().right();
        for (glm::vec3 p : {pose.target, pose.target + right * 3.0f, pose.target + glm::vec3(0, 2, 5)}) {
            glm::vec4 clip = view.viewProjection * glm::vec4(p, 1.0f);
            // Fatal, because the division below needs a w that is not zero, and a negative one
            // would mirror the point.
            ASSERT_GT(clip.w, 0.0f);
            glm::vec2 ndc = glm::vec2(clip) / clip.w;
            // From -1..1 to 0..size with y upwards: an ndc x of 0 on a 540 wide screen gives 270.
            glm::vec2 pixel = (ndc * 0.5f + 0.5f) * glm::vec2(pose.screen);
            glm::vec3 expected = camera.WorldToScreenPoint(p);
            EXPECT_NEAR(pixel.x, expected.x, 0.05f) << pose.name;
            EXPECT_NEAR(pixel.y, expected.y, 0.05f) << pose.name;
        }
        // The camera's right is the screen's right: the picture is not mirrored.
        glm::vec3 centre = camera.WorldToScreenPoint(pose.target);
        // Two paths mirrored alike would still agree above, so one unit to the right must land
        // over a pixel further right.
        glm::vec3 toTheRight = camera.WorldToScreenPoint(pose.target + right);
        EXPECT_GT(toTheRight.x, centre.x + 1.0f) << pose.name;
    }
}
