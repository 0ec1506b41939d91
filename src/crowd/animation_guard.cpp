/*
 * Decides from the first clip on layer 0 alone; any further clips playing there are not looked at.
 */
#include "crowd/animation_guard.h"

#include "engine/anim/animator.h"

bool AnimationGuard::MayPlay(const engine::Animator* animator, std::string_view protectedPrefix)
{
    if (!animator) return false;
    engine::AnimatorClipInfoList clips = animator->GetCurrentAnimatorClipInfo(0);
    if (clips.empty() || !clips[0].clip) return false;
    return !std::string_view(clips[0].clip->name).starts_with(protectedPrefix);
}
