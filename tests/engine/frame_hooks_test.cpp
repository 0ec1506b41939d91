// The frame's Update, LateUpdate and FixedUpdate passes visit only components whose class overrides
// that hook. Whatever a class overrides, directly, through a game base class or from a subclass the
// scene cannot see into, must still be called, in creation order, exactly as a walk over every
// component would call it.
#include "engine/core/scene.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> gCalls;

struct Quiet : ComponentOf<Quiet>
{};
struct Walker : ComponentOf<Walker>
{
    explicit Walker(std::string name = {}) : id(std::move(name)) {}
    std::string id;
    void Update() override { gCalls.push_back(id + ".Update"); }
};
struct Lagger : ComponentOf<Lagger>
{
    explicit Lagger(std::string name = {}) : id(std::move(name)) {}
    std::string id;
    void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
    void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
};
// Overrides nothing itself: Walker's Update is its own.
struct Runner : ComponentOf<Runner, Walker>
{
    using ComponentOf<Runner, Walker>::ComponentOf;
};
// Derived from a component class without a ComponentOf of its own.
struct Sneaky : Walker
{
    using Walker::Walker;
    void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
};

} // namespace

TEST(FrameHooks, EachClassReportsWhatItOverrides)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<Component> component;
        unsigned hooks;
    };
    Case cases[] = {
        {"none", std::make_unique<Quiet>(), 0u},
        {"Update", std::make_unique<Walker>(), Component::kUpdateHook},
        {"LateUpdate and FixedUpdate", std::make_unique<Lagger>(),
         Component::kLateUpdateHook | Component::kFixedUpdateHook},
        {"inherited from a component base", std::make_unique<Runner>(), Component::kUpdateHook},
        {"subclass without ComponentOf", std::make_unique<Sneaky>(), Component::kAllFrameHooks},
    };
    for (const Case& c : cases) EXPECT_EQ(c.component->FrameHooks(), c.hooks) << c.name;
}

TEST(FrameHooks, PassesCallEveryOverrideInCreationOrder)
{
    enginetest::SceneFixture f;
    GameObject& first = f.scene.CreateGameObject("first");
    first.AddComponent<Quiet>();
    first.AddComponent<Walker>("a");
    first.AddComponent<Lagger>("b");
    GameObject& second = f.scene.CreateGameObject("second");
    second.AddComponent<Runner>("c");
    second.AddComponent<Quiet>();
    second.AddComponent<Sneaky>("d");
    GameObject& off = f.scene.CreateGameObject("off");
    off.AddComponent<Walker>("off");
    off.SetActive(false);
    f.scene.Frame(1.0f / 60.0f); // Start everything; no fixed step is due yet

    // Added at run time to the first object, and a clone of the second: both come last. (Sneaky has no
    // Clone of its own, so its copy is a plain Walker.)
    first.AddComponent<Walker>("e");
    f.scene.Instantiate(second);
    Destroy(first.GetComponent<Lagger>());
    first.AddComponent<Lagger>("f");
    f.scene.Frame(1.0f / 60.0f); // Start the new ones
    gCalls.clear();
    f.scene.Frame(0.02f); // exactly one fixed step
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"f.FixedUpdate", "a.Update", "c.Update", "d.Update", "e.Update",
                                        "c.Update", "d.Update", "d.LateUpdate", "f.LateUpdate"}));

    // Deactivated, disabled and destroyed components drop out of their passes.
    second.SetActive(false);
    first.GetComponent<Walker>()->SetEnabled(false);
    Destroy(first.GetComponents<Walker>().back());
    off.SetActive(true);
    f.scene.Frame(1.0f / 60.0f); // Start "off"
    gCalls.clear();
    f.scene.Frame(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"f.FixedUpdate", "off.Update", "c.Update", "d.Update",
                                                "f.LateUpdate"}));
}
