#pragma once
// An animator controller: the asset an Animator plays. Named states, each with a clip and exit
// transitions, and the parameters that transitions test. Built by code and shared by every animator
// that uses it (one controller per character kind, thousands of animators).
//
//   auto c = std::make_shared<AnimatorController>("Soldier");
//   c->AddState("idle", idleClip);
//   c->AddState("Attack01", attackClip);
//   c->AddBool("Walk");
//   c->AddTransition("Attack01", AnimatorTransition::AtEnd("idle"));
//   c->AddTransition("idle", AnimatorTransition::To("Walking").If("Walk"));
#include "engine/anim/animation_clip.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType
{
    Float,
    Int,
    Bool,
    Trigger
};

struct AnimatorParameter
{
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f; // bools and triggers: 0 or 1; ints: a whole number
};

enum class AnimatorConditionMode
{
    If,
    IfNot,
    Greater,
    Less,
    Equals,
    NotEqual
};

struct AnimatorCondition
{
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    int parameterIndex = -1; // resolved by the controller
};

struct AnimatorTransition
{
    std::string destination;
    // With an exit time the transition waits until the source state's normalized time reaches
    // exitTime (1 = the end of its clip); without one it is tested on every frame.
    bool hasExitTime = true;
    float exitTime = 1.0f;
    float duration = 0.0f;                     // seconds of cross-fade; 0 switches at once
    std::vector<AnimatorCondition> conditions; // all must hold
    int destinationIndex = -1;                 // resolved by the controller

    // Leaves when the clip ends (or at `exitTime`), once the conditions hold.
    static AnimatorTransition AtEnd(std::string destination, float exitTime = 1.0f);
    // Leaves as soon as the conditions hold.
    static AnimatorTransition To(std::string destination);

    AnimatorTransition& If(std::string boolOrTrigger);
    AnimatorTransition& IfNot(std::string boolParameter);
    AnimatorTransition& Greater(std::string parameter, float threshold);
    AnimatorTransition& Less(std::string parameter, float threshold);
    AnimatorTransition& Equals(std::string intParameter, int value);
    AnimatorTransition& NotEqual(std::string intParameter, int value);
    AnimatorTransition& FadeSeconds(float seconds);
};

struct AnimatorState
{
    std::string name;
    uint32_t nameHash = 0;
    AnimationClipPtr clip; // may be empty: a state with no clip ends at once
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions; // tested in order; the first that holds is taken
    std::vector<int> boneSlots;                  // clip bone slot -> controller bone index
};

class AnimatorController
{
public:
    explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Returns the state's index. The first state added is the default unless SetDefaultState says
    // otherwise. A duplicate name is an error and keeps the first state.
    int AddState(std::string name, AnimationClipPtr clip, float speed = 1.0f);
    bool SetDefaultState(std::string_view name);
    // The destination may be added later; an unknown source state is an error.
    bool AddTransition(std::string_view fromState, AnimatorTransition transition);

    void AddFloat(std::string name, float defaultValue = 0.0f);
    void AddInteger(std::string name, int defaultValue = 0);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);

    int FindState(std::string_view name) const;
    int FindStateByHash(uint32_t hash) const;
    int FindParameter(std::string_view name) const;
    int defaultState() const { return states_.empty() ? -1 : defaultState_; }
    int stateCount() const { return static_cast<int>(states_.size()); }
    const AnimatorState& state(int index) const { return states_[static_cast<size_t>(index)]; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    // Every bone any clip writes, in the order first seen.
    const std::vector<std::string>& bones() const { return bones_; }
    // Changes whenever the controller is edited, so animators know to bind again.
    uint64_t revision() const { return revision_; }

    // True the first time a key is seen: animators use it to warn once per controller, not once per
    // soldier.
    bool FirstWarning(std::string_view key) const;

private:
    int AddParameter(std::string name, AnimatorParameterType type, float defaultValue);
    void Relink();

    std::string name_;
    std::deque<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<std::string> bones_;
    int defaultState_ = 0;
    uint64_t revision_ = 1;
    mutable std::set<std::string, std::less<>> warned_;
};

// The 32-bit name hash used by AnimatorStateInfo (FNV-1a).
uint32_t AnimatorStringToHash(std::string_view name);

} // namespace engine
