#pragma once
// A live scene with a small model ("Model" > "Bip001" > "Arm") and clips whose pose is easy to read
// back: a "slide" clip puts the arm's local x at the clip's phase.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/test_support.h"

#include <memory>
#include <string>

namespace engineanimtest {

using namespace engine;

inline AnimationClipPtr Clip(std::string name, float length, bool loop = false)
{
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    return c;
}

// Arm x = phase of the clip; y = `tag` so tests can tell which clip posed it.
inline AnimationClipPtr SlideClip(std::string name, float length, bool loop = false, float tag = 0.0f,
                                  std::string bone = "Arm")
{
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    c->bones = {std::move(bone)};
    c->pose = [tag](float t, Pose& p) { p.SetLocalPosition(0, {t, tag, 0.0f}); };
    return c;
}

inline const glm::vec3 kArmRest{0.0f, -5.0f, 0.0f};

struct AnimFixture : enginetest::SceneFixture
{
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Test");

    // Builds the model under `scene` (a template scene too) with an animator on its root.
    static Animator& BuildModel(Scene& s, const std::shared_ptr<AnimatorController>& c,
                                const char* name = "Model")
    {
        GameObject& model = s.CreateGameObject(name);
        GameObject& hips = s.CreateGameObject("Bip001", &model.transform());
        GameObject& arm = s.CreateGameObject("Arm", &hips.transform());
        arm.transform().SetLocalPosition(kArmRest);
        Animator& a = model.AddComponent<Animator>();
        a.controller = c;
        return a;
    }
    Animator& Spawn(const char* name = "Model") { return BuildModel(scene, controller, name); }
    static Transform& ArmOf(Animator& a) { return *a.transform().Find("Bip001/Arm"); }
    static bool Is(const Animator& a, const char* state)
    {
        return a.GetCurrentAnimatorStateInfo(0).IsName(state);
    }
};

} // namespace engineanimtest
