#pragma once
// Animator controllers of interface props, moving the prop's own rectangle ("" in a clip's bone list)
// and its named children. Offsets are in the prop's local units (reference pixels under a canvas).
//
//   Chest  (a chest widget with a child "Lid"): "Idle" (default, a slow breathing bob), then
//          "Loot Box Open" (once): a shake, the lid flies up and tips back, the box squashes and
//          settles; it holds open.
//   Key    (a key icon): bool "KeyUsed"; "Idle" (default, a gentle sway) and, while KeyUsed is set,
//          "Used": the key turns as in a lock and shrinks away.
//   Spin   (light rays): "Spin", a full turn every 12 s.
//   DragHint (the hand of the first-play hint): "Drag", a press and a sweep to the side and back.
#include "engine/anim/animator_controller.h"

#include <memory>

class PropAnimations
{
public:
    static constexpr const char* kChestOpenState = "Loot Box Open";
    static constexpr const char* kChestLid = "Lid"; // the child of the chest that the opening lifts
    static constexpr const char* kKeyUsedParameter = "KeyUsed";

    static std::shared_ptr<engine::AnimatorController> ChestController();
    static std::shared_ptr<engine::AnimatorController> KeyController();
    static std::shared_ptr<engine::AnimatorController> SpinController();
    static std::shared_ptr<engine::AnimatorController> DragHintController();
};
