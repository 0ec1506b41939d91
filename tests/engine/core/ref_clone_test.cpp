/*
 * Exercises object references through destruction and cloning, using small components that hold
 * references. Destroying an object marks it first and removes it by the end of the frame, so
 * references to it still answer in between and are empty afterwards. Cloning copies a template
 * tree from its own scene into the running one, and VisitRefs is how a component exposes its
 * references so that they can be pointed into the copy. References to objects outside the copied
 * tree keep their target.
 */
#include "engine/core/scene.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Holds references to an object, a transform and a list of components, so one clone covers each
// form. The plain value is not visited and has to arrive through the ordinary copy.
struct Holder : ComponentOf<Holder>
{
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Transform> bone;
    std::vector<Ref<Holder>> peers;
    int value = 0;
    // A reference left out here would not be offered to the visitor, so a new Ref member needs its
    // own line.
    void VisitRefs(RefVisitor& v) override
    {
        v(inside);
        v(outside);
        v(bone);
        v(peers);
    }
};

struct Reader : ComponentOf<Reader>
{
    Ref<GameObject> target;
    bool sawTargetAfterDestroy = false;
    void VisitRefs(RefVisitor& v) override { v(target); }
};

} // namespace

TEST(Ref, AnswersDuringTheFrameOfDestroyAndIsEmptyAfter)
{
    enginetest::SceneFixture f;
    auto& victim = f.scene.CreateGameObject("victim");
    Ref<GameObject> ref(victim);
    Ref<Transform> tref(victim.transform());

    // Destroys its target inside Update and looks at the reference in the same call, the one
    // moment when the object is both pending and reachable.
    struct Killer : ComponentOf<Killer>
    {
        Ref<GameObject> target;
        bool stillThere = false;
        void Update() override
        {
            // The target is empty until the test assigns it, and empty again once the victim is
            // gone.
            if (!target) return;
            Scene::Current()->Destroy(target.get());
            stillThere = static_cast<bool>(target) && target->destroyPending();
        }
    };
    auto& killer = f.scene.CreateGameObject("killer").AddComponent<Killer>();
    killer.target = ref;
    // This single frame runs the Update that calls Destroy and also the removal, so the references
    // are already empty on return.
    f.Frames(1);
    EXPECT_TRUE(killer.stillThere);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);
    EXPECT_EQ(f.scene.Find("victim"), nullptr);

    // A new object in the freed slot is not reachable through the old reference.
    auto& reborn = f.scene.CreateGameObject("reborn");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(reborn));
}

TEST(Ref, DelayedDestroyWaitsGameTime)
{
    enginetest::SceneFixture f;
    auto& go = f.scene.CreateGameObject("go");
    Ref<GameObject> ref(go);
    f.Frames(1);
    f.scene.Destroy(&go, 0.5f);
    f.Frames(29); // 0.483 s
    EXPECT_TRUE(ref);
    // 31 frames make 0.517 s, clearly past the 0.5 s delay, so the result does not hang on
    // rounding at frame 30.
    f.Frames(2);
    EXPECT_FALSE(ref);
}

TEST(Clone, RemapsReferencesIntoTheCopyAndKeepsOutsideOnes)
{
    enginetest::SceneFixture f;
    Scene templates(Scene::Kind::Templates);
    auto& world = f.scene.CreateGameObject("world");

    // The tree is Soldier/Model/Hand, with a Holder on both Soldier and Model, so references can
    // point down the tree, across components and back to their own holder.
    auto& root = templates.CreateGameObject("Soldier");
    auto& model = templates.CreateGameObject("Model", &root.transform());
    auto& hand = templates.CreateGameObject("Hand", &model.transform());
    auto& h = root.AddComponent<Holder>();
    auto& other = model.AddComponent<Holder>();
    h.inside = Ref<GameObject>(model);
    h.outside = Ref<GameObject>(world);
    h.bone = Ref<Transform>(hand.transform());
    h.peers = {Ref<Holder>(other), Ref<Holder>(h)};
    h.value = 7;
    model.transform().SetLocalPosition({1, 2, 3});

    GameObject& copy = f.scene.Instantiate(root);
    auto* ch = copy.GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(copy.name, "Soldier(Clone)");
    EXPECT_EQ(ch->value, 7);
    GameObject* copyModel = &copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(ch->inside.get(), copyModel);
    // The world object is not under the template root, so it has no counterpart in the copy and
    // the reference must stay as it was.
    EXPECT_EQ(ch->outside.get(), &world);
    EXPECT_EQ(ch->bone.get(), copy.transform().Find("Model/Hand"));
    EXPECT_EQ(ch->peers[0].get(), copyModel->GetComponent<Holder>());
    EXPECT_EQ(ch->peers[1].get(), ch);
    EXPECT_EQ(copyModel->transform().localPosition(), glm::vec3(1, 2, 3));
    // The template is untouched and does not run.
    EXPECT_EQ(h.inside.get(), &model);
    EXPECT_FALSE(root.activeInHierarchy());
    EXPECT_TRUE(copy.activeInHierarchy());
}

TEST(Clone, InstantiateUnderParentKeepsLocalPoseAndWorldOverloadSetsWorldPose)
{
    enginetest::SceneFixture f;
    Scene templates(Scene::Kind::Templates);
    auto& prefab = templates.CreateGameObject("p");
    prefab.transform().SetLocalPosition({0, 0, 1});
    auto& parent = f.scene.CreateGameObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    auto& a = f.scene.Instantiate(prefab, &parent.transform());
    // The prefab's local (0, 0, 1) is kept under a parent at (10, 0, 0), which gives (10, 0, 1) in
    // the world.
    EXPECT_EQ(a.transform().position(), glm::vec3(10, 0, 1));
    auto& b = f.scene.Instantiate(prefab, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), &parent.transform());
    EXPECT_EQ(b.transform().position(), glm::vec3(1, 2, 3));
    // The requested world position wins over the prefab's own, so the local x becomes 1 - 10 = -9.
    EXPECT_EQ(b.transform().localPosition(), glm::vec3(-9, 2, 3));
    EXPECT_EQ(parent.transform().childCount(), 2);
}

TEST(Clone, InactiveTemplateChildStaysInactiveInTheCopy)
{
    enginetest::SceneFixture f;
    Scene templates(Scene::Kind::Templates);
    auto& root = templates.CreateGameObject("root");
    auto& hidden = templates.CreateGameObject("weapon", &root.transform());
    // Objects in a template scene are inactive in the hierarchy anyway, so the copy has to take
    // over the child's own flag, not its effective state.
    hidden.SetActive(false);
    auto& copy = f.scene.Instantiate(root);
    auto& copyHidden = copy.transform().GetChild(0)->gameObject();
    EXPECT_FALSE(copyHidden.activeSelf());
    EXPECT_FALSE(copyHidden.activeInHierarchy());
    copyHidden.SetActive(true);
    EXPECT_TRUE(copyHidden.activeInHierarchy());
}
