#pragma once
// The rule behind the units' guarded animation calls: a state is asked for only while layer 0
// plays some clip, and not while that clip is one that must run to its end (an attack or a death,
// recognised by its name's prefix).
#include <string_view>

namespace engine {
class Animator;
}

class AnimationGuard
{
public:
    static constexpr std::string_view kAttackClipPrefix = "2H@Attack";
    static constexpr std::string_view kDeathClipPrefix = "MW@Death";

    // False when there is no animator, layer 0 plays no clip, or its first clip's name begins with
    // `protectedPrefix`.
    static bool MayPlay(const engine::Animator* animator, std::string_view protectedPrefix);
};
