#pragma once
// Animator: plays the named states of an AnimatorController on the bones under its object.
//
// It advances in its own Update with the frame's game time (real time with `unscaledTime`), takes at
// most one transition per frame, then writes the current clip's pose into the bones. Bones are found
// by name once, when the animator first runs, and kept as Refs; a clone's Refs are remapped to the
// clone's own bones, and a clone starts afresh in the default state with default parameters.
//
// Cost per frame: no allocation and no string work; one call of the clip's pose function and one
// write per animated bone. `applyPose` and SetPoseStride trade pose updates for time in big crowds.
#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class LODGroup;

struct AnimatorClipInfo
{
    AnimationClipPtr clip;
    float weight = 1.0f;
};

// The clips a layer plays: empty, or the current state's one clip.
class AnimatorClipInfoList
{
public:
    AnimatorClipInfoList() = default;
    explicit AnimatorClipInfoList(AnimatorClipInfo info) : info_(std::move(info)), count_(1) {}
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Index 0 is the only entry; any other index reads as an entry without a clip.
    const AnimatorClipInfo& operator[](size_t index) const { return index < count_ ? info_ : kNone; }
    const AnimatorClipInfo* begin() const { return &info_; }
    const AnimatorClipInfo* end() const { return &info_ + count_; }

private:
    static inline const AnimatorClipInfo kNone{};
    AnimatorClipInfo info_;
    size_t count_ = 0;
};

struct AnimatorStateInfo
{
    uint32_t nameHash = 0; // AnimatorStringToHash of the state's name; 0 when no state plays
    // Counts whole plays: 2.25 is a quarter into the third loop; a finished one-shot keeps growing.
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds of the state's clip
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view name) const
    {
        return nameHash != 0 && nameHash == AnimatorStringToHash(name);
    }
};

class Animator : public ComponentOf<Animator>
{
public:
    // "Keep the time": Play leaves a running state alone and starts another from its beginning.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;
    bool unscaledTime = false; // advance in real time, as screens that animate while the game is paused
    bool applyPose = true;     // false: states and times run but bones are left alone (off-screen units)
    // false: deactivating the animator returns it to the default state with default parameters.
    bool keepStateOnDisable = false;

    Animator() = default;
    Animator(const Animator& other);

    // Only layer 0 exists; -1 means "the layer of the state", which is layer 0.
    // With the default time a state that is already playing continues and is not restarted; any
    // other state starts from its beginning. A given normalized time jumps there, also within the
    // running state. An unknown state name is warned about once per controller and does nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    // Like Play, blending from the current pose over `seconds` of animator time.
    void CrossFade(std::string_view stateName, float seconds, int layer = -1,
                   float normalizedTime = kKeepTime);

    // During a cross-fade the current state is the one faded to.
    AnimatorClipInfoList GetCurrentAnimatorClipInfo(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Unknown names and mismatched types are warned about once per controller and change nothing;
    // getters then return the type's zero.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Advances by `seconds` (before `speed`) and poses the bones. Update calls it with the frame's
    // delta; tools and tests may call it directly.
    void Advance(float seconds);
    // Finds the bones again, for a model rebuilt under the animator. Bones go back to rest first.
    void Rebind();
    // Bones of the controller found under this object (after the animator first ran).
    int boundBoneCount() const;

    // Poses every n-th frame, each animator on its own turn; 0 stops posing (headless runs, game-logic
    // benchmarks). State machines, clip times and transitions run every frame regardless. Default 1.
    static void SetPoseStride(int n) { poseStride_ = n < 0 ? 0 : n; }
    static int poseStride() { return poseStride_; }

    void Update() override;
    void OnDisable() override;
    void VisitRefs(RefVisitor& visitor) override
    {
        visitor(bones_);
        visitor(lodGroup_);
    }

private:
    struct ParameterValue
    {
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
    };
    enum class Access
    {
        Bool,
        Float,
        Int,
        Trigger
    };

    bool Prepare();
    void BindBones(size_t from);
    void RestoreRestPose();
    void ResetRuntime();
    void ResetParameters();
    bool CheckLayer(int layer) const;
    bool WarnNoController() const;
    void Warn(std::string_view key, const std::string& message) const;
    int CurrentIndex() const;
    double StateLength(int state) const;
    double NormalizedTime(int state, double seconds) const;
    void Enter(int state, double seconds, float fadeSeconds);
    void TakeTransition();
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void Sample(int state, double seconds, std::vector<BonePose>& pose, std::vector<uint8_t>& written);
    void EvaluatePose();
    bool PoseTurn() const;
    // The model's LOD group says it was out of every view, or drawn at a far level, last frame.
    bool HiddenOrFar();
    int FindParameter(std::string_view name, Access access) const;
    ParameterValue ReadParameter(std::string_view name, Access access) const;

    static inline int poseStride_ = 1;

    // A model nobody saw last frame, or saw far away, is posed every second frame only.
    Ref<LODGroup> lodGroup_;
    bool lodGroupLookedUp_ = false;
    bool halfRate_ = false;

    // Binding: what `bound_` (the controller last prepared) needs of this object's bones.
    std::shared_ptr<AnimatorController> bound_;
    uint64_t boundRevision_ = 0;
    std::vector<Ref<Transform>> bones_; // one per controller bone; empty when not found
    std::vector<BonePose> rest_;
    std::vector<uint8_t> touched_; // channels ever written: they go back to rest when a clip leaves them

    // Runtime state.
    std::vector<ParameterValue> parameters_;
    int current_ = -1;
    double time_ = 0.0; // seconds into the current state
    int previous_ = -1; // the state faded from, while a cross-fade runs
    double previousTime_ = 0.0;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    mutable bool warnedNoController_ = false;
    bool checkBones_ = false; // a clone checks once that its remapped bones are its own
};

} // namespace engine
