#include "engine/core/scene.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Transform, EulerAnglesRoundTripInZxyOrder)
{
    struct Case
    {
        glm::vec3 euler;
    };
    for (auto c : {Case{{0, 90, 0}}, Case{{30, 45, 60}}, Case{{350, 10, 200}}, Case{{0, 0, 0}}}) {
        glm::quat q = EulerToQuat(c.euler);
        ExpectNear(QuatToEuler(q), c.euler, 1e-2f);
    }
    // Yaw 90 turns forward (+Z) to +X.
    ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Pitch 90 turns forward down.
    ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST(Transform, WorldPoseThroughParentsAndReparenting)
{
    enginetest::SceneFixture f;
    auto& parent = f.scene.CreateGameObject("parent");
    auto& child = f.scene.CreateGameObject("child", &parent.transform());
    parent.transform().SetPosition({5, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {7, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});

    child.transform().SetPosition({0, 1, 0});
    ExpectNear(child.transform().position(), {0, 1, 0});

    // Keeping the world pose when leaving the parent.
    child.transform().SetParent(nullptr, true);
    ExpectNear(child.transform().position(), {0, 1, 0});
    ExpectNear(child.transform().localScale(), {2, 2, 2});
    // Keeping the local pose when joining it.
    child.transform().SetParent(&parent.transform(), false);
    ExpectNear(child.transform().localPosition(), {0, 1, 0});
    EXPECT_EQ(parent.transform().childCount(), 1);
    // A transform cannot become its own ancestor.
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST(Transform, LookAtFacesTheTarget)
{
    enginetest::SceneFixture f;
    auto& go = f.scene.CreateGameObject("eye");
    go.transform().SetPosition({0, 0, 0});
    go.transform().LookAt({10, 0, 0});
    ExpectNear(go.transform().forward(), {1, 0, 0});
    ExpectNear(go.transform().right(), {0, 0, -1});
    ExpectNear(go.transform().up(), {0, 1, 0});
}

TEST(Transform, SiblingOrder)
{
    enginetest::SceneFixture f;
    auto& p = f.scene.CreateGameObject("p");
    auto& a = f.scene.CreateGameObject("a", &p.transform());
    auto& b = f.scene.CreateGameObject("b", &p.transform());
    auto& c = f.scene.CreateGameObject("c", &p.transform());
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(p.transform().GetChild(0), &c.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    a.transform().SetAsLastSibling();
    EXPECT_EQ(p.transform().GetChild(2), &a.transform());
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
}

// World matrices are kept between reads; every kind of change above a transform must still reach
// it. After each step of a scripted sequence, every transform's kept matrix is compared with one
// composed afresh from the local poses up the chain.
TEST(Transform, KeptWorldMatricesFollowEveryChangeAbove)
{
    enginetest::SceneFixture f;
    Transform* t[5];
    t[0] = &f.scene.CreateGameObject("root").transform();
    t[1] = &f.scene.CreateGameObject("a", t[0]).transform();
    t[2] = &f.scene.CreateGameObject("b", t[1]).transform();
    t[3] = &f.scene.CreateGameObject("c", t[2]).transform();
    t[4] = &f.scene.CreateGameObject("other").transform();
    auto composed = [](const Transform& x) {
        glm::mat4 m = x.localMatrix();
        for (const Transform* p = x.parent(); p; p = p->parent()) m = p->localMatrix() * m;
        return m;
    };
    struct Step
    {
        const char* what;
        void (*apply)(Transform* const* t);
    };
    const Step steps[] = {
        {"root moved",
         [](Transform* const* n) {
             n[0]->SetLocalPosition({1, 2, 3});
         }},
        {"middle turned",
         [](Transform* const* n) {
             n[1]->SetLocalEulerAngles({0, 90, 0});
         }},
        {"middle scaled",
         [](Transform* const* n) {
             n[1]->SetLocalScale({2, 1, 0.5f});
         }},
        {"leaf placed in the world",
         [](Transform* const* n) {
             n[3]->SetPosition({5, 0, 5});
         }},
        {"root turned in the world",
         [](Transform* const* n) {
             n[0]->SetRotation(EulerToQuat({10, 20, 30}));
         }},
        {"branch moved under another parent", [](Transform* const* n) { n[2]->SetParent(n[4]); }},
        {"old parent moved after the move",
         [](Transform* const* n) {
             n[1]->Translate({0, 1, 0});
         }},
        {"new parent moved",
         [](Transform* const* n) {
             n[4]->Rotate({0, 45, 0}, Space::World);
         }},
        {"branch back, local pose kept", [](Transform* const* n) { n[2]->SetParent(n[1], false); }},
        {"leaf looks somewhere",
         [](Transform* const* n) {
             n[3]->LookAt({0, 10, 0});
         }},
    };
    for (const Step& step : steps) {
        // Read every matrix first, so each is kept when the change comes.
        for (Transform* x : t) (void)x->worldMatrix();
        step.apply(t);
        for (int i = 0; i < 5; ++i) {
            glm::mat4 want = composed(*t[i]), got = t[i]->worldMatrix();
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    ASSERT_NEAR(got[c][r], want[c][r], 1e-4f) << step.what << ", transform " << i;
        }
    }
}

// Moves that find some matrices kept and others stale since the last move: a subtree left stale is
// not walked again, so whatever is brought up to date in between must be marked again next time.
TEST(Transform, KeptWorldMatricesFollowMovesWithPartReadsBetween)
{
    // Each script: a letter names a transform (r = root, a, b, c down one chain, o = other), '+' moves
    // it, '?' reads its world matrix, '^' puts it under `other`.
    const char* scripts[] = {
        "r+ c? r+",          // the whole chain read between two moves of the root
        "r+ a? r+",          // only the first child read
        "r+ b? a+ r+",       // a middle read, then the one above it moved
        "r+ c? c+ r+ b? r+", // the leaf moved on its own between
        "r+ b^ o? b? r+ o+", // a read branch moved under another parent
    };
    for (const char* script : scripts) {
        enginetest::SceneFixture f;
        Transform& r = f.scene.CreateGameObject("root").transform();
        Transform& a = f.scene.CreateGameObject("a", &r).transform();
        Transform& b = f.scene.CreateGameObject("b", &a).transform();
        Transform& c = f.scene.CreateGameObject("c", &b).transform();
        Transform& o = f.scene.CreateGameObject("other").transform();
        Transform* all[] = {&r, &a, &b, &c, &o};
        auto named = [&](char n) -> Transform& {
            return n == 'r' ? r : n == 'a' ? a : n == 'b' ? b : n == 'c' ? c : o;
        };
        for (Transform* x : all) (void)x->worldMatrix();
        float step = 1.0f;
        for (const char* p = script; p[0] && p[1]; p += (p[2] == ' ' ? 3 : 2)) {
            Transform& x = named(p[0]);
            if (p[1] == '+') {
                x.Translate({step, 0, 0});
                x.Rotate({0, 10 * step, 0});
                step += 1.0f;
            } else if (p[1] == '?') {
                (void)x.worldMatrix();
            } else {
                x.SetParent(&o);
            }
        }
        for (Transform* x : all) {
            glm::mat4 want = x->localMatrix();
            for (const Transform* q = x->parent(); q; q = q->parent()) want = q->localMatrix() * want;
            glm::mat4 got = x->worldMatrix();
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    ASSERT_NEAR(got[col][row], want[col][row], 1e-4f)
                        << script << ", " << x->gameObject().name;
        }
    }
}
