#pragma once
// A clip: a named, timed, procedural pose of named bones. Models built by code have no keyframe data,
// so a clip is a function of its normalized time that writes the bones it lists.
#include "engine/anim/pose.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Writes the pose at `t` into `pose`: 0 at the start of the clip, 1 at its end (a looping clip wraps
// back to 0; a finished one holds 1). Slots are indices into AnimationClip::bones.
using PoseFunction = std::function<void(float t, Pose& pose)>;

struct AnimationClip
{
    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;
    // Bones the pose writes, found by name among the animator's object and its descendants (depth
    // first); a name with '/' is a path from the animator's object, "" is that object itself.
    std::vector<std::string> bones;
    PoseFunction pose; // may be empty: a clip that only takes time
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace engine
