/*
 * Maps each frame section to a fixed text label for reports; the end marker kSectionCount, like a
 * value outside the enum, falls through to "?".
 */
#include "engine/core/frame_profile.h"

namespace engine {

const char* FrameProfile::Name(Section s)
{
    switch (s) {
    case kFrameStart:
        return "frame_start";
    case kFixedUpdate:
        return "fixed_update";
    case kPhysics:
        return "physics";
    case kUpdate:
        return "logic";
    case kAnimation:
        return "animation";
    case kLateUpdate:
        return "late_update";
    case kRender:
        return "render";
    case kFrameEnd:
        return "frame_end";
    case kSectionCount:
        break;
    }
    return "?";
}

} // namespace engine
