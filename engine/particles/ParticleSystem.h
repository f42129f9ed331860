#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <random>
#include <vector>

#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/particles/ParticleBurst.h"
#include "engine/particles/ParticleCurve.h"
#include "engine/particles/ParticleGradient.h"
#include "engine/particles/ParticleRange.h"
#include "engine/particles/ParticleShape.h"
#include "engine/render/WorldDrawList.h"

namespace engine {

// Local: particles move with the system's node. World: once born they stay where they are.
enum class ParticleSimulationSpace { Local, World };

// One live particle; positions are in the simulation space.
struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float size = 1.f;
    float rotation = 0.f;
    float spin = 0.f;  // degrees per second
    glm::vec4 color{1.f};
};

// CPU particles: a cycle of `Duration` seconds (repeating when `Looping`) emits a steady
// rate plus bursts; each particle gets a lifetime, speed, size, rotation and the current
// start colour (or one of several), spins, falls with gravity against the air's drag, and is
// drawn as a billboard whose size and colour follow the curves over its life (or by a UI
// ParticleImage on the same node, which turns the billboards off). The ParticleSimulator system advances every enabled system with
// scaled time after the late-frame calls. Play, Stop and Clear act on the child systems too
// unless told otherwise. Random values come from engine::Random, so runs are reproducible.
class ParticleSystem final : public Component {
    TT_TYPE(ParticleSystem)

public:
    // Makes sure the runtime has its simulator while content loads, not first in mid-frame.
    ParticleSystem();

    // --- authoring values (content sets them; code may change them, e.g. before Play) -----
    float Duration = 1.f;
    bool Looping = false;
    bool PlayOnAwake = true;
    float StartDelay = 0.f;
    ParticleRange StartLifetime{1.f};
    ParticleRange StartSpeed{1.f};
    ParticleRange StartSize{0.2f};
    ParticleRange StartRotation{0.f};  // degrees
    glm::vec4 StartColor{1.f};
    // When not empty, each particle starts with one of these instead of StartColor.
    std::vector<glm::vec4> StartColorChoices;
    ParticleRange StartSpin{0.f};  // degrees per second
    float GravityModifier = 0.f;  // times 9.81 m/s² downwards
    // The share of its speed a particle loses per second (speed falls by e^-Drag each second).
    float Drag = 0.f;
    ParticleSimulationSpace SimulationSpace = ParticleSimulationSpace::Local;
    int MaxParticles = 100;
    float RateOverTime = 10.f;  // particles per second
    std::vector<ParticleBurst> Bursts;
    ParticleShape Shape;
    ParticleCurve SizeOverLifetime;
    ParticleGradient ColorOverLifetime;

    // --- playback ----------------------------------------------------------------------------
    // Starts a cycle from its beginning (a stopped system keeps its live particles).
    void Play(bool withChildren = true);
    // Stops emitting; the live particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle at once.
    void Clear(bool withChildren = true);
    // Emitting: played and not stopped, and (when not looping) its cycle has not ended.
    bool IsPlaying() const { return m_emitting; }
    bool IsEmitting() const { return m_emitting; }
    // Emitting or still showing particles.
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float Time() const { return m_time; }
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances this system alone by `dt` seconds (the simulator calls it every frame).
    void Simulate(float dt);

    std::size_t ParticleCount() const { return m_particles.size(); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    // Colour and size of a particle as drawn now.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    glm::vec3 WorldPositionOf(const Particle& p) const;
    // Appends one billboard per live particle, unless something else draws them.
    void AppendBillboards(WorldDrawList& list) const;
    bool DrawsBillboards() const { return m_billboards; }
    void SetDrawsBillboards(bool draws) { m_billboards = draws; }
    // From now on new particles draw from a source of their own, seeded once with `seed`: an
    // effect that is only looked at then never changes what engine::Random gives the game next.
    void UseOwnRandom(std::uint64_t seed);

    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ParticleSystem*> family(bool withChildren);
    void emitSpan(float from, float to);
    void emitOne();

    std::vector<Particle> m_particles;
    bool m_emitting = false;
    float m_time = 0.f;
    float m_delayLeft = 0.f;
    float m_rateCarry = 0.f;
    bool m_billboards = true;
    std::unique_ptr<std::mt19937_64> m_random;
};

}  // namespace engine

TT_ENUM(engine::ParticleSimulationSpace, {engine::ParticleSimulationSpace::Local, "Local"},
        {engine::ParticleSimulationSpace::World, "World"})
