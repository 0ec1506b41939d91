#pragma once
// Interface props of the key room and the boss fight, built under a given parent (a live canvas, or a
// Templates scene for prefabs): the chest that opens, the key icon that is used up, and the boss's
// health bar.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

class RewardProps
{
public:
    // A chest widget, `size` reference pixels square: the base image on the root, the lid as the
    // child "Lid" (PropAnimations::kChestLid), and an Animator playing PropAnimations' chest states
    // ("Loot Box Open" on the root). Reward pictures go on top as further children.
    static engine::GameObject& Chest(engine::Scene& scene, engine::Transform* parent, float size = 260.0f);
    // A key icon with an Animator whose bool "KeyUsed" turns it in the lock and shrinks it away.
    static engine::GameObject& Key(engine::Scene& scene, engine::Transform* parent, float size = 120.0f);
    // The boss's health bar: a Slider (0..1 until the boss sets its range) with a frame, a red fill
    // and the crown of the boss at its left end. The slider is on the returned object.
    static engine::GameObject& BossHealthBar(engine::Scene& scene, engine::Transform* parent,
                                             glm::vec2 size = {640.0f, 84.0f});
};
