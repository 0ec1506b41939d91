/*
 * Runs a controller's state machine and writes the resulting poses into bones. Advance, CrossFade
 * and the parameter setters first call Prepare, which binds bones and parameters to the controller
 * and enters the default state if none is running. Advance then moves the clip times, tries the
 * transitions and, on this animator's turn, evaluates the pose, blended with the previous state's
 * during a fade. The const queries do not prepare: until the controller is bound they answer from
 * its defaults. bones_, rest_ and touched_ run in parallel, one entry per bound controller bone.
 */
#include "engine/anim/animator.h"

#include "engine/core/frame_profile.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/lod_group.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The buffers of one pose evaluation, shared by every animator: a crowd is posed one animator after
// the other, and one set stays in the nearest cache where a set per animator would be fetched anew
// for each of them.
struct PoseScratch
{
    std::vector<BonePose> pose, fadePose;
    std::vector<uint8_t> written, fadeWritten;
};

PoseScratch& Scratch()
{
    // One set per thread. It still holds the last animator's values, so EvaluatePose resizes the
    // buffers and Sample refills them before anything is read.
    static thread_local PoseScratch scratch;
    return scratch;
}

void CollectDepthFirst(Transform& t, std::vector<Transform*>& out)
{
    // The parent goes in before its children, so when several objects share a name BindBones takes
    // the first on this walk.
    out.push_back(&t);
    for (Transform* child : t.children()) CollectDepthFirst(*child, out);
}

const char* TypeName(AnimatorParameterType type)
{
    switch (type) {
    case AnimatorParameterType::Float:
        return "a float";
    case AnimatorParameterType::Int:
        return "an integer";
    case AnimatorParameterType::Bool:
        return "a bool";
    case AnimatorParameterType::Trigger:
        return "a trigger";
    }
    return "?";
}

} // namespace

Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other), controller(other.controller), speed(other.speed),
      unscaledTime(other.unscaledTime), applyPose(other.applyPose),
      keepStateOnDisable(other.keepStateOnDisable), bound_(other.bound_),
      boundRevision_(other.boundRevision_), bones_(other.bones_), rest_(other.rest_), touched_(other.touched_)
{
    // The binding is copied (the clone's Refs are remapped to its own bones afterwards, and the rest
    // pose must not be read again from bones the source has already moved); the runtime is not.
    checkBones_ = !bones_.empty();
    // Relies on bound_ being copied already: parameters_ is refilled from its defaults, and the
    // next Prepare enters the default state.
    ResetRuntime();
}

// --- binding

bool Animator::Prepare()
{
    // False means there is nothing to play: no controller, or one without a default state.
    if (!controller) return false;
    if (controller != bound_) {
        // Must come before the lists are cleared, since they say which bones to put back and to
        // what values.
        RestoreRestPose();
        bones_.clear();
        rest_.clear();
        touched_.clear();
        bound_ = controller;
        boundRevision_ = 0;
        parameters_.clear();
        current_ = -1;
        previous_ = -1;
    }
    if (checkBones_) {
        checkBones_ = false;
        // A bone moved out of the model before it was cloned keeps pointing at the original's; look
        // the bones up again in this copy rather than animate someone else's.
        bool foreign = std::any_of(bones_.begin(), bones_.end(), [this](const Ref<Transform>& b) {
            return b && !b->IsChildOf(transform());
        });
        if (foreign) {
            // The copied rest poses go too; BindBones reads new ones from the bones it finds in
            // this copy.
            bones_.clear();
            rest_.clear();
            touched_.clear();
            BindBones(0);
        }
    }
    if (boundRevision_ != bound_->revision()) {
        // Controllers only ever add bones and parameters, so what is bound stays valid.
        BindBones(bones_.size());
        // Appends only the new parameters, so values already set survive. A default of 2.5 is
        // stored as number 2.5, integer 2 and flag true.
        for (size_t i = parameters_.size(); i < bound_->parameters().size(); ++i) {
            const AnimatorParameter& p = bound_->parameters()[i];
            parameters_.push_back({p.defaultValue, static_cast<int>(p.defaultValue), p.defaultValue != 0.0f});
        }
        // Losing current_ sends the code below to the default state; losing previous_ merely ends
        // the fade.
        if (current_ >= bound_->stateCount()) current_ = -1;
        if (previous_ >= bound_->stateCount()) previous_ = -1;
        boundRevision_ = bound_->revision();
    }
    if (current_ < 0) {
        int start = bound_->defaultState();
        if (start < 0) return false;
        Enter(start, 0.0, 0.0f);
    }
    return true;
}

// Appends a slot for each controller bone from index `from` on. A bone that is not found still
// gets one, with an empty Ref, so that slots keep matching the controller's bone indices.
void Animator::BindBones(size_t from)
{
    const std::vector<std::string>& names = bound_->bones();
    if (from >= names.size()) return;
    std::vector<Transform*> all;
    CollectDepthFirst(transform(), all);
    for (size_t i = from; i < names.size(); ++i) {
        const std::string& name = names[i];
        Transform* found = nullptr;
        if (name.empty()) {
            found = &transform();
        } else if (name.find('/') != std::string::npos) {
            found = transform().Find(name);
        } else {
            for (Transform* t : all)
                if (t->gameObject().name == name) {
                    found = t;
                    break;
                }
        }
        BonePose rest;
        if (found) {
            // Whatever the transform holds now counts as rest, so a bone this animator has already
            // moved must be restored before it is bound again.
            rest.position = found->localPosition();
            rest.rotation = found->localRotation();
            rest.scale = found->localScale();
        } else {
            Warn("bone:" + name,
                 "bone '" + name + "' not found under '" + gameObject().name + "'; its pose is skipped");
        }
        bones_.push_back(found ? Ref<Transform>(found) : Ref<Transform>());
        rest_.push_back(rest);
        touched_.push_back(0);
    }
}

// Puts back only the channels this animator has written, so that a position or scale set by other
// code on an untouched channel survives.
void Animator::RestoreRestPose()
{
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* t = bones_[i].get();
        if (!t || !touched_[i]) continue;
        if (touched_[i] & kChannelPosition) t->SetLocalPosition(rest_[i].position);
        if (touched_[i] & kChannelRotation) t->SetLocalRotation(rest_[i].rotation);
        if (touched_[i] & kChannelScale) t->SetLocalScale(rest_[i].scale);
        touched_[i] = 0;
    }
}

void Animator::Rebind()
{
    // Without a binding there is nothing to renew; the first Prepare will make one.
    if (!bound_) return;
    RestoreRestPose();
    bones_.clear();
    rest_.clear();
    touched_.clear();
    // State, times and parameters are not reset, so the animation carries on with the new bones.
    BindBones(0);
}

int Animator::boundBoneCount() const
{
    // Slots of bones that were not found hold an empty Ref and are not counted.
    return static_cast<int>(
        std::count_if(bones_.begin(), bones_.end(), [](const Ref<Transform>& r) { return bool(r); }));
}

// --- runtime

void Animator::ResetRuntime()
{
    // The bones keep their last pose for now. touched_ is left alone, so the next evaluated pose
    // covers every channel written before.
    current_ = -1;
    time_ = 0.0;
    previous_ = -1;
    previousTime_ = 0.0;
    fadeElapsed_ = fadeDuration_ = 0.0f;
    ResetParameters();
}

void Animator::ResetParameters()
{
    parameters_.clear();
    // Before any binding the list stays empty, and Prepare fills it.
    if (!bound_) return;
    for (const AnimatorParameter& p : bound_->parameters())
        parameters_.push_back({p.defaultValue, static_cast<int>(p.defaultValue), p.defaultValue != 0.0f});
}

void Animator::OnDisable()
{
    if (!keepStateOnDisable) ResetRuntime();
}

void Animator::Update()
{
    FrameProfile::Scope timed(FrameProfile::kAnimation, FrameProfile::kUpdate);
    // Set for this call only, so a direct Advance is not slowed down by what the last frame
    // showed.
    halfRate_ = HiddenOrFar();
    Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    halfRate_ = false;
}

bool Animator::HiddenOrFar()
{
    // The lookup happens once, even when it finds nothing: a group added later goes unnoticed.
    if (!lodGroupLookedUp_) {
        lodGroupLookedUp_ = true;
        lodGroup_ = GetComponent<LODGroup>();
    }
    const LODGroup* group = lodGroup_.get();
    // Until a frame has been drawn nothing is known, and a run that draws nothing keeps full poses.
    if (!group || !group->isActiveAndEnabled() || !group->drawnOnce()) return false;
    const int level = group->lastDrawnLevel();
    // A negative level means out of every view. With sparsePosesFrom at 2, levels 2 and up count
    // as far, 0 and 1 do not.
    return level < 0 || level >= group->sparsePosesFrom;
}

void Animator::Warn(std::string_view key, const std::string& message) const
{
    const AnimatorController* c = controller ? controller.get() : bound_.get();
    // The controller keeps the record of keys, so many units sharing it log the same problem once.
    // With no controller the message is logged each time.
    if (c && !c->FirstWarning(key)) return;
    Log::Warning(LogChannel::Anim, "Animator on '" + gameObject().name + "' (controller '" +
                                       (c ? c->name() : "") + "'): " + message);
}

bool Animator::WarnNoController() const
{
    // The flag lives in the animator because there may be no controller to keep the record.
    if (!warnedNoController_) {
        warnedNoController_ = true;
        Log::Warning(LogChannel::Anim, "Animator on '" + gameObject().name +
                                           "' has no controller with states; request ignored");
    }
    return false;
}

bool Animator::CheckLayer(int layer) const
{
    if (layer == -1 || layer == 0) return true;
    Warn("layer:" + std::to_string(layer),
         "layer " + std::to_string(layer) + " does not exist; only layer 0 plays");
    return false;
}

int Animator::CurrentIndex() const
{
    if (!controller) return -1;
    // current_ is an index into bound_, so it counts only while controller is still the bound one.
    // Otherwise the queries report the default state, which the next Prepare would enter.
    if (controller == bound_ && current_ >= 0 && current_ < controller->stateCount()) return current_;
    return controller->defaultState();
}

double Animator::StateLength(int state) const
{
    const AnimationClipPtr& clip = controller->state(state).clip;
    // Zero stands for every length that cannot be played: no clip, NaN, infinite, zero or
    // negative. Callers test for it before dividing.
    if (!clip || !std::isfinite(clip->length) || clip->length <= 0.0f) return 0.0;
    return clip->length;
}

double Animator::NormalizedTime(int state, double seconds) const
{
    double length = StateLength(state);
    // 4.5 seconds into a 2-second clip give 2.25; the value is not capped at 1.
    return length > 0.0 ? seconds / length : 1.0; // nothing to play: over at once
}

void Animator::Enter(int state, double seconds, float fadeSeconds)
{
    // Re-entering the running state is a plain jump, without a fade. A fade begun during another
    // replaces previous_, so the oldest state drops out of the blend at once.
    if (fadeSeconds > 0.0f && current_ >= 0 && current_ != state) {
        previous_ = current_;
        previousTime_ = time_;
        fadeElapsed_ = 0.0f;
        fadeDuration_ = fadeSeconds;
    } else {
        previous_ = -1;
        fadeElapsed_ = fadeDuration_ = 0.0f;
    }
    // Only now may current_ and time_ change: the fade above has to save their old values.
    current_ = state;
    time_ = std::max(0.0, seconds);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    CrossFade(stateName, 0.0f, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float seconds, int layer, float normalizedTime)
{
    if (!CheckLayer(layer)) return;
    // On success current_ is a valid state index, which the name comparison below depends on.
    if (!Prepare()) {
        WarnNoController();
        return;
    }
    const AnimatorController& c = *bound_;
    // The common case, a unit asking every frame for the state it is in, costs one comparison.
    int index = c.state(current_).name == stateName ? current_ : c.FindState(stateName);
    if (index < 0) {
        Warn("state:" + std::string(stateName), "state '" + std::string(stateName) + "' does not exist");
        return;
    }
    // NaN, infinite and negative durations become an immediate cut.
    float fade = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    // kKeepTime is minus infinity and compares equal to itself; NaN never does and needs its own
    // test.
    bool keep = std::isnan(normalizedTime) || normalizedTime == kKeepTime;
    if (keep) {
        // Returning here also lets a fade into this state run on undisturbed.
        if (index == current_) return;
        Enter(index, 0.0, fade);
    } else {
        // A time of 0.25 in a 2-second clip enters at 0.5 seconds. Negative and infinite times
        // start at 0, and so does a state without a playable length.
        double at = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
        Enter(index, at * StateLength(index), fade);
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const
{
    // All conditions must hold. An empty list passes, which leaves the decision to the exit time
    // alone.
    for (const AnimatorCondition& cond : transition.conditions) {
        // Refusing here keeps the index from being used below, and lets TakeTransition use the
        // indices unchecked once this method has returned true.
        if (cond.parameterIndex < 0) {
            Warn("param:" + cond.parameter, "transition to '" + transition.destination +
                                                "' tests parameter '" + cond.parameter +
                                                "', which does not exist");
            return false;
        }
        const AnimatorParameter& p = bound_->parameters()[static_cast<size_t>(cond.parameterIndex)];
        const ParameterValue& v = parameters_[static_cast<size_t>(cond.parameterIndex)];
        // Every type is compared as a float, with a set flag as 1, so Greater with threshold 0.5
        // also works on a bool.
        float number = p.type == AnimatorParameterType::Float ? v.number
                       : p.type == AnimatorParameterType::Int ? static_cast<float>(v.integer)
                                                              : (v.flag ? 1.0f : 0.0f);
        bool holds = false;
        switch (cond.mode) {
        case AnimatorConditionMode::If:
            holds = number != 0.0f;
            break;
        case AnimatorConditionMode::IfNot:
            holds = number == 0.0f;
            break;
        case AnimatorConditionMode::Greater:
            holds = number > cond.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = number < cond.threshold;
            break;
        case AnimatorConditionMode::Equals:
            // The comparison is exact: a float built up in small steps may pass its threshold
            // without ever equalling it.
            holds = number == cond.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            holds = number != cond.threshold;
            break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::TakeTransition()
{
    const AnimatorState& s = bound_->state(current_);
    double t = NormalizedTime(current_, time_);
    // The order of the list is the priority: the first transition that passes is taken.
    for (const AnimatorTransition& tr : s.transitions) {
        if (tr.destinationIndex < 0) {
            Warn("transition:" + s.name + ">" + tr.destination, "transition from '" + s.name + "' to '" +
                                                                    tr.destination +
                                                                    "', which does not exist, is skipped");
            continue;
        }
        // t counts whole plays, so an exit time of 0.9 holds a looping clip back only during its
        // first play; at 1.2 the test passes. A state without a playable length has t = 1.
        if (tr.hasExitTime && t < tr.exitTime) continue;
        if (!ConditionsHold(tr)) continue;
        // Triggers are used up only once the whole transition is accepted; one that fails on
        // another condition leaves them set.
        for (const AnimatorCondition& cond : tr.conditions) {
            auto index = static_cast<size_t>(cond.parameterIndex);
            if (bound_->parameters()[index].type == AnimatorParameterType::Trigger)
                parameters_[index].flag = false;
        }
        Enter(tr.destinationIndex, 0.0, tr.duration);
        // Going on would be wrong after Enter: s and t still describe the state just left.
        return;
    }
}

void Animator::Advance(float seconds)
{
    if (!Prepare()) return;
    // A NaN or infinite step would stay in time_ for good, so it counts as no time at all.
    double step = std::isfinite(seconds) && std::isfinite(speed) ? double(seconds) * speed : 0.0;
    // A 0.1-second frame at speed 2 in a state of speed 0.5 adds 0.1 seconds. Negative speeds play
    // backwards and stop at 0.
    time_ = std::max(0.0, time_ + step * bound_->state(current_).speed);
    if (previous_ >= 0) {
        previousTime_ = std::max(0.0, previousTime_ + step * bound_->state(previous_).speed);
        // The fade ignores the states' own speeds, and the absolute value lets it finish during
        // backward play too.
        fadeElapsed_ += static_cast<float>(std::abs(step));
        if (fadeElapsed_ >= fadeDuration_) previous_ = -1;
    }
    // Runs after the times have moved, so an exit time reached in this frame takes effect in this
    // frame's pose.
    TakeTransition();
    if (applyPose && PoseTurn()) EvaluatePose();
}

bool Animator::PoseTurn() const
{
    // Besides stopping the poses, this keeps the modulo below from dividing by zero.
    if (poseStride_ <= 0) return false;
    // Every animator on its own turn, so the work is spread evenly over the frames.
    const uint64_t turn = handle().index + Time::frameCount();
    // Combines with the stride: at 3 both tests leave every sixth turn, while at 4 nothing changes
    // because those turns are even anyway.
    if (halfRate_ && turn % 2 != 0) return false;
    if (poseStride_ == 1) return true;
    return turn % static_cast<uint64_t>(poseStride_) == 0;
}

void Animator::Sample(int state, double seconds, std::vector<BonePose>& pose, std::vector<uint8_t>& written)
{
    // Channels the clip leaves alone thus hold their rest values. Both buffers must already have
    // one entry per bone.
    std::copy(rest_.begin(), rest_.end(), pose.begin());
    std::fill(written.begin(), written.end(), uint8_t{0});
    const AnimatorState& s = bound_->state(state);
    // A clip without a pose function yields the rest pose with nothing marked as written.
    if (!s.clip || !s.clip->pose) return;
    double n = NormalizedTime(state, seconds);
    // At n = 2.25 a looping clip gets phase 0.25 and a one-shot holds 1. The whole plays are
    // removed in double, before narrowing, so a long-running loop keeps its precision.
    float phase = s.clip->loop && StateLength(state) > 0.0 ? static_cast<float>(n - std::floor(n))
                                                           : static_cast<float>(std::min(n, 1.0));
    Pose view(pose, rest_, written, s.boneSlots);
    s.clip->pose(phase, view);
}

void Animator::EvaluatePose()
{
    if (bones_.empty()) return;
    PoseScratch& scratch = Scratch();
    std::vector<BonePose>& pose = scratch.pose;
    std::vector<uint8_t>& written = scratch.written;
    pose.resize(bones_.size());
    written.resize(bones_.size());
    Sample(current_, time_, pose, written);
    if (previous_ >= 0 && fadeDuration_ > 0.0f) {
        std::vector<BonePose>& fadePose = scratch.fadePose;
        std::vector<uint8_t>& fadeWritten = scratch.fadeWritten;
        fadePose.resize(bones_.size());
        fadeWritten.resize(bones_.size());
        Sample(previous_, previousTime_, fadePose, fadeWritten);
        // 0.05 seconds into a 0.2-second fade, w is 0.25: a quarter of the new pose and three
        // quarters of the old.
        float w = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
        for (size_t i = 0; i < bones_.size(); ++i) {
            // A bone that only one of the two states writes is blended as well; the other side is
            // then its rest pose.
            uint8_t mask = written[i] | fadeWritten[i];
            if (!mask) continue;
            BonePose& to = pose[i];
            const BonePose& from = fadePose[i];
            to.position = glm::mix(from.position, to.position, w);
            to.rotation = glm::slerp(from.rotation, to.rotation, w);
            to.scale = glm::mix(from.scale, to.scale, w);
            // Without the union, channels written only by the outgoing state would be missed by
            // the loop below.
            written[i] = mask;
        }
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        // A channel a clip wrote once is written from then on: a state that leaves the bone alone shows
        // its rest pose instead of the last state's.
        uint8_t mask = touched_[i] |= written[i];
        if (!mask) continue;
        Transform* t = bones_[i].get();
        // A bone that was not found keeps its slot and is passed over here.
        if (!t) continue;
        if (mask & kChannelPosition) t->SetLocalPosition(pose[i].position);
        if (mask & kChannelRotation) t->SetLocalRotation(pose[i].rotation);
        if (mask & kChannelScale) t->SetLocalScale(pose[i].scale);
    }
}

// --- queries

AnimatorClipInfoList Animator::GetCurrentAnimatorClipInfo(int layer) const
{
    if (!CheckLayer(layer)) return {};
    int index = CurrentIndex();
    if (index < 0) return {};
    const AnimationClipPtr& clip = controller->state(index).clip;
    if (!clip) return {};
    // The weight is 1 even during a fade, since the outgoing state is not reported.
    return AnimatorClipInfoList(AnimatorClipInfo{clip, 1.0f});
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    AnimatorStateInfo info;
    if (!CheckLayer(layer)) return info;
    int index = CurrentIndex();
    if (index < 0) return info;
    const AnimatorState& s = controller->state(index);
    // False when the index is merely the default state that would be entered; its time then reads
    // as 0.
    bool running = index == current_ && controller == bound_;
    info.nameHash = s.nameHash;
    info.length = static_cast<float>(StateLength(index));
    info.loop = s.clip && s.clip->loop;
    info.speed = s.speed;
    info.normalizedTime = static_cast<float>(NormalizedTime(index, running ? time_ : 0.0));
    // NormalizedTime gives 1 for a state without length. One that has not started must not look
    // finished, so it reads 0.
    if (info.length == 0.0f && !running) info.normalizedTime = 0.0f;
    return info;
}

bool Animator::IsInTransition(int layer) const
{
    // previous_ belongs to bound_, so after a change of controller it means nothing until Prepare
    // clears it.
    return CheckLayer(layer) && controller == bound_ && previous_ >= 0;
}

// --- parameters

int Animator::FindParameter(std::string_view name, Access access) const
{
    if (!controller) return -1;
    int index = controller->FindParameter(name);
    if (index < 0) {
        Warn("param:" + std::string(name), "parameter '" + std::string(name) + "' does not exist");
        return -1;
    }
    AnimatorParameterType type = controller->parameters()[static_cast<size_t>(index)].type;
    bool fits = false;
    switch (access) {
    case Access::Bool:
        // Bools and triggers share the flag field, so a trigger may be read and set as a bool. The
        // reverse is refused: SetTrigger on a plain bool only warns.
        fits = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        break;
    case Access::Float:
        fits = type == AnimatorParameterType::Float;
        break;
    case Access::Int:
        fits = type == AnimatorParameterType::Int;
        break;
    case Access::Trigger:
        fits = type == AnimatorParameterType::Trigger;
        break;
    }
    if (!fits) {
        Warn("type:" + std::string(name), "parameter '" + std::string(name) + "' is " + TypeName(type) +
                                              "; the request does not fit it and is ignored");
        return -1;
    }
    return index;
}

Animator::ParameterValue Animator::ReadParameter(std::string_view name, Access access) const
{
    int index = FindParameter(name, access);
    // The empty value gives each getter its type's zero.
    if (index < 0) return {};
    auto i = static_cast<size_t>(index);
    // Live values exist only for the bound controller and the parameters known at the last
    // Prepare; for others the default answers.
    if (controller == bound_ && i < parameters_.size()) return parameters_[i];
    float d = controller->parameters()[i].defaultValue;
    return {d, static_cast<int>(d), d != 0.0f};
}

void Animator::SetBool(std::string_view name, bool value)
{
    // Prepare comes first so that parameters_ matches controller and covers the index found in it.
    if (!Prepare()) return void(WarnNoController());
    if (int i = FindParameter(name, Access::Bool); i >= 0) parameters_[static_cast<size_t>(i)].flag = value;
}

bool Animator::GetBool(std::string_view name) const { return ReadParameter(name, Access::Bool).flag; }

void Animator::SetFloat(std::string_view name, float value)
{
    if (!Prepare()) return void(WarnNoController());
    if (int i = FindParameter(name, Access::Float); i >= 0)
        parameters_[static_cast<size_t>(i)].number = value;
}

float Animator::GetFloat(std::string_view name) const { return ReadParameter(name, Access::Float).number; }

void Animator::SetInteger(std::string_view name, int value)
{
    if (!Prepare()) return void(WarnNoController());
    if (int i = FindParameter(name, Access::Int); i >= 0) parameters_[static_cast<size_t>(i)].integer = value;
}

int Animator::GetInteger(std::string_view name) const { return ReadParameter(name, Access::Int).integer; }

void Animator::SetTrigger(std::string_view name)
{
    if (!Prepare()) return void(WarnNoController());
    // Setting it twice before a transition tests it still leaves a single flag, so only one
    // transition uses it up.
    if (int i = FindParameter(name, Access::Trigger); i >= 0) parameters_[static_cast<size_t>(i)].flag = true;
}

void Animator::ResetTrigger(std::string_view name)
{
    // An unused trigger would otherwise wait, and could fire a transition of some later state.
    if (!Prepare()) return void(WarnNoController());
    if (int i = FindParameter(name, Access::Trigger); i >= 0)
        parameters_[static_cast<size_t>(i)].flag = false;
}

} // namespace engine
