/*
 * Checks what a castle does when the level is completed: it raises its tower event, puffs a dust
 * cloud from the door and lowers the door to its open height. The fixture builds a castle with a
 * door, a listener that counts tower events, and a level manager that supplies the cloud template.
 * The castle is reached either through Level::onLevelComplete or by calling Open directly. Timed
 * checks rely on 60 frames per second.
 */
#include "enemies/castle.h"
#include "enemies/game_event_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/test_support.h"
#include "flow/level.h"
#include "flow/level_manager.h"

#include <gtest/gtest.h>

namespace {

struct CastleFixture : enginetest::SceneFixture
{
    engine::Scene templates{engine::Scene::Kind::Templates};
    LevelManager* manager = nullptr;
    Castle* castle = nullptr;
    engine::Transform* door = nullptr;
    int towerEvents = 0;

    explicit CastleFixture(float doorY = 0.0f)
    {
        // The level manager only lends its cloud template here, so it stays asleep.
        engine::GameObject& lm = scene.CreateGameObject("LevelManager");
        lm.SetActive(false);
        manager = &lm.AddComponent<LevelManager>();
        manager->_cloudEff = &templates.CreateGameObject("Cloud");
        // Set by hand, as the manager object is never activated in these tests.
        LevelManager::Instance = manager;

        engine::GameObject& go = scene.CreateGameObject("Castle");
        door = &scene.CreateGameObject("Door", &go.transform()).transform();
        door->SetLocalPosition({0.0f, doorY, 2.0f});
        auto towerEvent = std::make_shared<GameEvent>("TowerEvent");
        engine::GameObject& listenerObject = scene.CreateGameObject("TowerListener");
        // Kept inactive until the event and the response are assigned, so that activation finds
        // both in place.
        listenerObject.SetActive(false);
        auto& listener = listenerObject.AddComponent<GameEventListener>();
        listener.gameEvent = towerEvent;
        listener.response.AddListener([this](const GameEventArgs*) { ++towerEvents; });
        listenerObject.SetActive(true);

        // Switched off while the component gets its door and event; adding it to an active object
        // could start the castle before they are set.
        go.SetActive(false);
        castle = &go.AddComponent<Castle>();
        castle->door = door;
        castle->TowerEvent = towerEvent;
        go.SetActive(true);
    }
    // The instance is static and would otherwise point to a manager whose scene is gone when the
    // next test starts.
    ~CastleFixture() { LevelManager::Instance.Reset(); }

    // Finds the live cloud under the door, or null. Only the start of the name is compared, so a
    // copy with a suffix also matches, and a cloud already marked for destruction is skipped
    // although it may still be attached.
    engine::GameObject* Cloud() const
    {
        for (engine::Transform* child : door->children())
            if (child->gameObject().name.rfind("Cloud", 0) == 0 && !child->gameObject().destroyPending())
                return &child->gameObject();
        return nullptr;
    }
};

} // namespace

TEST(Castle, OpensWhenTheLevelIsComplete)
{
    CastleFixture f;
    f.Frames(1);
    Level::onLevelComplete.Invoke();
    EXPECT_EQ(f.towerEvents, 1);
    engine::GameObject* cloud = f.Cloud();
    ASSERT_NE(cloud, nullptr) << "a dust cloud puffs from the door";
    EXPECT_EQ(cloud->transform().localPosition(), Castle::kCloudLocalPosition);
    EXPECT_EQ(cloud->transform().localScale(), glm::vec3(1.0f));
    f.Frames(60); // 1 s
    EXPECT_NE(f.Cloud(), nullptr);
    f.Frames(15); // past 1.2 s
    EXPECT_EQ(f.Cloud(), nullptr);
}

TEST(Castle, TheDoorSinksToItsOpenHeightFromWhereverItStands)
{
    for (float start : {0.0f, 2.5f, -3.0f}) {
        SCOPED_TRACE(start);
        CastleFixture f(start);
        f.castle->Open();
        f.Frames(30);
        // Halfway through, the height must equal neither end, which rules out a door that jumps.
        // After 65 frames, about 1.08 s, it has arrived.
        float half = f.door->localPosition().y;
        EXPECT_NE(half, start);
        EXPECT_NE(half, Castle::kDoorOpenLocalY);
        f.Frames(35);
        EXPECT_NEAR(f.door->localPosition().y, Castle::kDoorOpenLocalY, 1e-5f);
        EXPECT_EQ(f.door->localPosition().z, 2.0f) << "only the height changes";
    }
}

TEST(Castle, ADestroyedCastleNoLongerListens)
{
    CastleFixture f;
    f.scene.Destroy(&f.castle->gameObject());
    // No frame runs between Destroy and this call, so the castle has to stop reacting at once and
    // not at the end of the frame.
    Level::onLevelComplete.Invoke();
    EXPECT_EQ(f.towerEvents, 0);
}
