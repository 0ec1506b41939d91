/*
 * Runs a particle effect on the CPU: Update handles the automatic start, then Simulate ages and
 * moves the particles, drops the expired ones and emits new ones. Emission follows a clock that
 * runs from zero to the cycle length, with a carry for fractions of a particle. Playing and
 * emitting are separate states, so a system that does not loop stops emitting at the end of its
 * cycle but counts as playing until its last particle has expired.
 */
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kShortestCycle = 1e-3f; // keeps a zero duration from looping forever

glm::vec3 RandomDirection()
{
    float z = Random::Range(-1.0f, 1.0f);
    float phi = Random::Range(0.0f, glm::two_pi<float>());
    // A uniform height and a uniform angle spread directions evenly over the sphere; at height 0.6
    // the ring's radius is 0.8. The clamp keeps rounding from handing the root a negative number.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), z, r * std::sin(phi)};
}

} // namespace

float FloatRange::Sample() const { return min == max ? min : Random::Range(min, max); }

// The scan stops at the first key at or after t, so keys must be in ascending time; outside them
// the nearest end value holds. Keys (0, 1) and (1, 0) at t = 0.25 give 1 + (0 - 1) * 0.25 = 0.75.
float ParticleCurve::Evaluate(float t) const
{
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key &a = keys[i - 1], &b = keys[i];
            float span = b.time - a.time;
            return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

glm::vec4 ParticleGradient::Evaluate(float t) const
{
    if (keys.empty()) return glm::vec4(1.0f);
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key &a = keys[i - 1], &b = keys[i];
            float span = b.time - a.time;
            return span > 0.0f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

void ParticleSystem::ForEachSystem(bool withChildren, void (ParticleSystem::*op)())
{
    if (!withChildren) {
        (this->*op)();
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) (system->*op)();
}

void ParticleSystem::Play(bool withChildren) { ForEachSystem(withChildren, &ParticleSystem::PlaySelf); }

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    ForEachSystem(withChildren, clear ? &ParticleSystem::StopAndClearSelf : &ParticleSystem::StopSelf);
}

void ParticleSystem::Clear(bool withChildren) { ForEachSystem(withChildren, &ParticleSystem::ClearSelf); }

void ParticleSystem::PlaySelf()
{
    autoPlayPending_ = false;
    // A system still playing keeps its clock and carry, even when it has finished emitting and
    // only waits for its last particles.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
}

// Leaves existing particles in the list and cancels an automatic start that is still pending.
void ParticleSystem::StopSelf()
{
    autoPlayPending_ = false;
    emitting_ = false;
    playing_ = false;
}

void ParticleSystem::StopAndClearSelf()
{
    StopSelf();
    ClearSelf();
}

void ParticleSystem::ClearSelf() { particles_.clear(); }

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne()
{
    // At the cap the particle is dropped, not postponed: Simulate has already taken it off the
    // carry.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    glm::vec3 position(0.0f), direction(0.0f, 1.0f, 0.0f);
    switch (shape.type) {
    case ParticleShapeType::Sphere:
    case ParticleShapeType::Hemisphere: {
        direction = RandomDirection();
        if (shape.type == ParticleShapeType::Hemisphere) direction.y = std::abs(direction.y);
        // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw
        // of 0.125 lands at half the radius.
        position = direction * shape.radius * std::cbrt(Random::value());
        break;
    }
    case ParticleShapeType::Cone: {
        // Uniform over the disc; the farther from the centre, the more the particle leans outwards.
        float r = std::sqrt(Random::value());
        float phi = Random::Range(0.0f, glm::two_pi<float>());
        glm::vec2 radial(std::cos(phi), std::sin(phi));
        position = glm::vec3(radial.x, 0.0f, radial.y) * (r * shape.radius);
        // With an angle of 30 degrees, a particle born halfway out leans 15 degrees and one at the
        // rim the full 30.
        float lean = glm::radians(shape.angle) * r;
        direction = glm::vec3(radial.x * std::sin(lean), std::cos(lean), radial.y * std::sin(lean));
        break;
    }
    }
    float speed = startSpeed.Sample();
    if (simulationSpace == ParticleSpace::World) {
        position = transform().TransformPoint(position);
        direction = transform().TransformDirection(direction);
    }
    p.position = position;
    p.velocity = direction * speed;
    p.lifetime = std::max(startLifetime.Sample(), 1e-4f);
    p.startSize = startSize.Sample();
    p.startColor = startColor;
    if (!startColors.empty())
        p.startColor =
            startColors[static_cast<size_t>(Random::Range(0, static_cast<int>(startColors.size())))];
    if (randomRotation) {
        glm::vec3 axis = RandomDirection();
        p.rotation = glm::angleAxis(Random::Range(0.0f, glm::two_pi<float>()), axis);
    }
    if (spinSpeed.min != 0.0f || spinSpeed.max != 0.0f) {
        p.spinAxis = RandomDirection();
        p.spinSpeed = spinSpeed.Sample();
    }
    particles_.push_back(p);
}

void ParticleSystem::EmitBursts(float from, float to)
{
    // The interval is half open, so a burst on the border between two steps fires once, in the
    // later one.
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::Simulate(float seconds)
{
    if (seconds <= 0.0f) return;

    glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Local particles store velocity in the object's axes, so gravity is turned into them to keep
    // pulling down in the world.
    if (simulationSpace == ParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    // Existing particles move before emission, so those born in this call start at age zero and
    // first move in the next.
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        if (p.spinSpeed != 0.0f)
            p.rotation = glm::angleAxis(glm::radians(p.spinSpeed * seconds), p.spinAxis) * p.rotation;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    const float cycle = std::max(duration, kShortestCycle);
    float remaining = seconds;
    // A long frame may cross several cycles of a short looping system; each crossing replays its bursts.
    for (int guard = 0; emitting_ && remaining > 0.0f && guard < 10000; ++guard) {
        float step = std::min(remaining, cycle - time_);
        emitCarry_ += rateOverTime * step;
        // At a rate of 10 and a step of 0.25, 2.5 are owed: two are emitted and 0.5 carries over,
        // making three next time.
        int owed = static_cast<int>(std::floor(emitCarry_));
        emitCarry_ -= static_cast<float>(owed);
        EmitBursts(time_, time_ + step);
        Emit(owed);
        time_ += step;
        remaining -= step;
        if (time_ >= cycle) {
            if (looping) {
                time_ = 0.0f;
            } else {
                time_ = cycle;
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::SizeOf(const Particle& p) const
{
    return p.startSize * sizeOverLifetime.Evaluate(p.normalizedAge());
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const
{
    return p.startColor * colorOverLifetime.Evaluate(p.normalizedAge());
}

// Only sets a flag, so playOnAwake is read at the next Update; a Play or Stop before then clears
// the flag and takes precedence.
void ParticleSystem::OnEnable() { autoPlayPending_ = true; }

void ParticleSystem::OnDisable() { StopAndClearSelf(); }

void ParticleSystem::Update()
{
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake) PlaySelf();
    }
    if (IsAlive()) Simulate(Time::deltaTime());
}

} // namespace engine
