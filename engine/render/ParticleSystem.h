#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/DrawList.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

struct SpriteFrame;

// A value that is fixed (min == max) or drawn uniformly between min and max.
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a fixed value reads naturally
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
    // A draw (from engine::LooksRandom when the range is not empty).
    float Sample() const;
};

// The colour a particle starts with: fixed, or drawn at random from a gradient.
struct ParticleColor {
    enum class Mode { Fixed, RandomFromGradient };
    Mode mode = Mode::Fixed;
    Color color = Color::White();
    Gradient gradient;
    // A draw (from engine::LooksRandom in RandomFromGradient mode).
    Color Sample() const;
};

// A number of particles emitted at a time into the cycle, repeated `cycles` times.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

// Where new particles appear and which way they go (in the system's own space: up is +y).
struct ParticleShape {
    enum class Kind {
        Point,   // at the origin, moving up within `angle` either side
        Circle,  // anywhere inside `radius`, moving outward from the centre
        Cone,    // along a base of half-width `radius`, moving up within `angle`
        Edge,    // along a line of half-length `radius`, moving up
    };
    Kind kind = Kind::Cone;
    float angle = 25.f;  // degrees either side of up
    float radius = 1.f;
    bool randomDirection = false;  // ignore the above: any direction
};

// A curve from `start` to `end` over a particle's life (multiplies its start size).
struct LifetimeCurve {
    bool enabled = false;
    float start = 1.f, end = 0.f;
    float Evaluate(float t) const { return enabled ? start + (end - start) * t : 1.f; }
};

// A ribbon behind each particle.
struct ParticleTrails {
    static constexpr int kMaxPoints = 16;
    bool enabled = false;
    float lifetime = 0.4f;           // seconds a trail point lasts
    float minVertexDistance = 0.1f;  // world units between trail points
    float widthMultiplier = 1.f;     // of the particle's size
    bool inheritParticleColor = true;
    Gradient colorOverTrail = Gradient{{Color(1, 1, 1, 1), 0.f}, {Color(1, 1, 1, 0), 1.f}};
};

// One continuous band along the path the system itself travels while it emits (a dash's
// trail), drawn beneath its particles in the same batch. Each point of the path lives
// `lifetime` seconds: its colour is the system's start colour times its colour over lifetime
// at the point's age (so the band fades as the particles do), its width runs from `width` to
// `width * endWidth`. Across its width it shows the middle column of its picture: a round glow
// gives a band bright along its middle with soft edges. The band runs on across a Stop and a
// new Play (the path the system took in between is not recorded); a jump longer than
// `maxJoin` between two points starts a new band.
struct ParticleRibbon {
    static constexpr int kMaxPoints = 64;
    bool enabled = false;
    float lifetime = 0.4f;           // seconds a point of the path lasts
    float width = 0.4f;              // world units across, at a new point
    float endWidth = 0.f;            // of width, at the end of a point's life
    float alpha = 1.f;               // multiplies its colour
    float minVertexDistance = 0.1f;  // world units between points
    float maxJoin = 1.5f;            // world units: a longer step starts a new band
    std::string sprite;              // the picture across its width; empty: the system's own
};

// One live particle (positions and velocities in the simulation space).
struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0, lifetime = 1;
    float startSize = 1, rotation = 0, angularVelocity = 0;
    Color startColor;
    float trailDistance = 0;  // travelled since the last trail point
    int trailCount = 0;       // points in its trail ring
    int trailHead = 0;        // slot of the newest point
};

// Emits, simulates and draws particles. Simulation runs in Update (also headless), from the
// game clock (or real time with useUnscaledTime), with engine::LooksRandom, so runs repeat.
// Child systems (ParticleSystem components on descendants) play, stop and clear with it.
class ParticleSystem : public Renderer {
public:
    NERIVO_COMPONENT(ParticleSystem)
    NERIVO_REUSABLE(ParticleSystem)
    enum class Space { Local, World };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // Main.
    float duration = 5.f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.f;
    MinMax startLifetime{5.f};
    MinMax startSpeed{5.f};
    MinMax startSize{1.f};
    MinMax startRotation{0.f};    // degrees
    MinMax angularVelocity{0.f};  // degrees per second
    ParticleColor startColor;
    Color tint = Color::White();  // multiplies every particle as drawn (fades a whole system)
    Vec2 gravity{0, 0};           // world units per second squared
    float drag = 0.f;             // fraction of speed lost per second
    Space simulationSpace = Space::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10.f;     // particles per second
    float rateOverDistance = 0.f;  // particles per world unit the system moves
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    // Over lifetime.
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime = Gradient{{Color(1, 1, 1, 1), 0.f}, {Color(1, 1, 1, 0), 1.f}};
    LifetimeCurve sizeOverLifetime;
    ParticleTrails trails;
    ParticleRibbon ribbon;
    // Drawing.
    std::string sprite = "particle";
    BlendMode blend = BlendMode::Additive;

    // Starts (or resumes) emitting; a stopped system starts its cycle again.
    void Play(bool withChildren = true);
    // Stops emitting; StopEmitting lets the live particles finish their life.
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Stop(withChildren, StopEmitting).
    void StopEmitting(bool withChildren = true) { Stop(withChildren, StopBehavior::StopEmitting); }
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits count particles now (also when stopped).
    void Emit(int count);
    // Switches colour over lifetime on or off / replaces its gradient, at run time.
    void EnableColorOverLifetime(bool on) { colorOverLifetimeEnabled = on; }
    void SetColorOverLifetime(const Gradient& g) { colorOverLifetime = g; }

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    bool IsStopped() const { return !playing_ && particles_.empty() && ribbonCount_ == 0; }
    // Emitting, or particles still alive (in this system or, withChildren, a child).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // A particle's position in world space.
    Vec3 WorldPosition(const Particle& p) const;
    // The points of the ribbon, newest first (k from 0 to RibbonPointCount() - 1), in world
    // space; joined: the band runs on from this point to the next older one.
    struct RibbonPoint {
        Vec3 position;
        float age = 0;
        bool joined = false;
    };
    int RibbonPointCount() const { return ribbonCount_; }
    const RibbonPoint& RibbonPointAt(int k) const;
    // Seconds into the current cycle.
    float Time() const { return time_; }
    // The current colour and size of a particle.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances the simulation by dt seconds (Update does this every frame).
    void Simulate(float dt);

    void Awake() override;
    // The particle pool and the picture names' room, when the copy is made.
    void MakeRoom(const Component& source) override;
    void Update() override;
    Bounds WorldBounds() const override;
    void Submit(DrawList& list, const Camera& camera) const override;

private:
    void EmitOne(Vec3 worldShift = {});
    void EmitAlongTheWay(Vec3 from, Vec3 to, float before, int count);
    void SimulateRibbon(float dt);
    void AddRibbonPoint(Vec3 at);
    int RibbonSegmentCount(bool live) const;
    void SubmitRibbon(DrawList::Mesh& m, bool live, const TextureRegion& region) const;
    void Reserve();
    void Restart();
    void RemoveAt(size_t i);
    Vec3 TrailPoint(const Particle& p, int k) const;  // k = 0: newest

    struct TrailPointData {
        Vec3 position;
        float age;
    };
    std::vector<Particle> particles_;
    std::vector<TrailPointData> trailPoints_;  // kMaxPoints per particle slot
    std::vector<int> burstCyclesDone_;
    std::vector<RibbonPoint> ribbonPoints_;  // a ring of kMaxPoints
    int ribbonHead_ = 0, ribbonCount_ = 0;
    float time_ = 0, sincePlay_ = 0, emitAccumulator_ = 0, distanceAccumulator_ = 0;
    Vec3 lastPosition_{};
    bool hasLastPosition_ = false;
    bool playing_ = false, emitting_ = false;
    Vec3 boundsMin_{}, boundsMax_{};
    Vec3 ribbonMin_{}, ribbonMax_{};
    mutable const SpriteFrame* frame_ = nullptr;
    mutable const SpriteFrame* ribbonFrame_ = nullptr;
    mutable uint64_t frameGeneration_ = 0;
    mutable std::string frameName_, ribbonFrameName_;
};

}  // namespace engine
