/*
 * Builds the state graph of an animator controller and turns its names into indices. Transitions
 * are put together by chained calls and handed to AddTransition, which repairs bad timings and
 * appends them to their source state. Adding a state, transition or parameter ends in Relink, so
 * names may be given in almost any order; only a transition's source and the default state must
 * exist beforehand. States, parameters and bones are appended and not removed, so an index keeps
 * its meaning once returned. Duplicate names and unknown source or default states are logged and
 * change nothing.
 */
#include "engine/anim/animator_controller.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Works byte by byte in wrapping 32-bit arithmetic; an empty name returns the starting value
// 2166136261. The XOR comes before the multiply, and swapping them would change the hashes.
uint32_t AnimatorStringToHash(std::string_view name)
{
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Plain char may be signed; without the cast a byte above 127 would be sign-extended and
        // flip the upper 24 bits too.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// --- transitions

AnimatorTransition AnimatorTransition::AtEnd(std::string destination, float exitTime)
{
    AnimatorTransition t;
    t.destination = std::move(destination);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

AnimatorTransition AnimatorTransition::To(std::string destination)
{
    AnimatorTransition t;
    t.destination = std::move(destination);
    t.hasExitTime = false;
    return t;
}

// Returns a reference so that conditions can be chained. After To(...) or AtEnd(...) it refers to
// a temporary that dies at the end of the full expression, so pass the chain on or copy it, but
// don't keep the reference.
AnimatorTransition& AnimatorTransition::If(std::string parameter)
{
    conditions.push_back({AnimatorConditionMode::If, std::move(parameter), 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::IfNot(std::string parameter)
{
    conditions.push_back({AnimatorConditionMode::IfNot, std::move(parameter), 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::Greater(std::string parameter, float threshold)
{
    conditions.push_back({AnimatorConditionMode::Greater, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::Less(std::string parameter, float threshold)
{
    conditions.push_back({AnimatorConditionMode::Less, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::Equals(std::string parameter, int value)
{
    // A condition has one float threshold whatever the parameter's type, so the integer is
    // converted.
    conditions.push_back({AnimatorConditionMode::Equals, std::move(parameter), static_cast<float>(value)});
    return *this;
}

AnimatorTransition& AnimatorTransition::NotEqual(std::string parameter, int value)
{
    conditions.push_back({AnimatorConditionMode::NotEqual, std::move(parameter), static_cast<float>(value)});
    return *this;
}

AnimatorTransition& AnimatorTransition::FadeSeconds(float seconds)
{
    // Negative, NaN and infinite durations become 0, an immediate switch.
    duration = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

// --- controller

int AnimatorController::AddState(std::string name, AnimationClipPtr clip, float speed)
{
    if (int existing = FindState(name); existing >= 0) {
        Log::Error(LogChannel::Anim,
                   "controller '" + name_ + "': state '" + name + "' added twice; the first one is kept");
        return existing;
    }
    AnimatorState s;
    // Hashed before the name is moved from on the next line.
    s.nameHash = AnimatorStringToHash(name);
    s.name = std::move(name);
    s.speed = std::isfinite(speed) ? speed : 1.0f;
    if (clip) {
        if (!std::isfinite(clip->length) || clip->length < 0.0f)
            Log::Error(LogChannel::Anim, "controller '" + name_ + "': clip '" + clip->name + "' of state '" +
                                             s.name + "' has an invalid length; it ends at once");
        // Merges the clip's bones into the shared list. If the controller knows {A, B} and the
        // clip has {B, C}, boneSlots becomes {1, 2} and the list {A, B, C}.
        for (const std::string& bone : clip->bones) {
            auto it = std::find(bones_.begin(), bones_.end(), bone);
            if (it == bones_.end()) {
                s.boneSlots.push_back(static_cast<int>(bones_.size()));
                bones_.push_back(bone);
            } else {
                s.boneSlots.push_back(static_cast<int>(it - bones_.begin()));
            }
        }
    }
    // Moved last, because the loop above still reads the clip.
    s.clip = std::move(clip);
    states_.push_back(std::move(s));
    Relink();
    return static_cast<int>(states_.size()) - 1;
}

bool AnimatorController::SetDefaultState(std::string_view name)
{
    int index = FindState(name);
    if (index < 0) {
        Log::Error(LogChannel::Anim,
                   "controller '" + name_ + "': default state '" + std::string(name) + "' does not exist");
        return false;
    }
    defaultState_ = index;
    // No names changed, so a new revision is enough and Relink isn't needed.
    ++revision_;
    return true;
}

bool AnimatorController::AddTransition(std::string_view fromState, AnimatorTransition transition)
{
    int from = FindState(fromState);
    if (from < 0) {
        Log::Error(LogChannel::Anim, "controller '" + name_ + "': transition from unknown state '" +
                                         std::string(fromState) + "' to '" + transition.destination +
                                         "' ignored");
        return false;
    }
    // The fields are public and may have been set by hand, so both timings are checked here; an
    // invalid exit time falls back to 1, the end of the clip.
    if (!std::isfinite(transition.exitTime) || transition.exitTime < 0.0f) transition.exitTime = 1.0f;
    transition.FadeSeconds(transition.duration);
    states_[static_cast<size_t>(from)].transitions.push_back(std::move(transition));
    Relink();
    return true;
}

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue)
{
    if (int existing = FindParameter(name); existing >= 0) {
        Log::Error(LogChannel::Anim,
                   "controller '" + name_ + "': parameter '" + name + "' added twice; the first one is kept");
        return existing;
    }
    parameters_.push_back({std::move(name), type, defaultValue});
    Relink();
    return static_cast<int>(parameters_.size()) - 1;
}

void AnimatorController::AddFloat(std::string name, float defaultValue)
{
    AddParameter(std::move(name), AnimatorParameterType::Float, defaultValue);
}

void AnimatorController::AddInteger(std::string name, int defaultValue)
{
    AddParameter(std::move(name), AnimatorParameterType::Int, static_cast<float>(defaultValue));
}

void AnimatorController::AddBool(std::string name, bool defaultValue)
{
    AddParameter(std::move(name), AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}

void AnimatorController::AddTrigger(std::string name)
{
    AddParameter(std::move(name), AnimatorParameterType::Trigger, 0.0f);
}

int AnimatorController::FindState(std::string_view name) const
{
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Compares hashes only; if two names shared a hash, the state added first would be returned.
int AnimatorController::FindStateByHash(uint32_t hash) const
{
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const
{
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Records the key in a mutable set, so it works on a const controller. The transparent comparator
// looks up a string_view directly, and a string is built only for a new key. Editing the
// controller doesn't clear the set.
bool AnimatorController::FirstWarning(std::string_view key) const
{
    if (warned_.find(key) != warned_.end()) return false;
    warned_.emplace(key);
    return true;
}

// Names are resolved to indices here, while the controller is built, so that animators never compare
// strings frame by frame.
void AnimatorController::Relink()
{
    for (AnimatorState& s : states_) {
        for (AnimatorTransition& t : s.transitions) {
            // An unknown destination gives -1 without an error, since the state may be added
            // later; the Relink of that AddState then fills it in.
            t.destinationIndex = FindState(t.destination);
            for (AnimatorCondition& c : t.conditions) c.parameterIndex = FindParameter(c.parameter);
        }
    }
    ++revision_;
}

} // namespace engine
