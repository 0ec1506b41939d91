/*
 * Clears a parent's children from inside a component's Update and checks the two stages of
 * removal: the child count is zero as soon as Clear returns, and the references to the children
 * read empty once the frame has run.
 */
#include "flow/transform_extension.h"

#include "engine/core/scene.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

TEST(TransformExtension, ClearDetachesAtOnceAndDestroysAtTheEndOfTheFrame)
{
    enginetest::SceneFixture f;
    auto& parent = f.scene.CreateGameObject("Level Parent");
    engine::Ref<engine::GameObject> a(f.scene.CreateGameObject("a", &parent.transform()));
    engine::Ref<engine::GameObject> b(f.scene.CreateGameObject("b", &parent.transform()));
    f.scene.CreateGameObject("grandchild", &b->transform());

    struct Clearer : engine::ComponentOf<Clearer>
    {
        bool cleared = false;
        bool childrenGoneAtOnce = false;
        void Update() override
        {
            if (cleared) return;
            cleared = true;
            Brackwater::TransformExtension::Clear(transform());
            childrenGoneAtOnce = transform().childCount() == 0;
        }
    };
    auto& clearer = parent.AddComponent<Clearer>();
    f.Frames(1);
    EXPECT_TRUE(clearer.childrenGoneAtOnce);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // Four objects were created, so one left means the grandchild went with b and the parent
    // survived.
    EXPECT_EQ(f.scene.objects().size(), 1u);
}
