// A struck enemy flashes: its meshes draw with a bright copy of their material for a moment, shared
// among all flashing enemies, then get their own material back.
#include "../engine/test_support.h"

#include "enemies/hit_flash.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

TEST(HitFlash, BrightensEveryMeshForAMomentAndRestoresIt)
{
    enginetest::SceneFixture f;
    auto skin = std::make_shared<engine::Material>();
    skin->color = {0.3f, 0.5f, 0.2f, 1.0f};
    engine::GameObject& enemy = f.scene.CreateGameObject("Enemy");
    engine::MeshRenderer* parts[2];
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& part = f.scene.CreateGameObject("Part", &enemy.transform());
        parts[i] = &part.AddComponent<engine::MeshRenderer>();
        parts[i]->material = skin;
    }
    f.Frames(1);
    HitFlash::On(enemy);
    for (engine::MeshRenderer* r : parts) {
        ASSERT_NE(r->material, skin);
        EXPECT_EQ(r->material, HitFlash::Flashed(skin)) << "one bright copy per material";
        EXPECT_GT(r->material->color.r, skin->color.r);
        EXPECT_GT(r->material->emission.r, 0.0f);
    }
    HitFlash::On(enemy); // a second blow while still lit
    f.Frames(static_cast<int>(HitFlash::kSeconds * 60.0f) + 2);
    for (engine::MeshRenderer* r : parts) EXPECT_EQ(r->material, skin);
}
