#pragma once
// Particles simulated on the CPU every frame (headless runs too, so game code may rely on isPlaying),
// drawn instanced as camera-facing quads or as small meshes. Random values come from engine::Random,
// so a seeded run gives the same particles every time.
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

// A value picked uniformly in [min, max] for each particle.
struct FloatRange
{
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Sample() const;
};

// Piecewise-linear over normalised life [0, 1]; an empty curve or gradient means "unchanged".
struct ParticleCurve
{
    struct Key
    {
        float time;
        float value;
    };
    std::vector<Key> keys; // sorted by time
    float Evaluate(float t) const;
};

struct ParticleGradient
{
    struct Key
    {
        float time;
        glm::vec4 color;
    };
    std::vector<Key> keys; // sorted by time
    glm::vec4 Evaluate(float t) const;
};

struct ParticleBurst
{
    float time = 0.0f; // seconds into each cycle
    int count = 10;
};

enum class ParticleShapeType
{
    Sphere,     // from inside a ball, moving outwards
    Hemisphere, // the upper (+Y) half of the ball
    Cone,       // from a disc in the XZ plane, moving up (+Y) and spreading by `angle`
};

struct ParticleShape
{
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1.0f; // world units
    float angle = 25.0f; // cone: degrees off +Y at the rim of the disc
};

enum class ParticleSpace
{
    Local, // particles move with the system's object
    World, // particles stay where they were emitted
};

enum class ParticleRenderMode
{
    Billboard, // quads facing the camera
    Mesh,      // `mesh` per particle, turned by its rotation
};

struct Particle
{
    glm::vec3 position{0.0f}; // in the system's space
    glm::vec3 velocity{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};
    float spinSpeed = 0.0f; // degrees per second
    float age = 0.0f;       // seconds
    float lifetime = 1.0f;  // seconds
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};

    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public ComponentOf<ParticleSystem>
{
public:
    // --- main settings
    float duration = 5.0f; // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true; // play whenever the object becomes active
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    glm::vec4 startColor{1.0f};
    std::vector<glm::vec4> startColors; // when not empty, each particle takes one of these at random
    float gravityModifier = 0.0f;       // multiples of 9.81 m/s² downwards
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    bool randomRotation = false; // each particle starts at a random orientation
    FloatRange spinSpeed{0.0f};  // degrees per second about a random axis (mesh mode)

    // --- emission
    float rateOverTime = 10.0f; // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;

    // --- over life
    ParticleGradient colorOverLifetime; // multiplies the start colour
    ParticleCurve sizeOverLifetime;     // multiplies the start size

    // --- drawing
    MaterialPtr material; // null: unlit, soft round dots
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    MeshPtr mesh; // mesh mode

    // Starts emitting from the beginning of a cycle (does nothing while already playing), here and in
    // every particle system below this object.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless `clear` removes them.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation; Update calls it with the frame's game time.
    void Simulate(float seconds);

    // True from Play until emission has stopped (Stop, or the end of a non-looping cycle) and the
    // last particle has died.
    bool isPlaying() const { return playing_ || (autoPlayPending_ && playOnAwake); }
    bool isEmitting() const { return emitting_; }
    // Playing or still showing particles.
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; } // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }
    // Current size and colour of a particle.
    float SizeOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    void EmitBursts(float from, float to);
    void ForEachSystem(bool withChildren, void (ParticleSystem::*op)());
    void PlaySelf();
    void StopSelf();
    void StopAndClearSelf();
    void ClearSelf();

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f; // fraction of a particle owed by rateOverTime
    bool playing_ = false;
    bool emitting_ = false;
    // Set on activation; the first Update then plays if playOnAwake still holds, so code that
    // configures a system right after creating or cloning it is heard.
    bool autoPlayPending_ = false;
};

} // namespace engine
