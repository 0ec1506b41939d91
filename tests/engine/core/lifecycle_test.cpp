#include "engine/core/scene.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> gCalls;

struct Recorder : ComponentOf<Recorder>
{
    explicit Recorder(std::string name = {}) : id(std::move(name)) {}
    std::string id;
    void Awake() override { gCalls.push_back(id + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
    void Start() override { gCalls.push_back(id + ".Start"); }
    void Update() override { gCalls.push_back(id + ".Update"); }
    void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

Recorder& Add(GameObject& go, std::string id) { return go.AddComponent<Recorder>(std::move(id)); }

} // namespace

TEST(Lifecycle, SceneBuildRunsAwakeAndOnEnableOfAllBeforeAnyStart)
{
    enginetest::SceneFixture f;
    gCalls.clear();
    f.scene.SetBuilder([](Scene& s, int) {
        Add(s.CreateGameObject("a"), "a");
        auto& hidden = s.CreateGameObject("hidden");
        hidden.SetActive(false);
        Add(hidden, "h");
        Add(s.CreateGameObject("b"), "b");
    });
    f.scene.LoadSceneNow(0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    gCalls.clear();
    f.scene.Frame(0.02f); // exactly one fixed step, but nothing has started yet
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                "b.LateUpdate"}));
    gCalls.clear();
    f.scene.Frame(0.02f);
    EXPECT_EQ(gCalls.front(), "a.FixedUpdate");

    // An inactive object's component wakes when it is first activated.
    gCalls.clear();
    f.scene.Find("a"); // still found
    EXPECT_EQ(f.scene.Find("hidden"), nullptr);
    for (auto& go : f.scene.objects())
        if (go->name == "hidden") go->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
}

TEST(Lifecycle, FixedStepsFollowAccumulatedGameTime)
{
    enginetest::SceneFixture f;
    gCalls.clear();
    Add(f.scene.CreateGameObject("a"), "a");
    int fixed = 0;
    f.Frames(1);
    for (int i = 0; i < 60; ++i) {
        gCalls.clear();
        f.scene.Frame(1.0f / 60.0f);
        fixed += static_cast<int>(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"));
    }
    EXPECT_EQ(fixed, 50); // one second of 0.02 s steps

    Time::SetTimeScale(0.0f);
    gCalls.clear();
    f.Frames(10);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.Update"), 10);
}

// A slow frame runs no more fixed steps than its cap allows and advances game time by the cap only:
// the game slows down rather than spending the next frame catching up.
TEST(Lifecycle, SlowFramesAreCappedInStepsAndGameTime)
{
    struct Case
    {
        float maximum; // 0: the default
        float frame;
        int steps;
        double gameTime;
    };
    for (auto [maximum, frame, steps, gameTime] :
         {Case{0.06f, 0.5f, 3, 0.06}, Case{0.06f, 0.05f, 2, 0.05}, Case{0.0f, 0.5f, 16, 1.0 / 3.0}}) {
        enginetest::SceneFixture f;
        Add(f.scene.CreateGameObject("a"), "a");
        f.Frames(1, 0.0f);
        if (maximum > 0.0f) Time::SetMaximumDeltaTime(maximum);
        gCalls.clear();
        f.scene.Frame(frame);
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"), steps) << frame << " s frame";
        EXPECT_NEAR(Time::timeAsDouble(), gameTime, 1e-6) << frame << " s frame";
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), frame);
    }
    Time::Reset();
}

TEST(Lifecycle, DisableAndDestroyOrder)
{
    enginetest::SceneFixture f;
    gCalls.clear();
    auto& parent = f.scene.CreateGameObject("p");
    auto& child = f.scene.CreateGameObject("c", &parent.transform());
    Add(parent, "p");
    Add(child, "c");
    f.Frames(1);

    gCalls.clear();
    parent.SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    gCalls.clear();
    parent.SetActive(true);
    f.scene.Frame(0.01f);
    // Re-enabled components do not start again.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "p.Start"), 0);

    gCalls.clear();
    auto& comp = *child.GetComponent<Recorder>();
    comp.SetEnabled(false);
    EXPECT_EQ(gCalls, std::vector<std::string>{"c.OnDisable"});
    gCalls.clear();
    f.scene.Frame(0.01f);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "c.Update"), 0);

    gCalls.clear();
    f.scene.Destroy(&parent);
    // The child's component is disabled already; children go before their parent.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_TRUE(f.scene.objects().empty());
}

TEST(Lifecycle, ComponentAddedDuringPlayWakesAtOnceAndStartsNextFrame)
{
    enginetest::SceneFixture f;
    auto& go = f.scene.CreateGameObject("a");
    f.Frames(1);
    gCalls.clear();
    Add(go, "late");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    gCalls.clear();
    f.scene.Frame(0.01f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, FindSeesActiveObjectsAndPaths)
{
    enginetest::SceneFixture f;
    auto& root = f.scene.CreateGameObject("Level");
    auto& crowd = f.scene.CreateGameObject("Soldiers Parent", &root.transform());
    auto& off = f.scene.CreateGameObject("Off", &root.transform());
    off.SetActive(false);
    EXPECT_EQ(f.scene.Find("Soldiers Parent"), &crowd);
    EXPECT_EQ(f.scene.Find("Level/Soldiers Parent"), &crowd);
    EXPECT_EQ(f.scene.Find("Off"), nullptr);
    EXPECT_EQ(f.scene.Find("Level/Off"), nullptr);
    EXPECT_EQ(f.scene.Find("Nope"), nullptr);
}

TEST(Lifecycle, DestroyFromAwakeDuringTheSceneBuildWaitsForThePassToEnd)
{
    // A second manager of a kind removes itself while the scene is being built.
    struct SelfRemover : ComponentOf<SelfRemover>
    {
        void Awake() override { Scene::Current()->Destroy(&gameObject()); }
    };
    enginetest::SceneFixture f;
    gCalls.clear();
    f.scene.SetBuilder([](Scene& s, int) {
        Add(s.CreateGameObject("a"), "a");
        s.CreateGameObject("duplicate").AddComponent<SelfRemover>();
        Add(s.CreateGameObject("b"), "b");
    });
    f.scene.LoadSceneNow(0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    EXPECT_EQ(f.scene.Find("duplicate"), nullptr);
    EXPECT_EQ(f.scene.objects().size(), 2u);
}
