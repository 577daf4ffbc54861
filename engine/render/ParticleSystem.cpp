/*
 * Simulates and draws particles with optional trails and a ribbon behind the system. Update hands
 * the frame's time to Simulate, which ages the ribbon, emits what rates and bursts owe, then moves
 * or removes the particles and gathers their bounds for WorldBounds. Live particles sit packed in
 * particles_, and particle i owns the i-th block of trailPoints_, so a particle may only change
 * its index together with its block. Trails and ribbon are rings read backwards from a head index.
 * Reserve must run before anything is emitted, since it sizes these buffers.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LooksRandom.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

// Calls fn on every ParticleSystem below `o` (not on o itself), depth first.
template <class F>
void EachChildSystem(const GameObject& o, F&& fn) {
    for (int i = 0; i < o.ChildCount(); ++i) {
        GameObject* c = o.Child(i);
        for (int k = 0; k < c->ComponentCount(); ++k)
            if (auto* ps = dynamic_cast<ParticleSystem*>(&c->ComponentAt(k))) fn(*ps);
        EachChildSystem(*c, fn);
    }
}
}  // namespace

float MinMax::Sample() const {
    // Equal ends return the value without drawing a random number.
    return min == max ? min : LooksRandom::Range(min, max);
}

Color ParticleColor::Sample() const {
    if (mode == Mode::RandomFromGradient) return gradient.Evaluate(LooksRandom::Value());
    return color;
}

// Brings the buffers in line with the public settings, which may change between calls, so the
// entry points that emit call it first. Trail storage holds a full block for each particle
// allowed, which lets a block be found by plain multiplication. The burst counters need one entry
// per burst, because Simulate walks both lists with the same index.
void ParticleSystem::Reserve() {
    maxParticles = std::clamp(maxParticles, 0, 100000);
    const size_t cap = static_cast<size_t>(maxParticles);
    if (particles_.capacity() < cap) particles_.reserve(cap);
    if (trails.enabled && trailPoints_.size() < cap * ParticleTrails::kMaxPoints)
        trailPoints_.resize(cap * ParticleTrails::kMaxPoints);
    if (burstCyclesDone_.size() != bursts.size()) burstCyclesDone_.assign(bursts.size(), 0);
    if (ribbon.enabled && ribbonPoints_.empty()) ribbonPoints_.resize(ParticleRibbon::kMaxPoints);
}

// Reserves room for the names as well, so that Submit can copy them later without allocating while
// their length stays the same.
void ParticleSystem::MakeRoom(const Component&) {
    Reserve();
    frameName_.reserve(sprite.size());
    ribbonFrameName_.reserve(ribbon.sprite.size());
}

void ParticleSystem::Awake() {
    Reserve();
    if (playOnAwake) Play(false);
}

// Resets the emission clock and counters but leaves live particles and ribbon points alone.
// Forgetting the last position matters when the system was moved while stopped: otherwise
// rateOverDistance would emit for the whole jump.
void ParticleSystem::Restart() {
    time_ = 0;
    sincePlay_ = 0;
    emitAccumulator_ = distanceAccumulator_ = 0;
    burstCyclesDone_.assign(bursts.size(), 0);
    hasLastPosition_ = false;
}

// While already emitting, a second Play does not restart the cycle. The children get false because
// EachChildSystem already descends to every depth; passing true would visit deeper systems
// repeatedly.
void ParticleSystem::Play(bool withChildren) {
    if (!emitting_) Restart();
    Reserve();
    playing_ = emitting_ = true;
    if (withChildren) EachChildSystem(gameObject(), [](ParticleSystem& c) { c.Play(false); });
}

// Ends emission only, unless asked to clear. Simulate does not look at playing_, so the particles
// left over still move and age until their lifetime is up.
void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    playing_ = emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) {
        particles_.clear();
        ribbonCount_ = 0;
    }
    if (withChildren)
        EachChildSystem(gameObject(), [behavior](ParticleSystem& c) { c.Stop(false, behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    ribbonCount_ = 0;
    if (withChildren) EachChildSystem(gameObject(), [](ParticleSystem& c) { c.Clear(false); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (emitting_ || !particles_.empty() || ribbonCount_ > 0) return true;
    bool alive = false;
    if (withChildren)
        EachChildSystem(gameObject(),
                        [&alive](ParticleSystem& c) { alive = alive || c.IsAlive(false); });
    return alive;
}

void ParticleSystem::Emit(int count) {
    Reserve();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne(Vec3 worldShift) {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // The lower bound keeps age / lifetime in ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(startLifetime.Sample(), 1e-3f);
    float speed = startSpeed.Sample();
    p.startSize = std::max(startSize.Sample(), 0.f);
    p.rotation = startRotation.Sample();
    p.angularVelocity = angularVelocity.Sample();
    p.startColor = startColor.Sample();
    // Position and direction in the system's own space (up is +y).
    Vec2 pos{}, dir{0, 1};
    // Turns a direction by a random angle of up to shape.angle degrees to either side; a turn of
    // +90 degrees takes (0, 1) to (-1, 0).
    auto spread = [this](Vec2 up) {
        float a = LooksRandom::Range(-shape.angle, shape.angle) * kDegToRad;
        return Vec2{up.x * std::cos(a) - up.y * std::sin(a),
                    up.x * std::sin(a) + up.y * std::cos(a)};
    };
    switch (shape.kind) {
        case ParticleShape::Kind::Point:
            dir = spread({0, 1});
            break;
        case ParticleShape::Kind::Circle: {
            float a = LooksRandom::Range(0.f, 2.f * std::numbers::pi_v<float>);
            // The square root spreads particles evenly over the area instead of crowding the
            // centre: a random value of 0.25 gives half the radius, and the disc within half the
            // radius is a quarter of the area.
            float r = shape.radius * std::sqrt(LooksRandom::Value());
            dir = {std::cos(a), std::sin(a)};
            pos = dir * r;
            break;
        }
        case ParticleShape::Kind::Cone:
            pos = {LooksRandom::Range(-shape.radius, shape.radius), 0};
            dir = spread({0, 1});
            break;
        case ParticleShape::Kind::Edge:
            pos = {LooksRandom::Range(-shape.radius, shape.radius), 0};
            dir = {0, 1};
            break;
    }
    if (shape.randomDirection) {
        float a = LooksRandom::Range(0.f, 2.f * std::numbers::pi_v<float>);
        dir = {std::cos(a), std::sin(a)};
    }
    Vec3 local{pos, 0};
    Vec3 vel{dir * speed, 0};
    // In world space the transform is applied once, at birth, so moving the system later does not
    // drag its particles along. In local space the particle keeps its own coordinates, worldShift
    // plays no part, and the transform is applied when drawing.
    if (simulationSpace == Space::World) {
        const Mat4& m = transform().LocalToWorld();
        p.position = m.MultiplyPoint(local) + worldShift;
        p.velocity = m.MultiplyVector(vel);
    } else {
        p.position = local;
        p.velocity = vel;
    }
    particles_.push_back(p);
    // The block may still hold points of a particle that died, so head and count start afresh with
    // the birth place as the only point.
    if (trails.enabled) {
        Particle& q = particles_.back();
        size_t slot = particles_.size() - 1;
        trailPoints_[slot * ParticleTrails::kMaxPoints] = {q.position, 0};
        q.trailCount = 1;
        q.trailHead = 0;
    }
}

void ParticleSystem::EmitAlongTheWay(Vec3 from, Vec3 to, float before, int count) {
    // The k-th particle is due where the emitted count reaches k: spread along the frame's
    // way, not heaped where the system stands at its end (fast emitters would leave beads).
    const float due = static_cast<float>(count) - before;  // the count added this frame
    const bool spread = simulationSpace == Space::World && due > 0;
    for (int k = 1; k <= count; ++k) {
        // With before = 0.5 and count = 3, due is 2.5 and the particles fall at 0.2, 0.6 and 1.0
        // of the way. EmitOne places them at the end position, so the shift passed on leads back
        // towards the start: 80% of the way for the first.
        const float along =
            spread ? std::clamp((static_cast<float>(k) - before) / due, 0.f, 1.f) : 1.f;
        EmitOne((from - to) * (1.f - along));
    }
}

// Fills the gap with the last particle instead of moving all that follow, so the order is not kept
// and index i holds a different particle afterwards. The trail block is copied whole, since
// trailHead counts from the start of the block and stays right only then.
void ParticleSystem::RemoveAt(size_t i) {
    size_t last = particles_.size() - 1;
    if (i != last) {
        particles_[i] = particles_[last];
        if (trails.enabled) {
            auto src = trailPoints_.begin() +
                       static_cast<std::ptrdiff_t>(last * ParticleTrails::kMaxPoints);
            std::copy(
                src, src + ParticleTrails::kMaxPoints,
                trailPoints_.begin() + static_cast<std::ptrdiff_t>(i * ParticleTrails::kMaxPoints));
        }
    }
    particles_.pop_back();
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? clock().UnscaledDeltaTime() : clock().DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that a NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    Reserve();
    SimulateRibbon(dt);  // before a new point is added: it starts at age 0
    if (emitting_) {
        sincePlay_ += dt;
        // The delay is read as it runs, so it may be set after the system started playing.
        if (sincePlay_ >= startDelay) {
            time_ += dt;
            // The fraction is carried over, so slow rates still come out right: at 50 per second
            // and 0.016 s a frame, the sum is 0.8 and nothing is emitted, then 1.6, which emits
            // one and keeps 0.6.
            emitAccumulator_ += std::max(rateOverTime, 0.f) * dt;
            const int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(n);
            for (int k = 0; k < n; ++k) EmitOne();
            Vec3 here = transform().Position();
            // Works like the rate over time, but counts the way travelled. The first frame after a
            // restart only records the position, as there is no way to measure yet.
            if (rateOverDistance > 0 && hasLastPosition_) {
                const float before = distanceAccumulator_;
                distanceAccumulator_ += (here - lastPosition_).Length() * rateOverDistance;
                const int along = static_cast<int>(distanceAccumulator_);
                distanceAccumulator_ -= static_cast<float>(along);
                EmitAlongTheWay(lastPosition_, here, before, along);
            }
            lastPosition_ = here;
            hasLastPosition_ = true;
            if (ribbon.enabled) AddRibbonPoint(here);
            // Bursts that fell due, then the end of the cycle (a looping one starts over).
            for (int pass = 0; pass < 2; ++pass) {
                for (size_t b = 0; b < bursts.size(); ++b) {
                    const ParticleBurst& burst = bursts[b];
                    int& done = burstCyclesDone_[b];
                    // A long frame catches up on several repeats: with time 0.5, interval 0.2 and
                    // 3 cycles, the repeats are due at 0.5, 0.7 and 0.9, so a first look at time_
                    // = 0.75 fires two. An interval of 0 fires all cycles together.
                    while (done < std::max(burst.cycles, 1) &&
                           burst.time + static_cast<float>(done) * std::max(burst.interval, 0.f) <=
                               time_) {
                        for (int k = 0; k < burst.count; ++k) EmitOne();
                        ++done;
                    }
                }
                if (time_ < duration) break;
                if (!looping || duration <= 0) {
                    emitting_ = false;
                    break;
                }
                time_ = std::fmod(time_, duration);
                burstCyclesDone_.assign(bursts.size(), 0);
            }
        }
    }

    const Vec3 g{gravity, 0};
    // Drag 2 with a step of 0.1 s keeps 0.8 of the velocity. The floor at 0 stops strong drag in a
    // long frame from turning the velocity round.
    const float keep = std::max(0.f, 1.f - drag * dt);
    const bool trail = trails.enabled;
    const float minDist = std::max(trails.minVertexDistance, 1e-4f);
    // Starts inside out, with the minimum above the maximum. If no particle survives the loop it
    // stays that way, and WorldBounds recognises this as having no particle bounds.
    Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    // The index moves on only for survivors: RemoveAt puts the last particle at i, and that one
    // has not been stepped yet.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            RemoveAt(i);
            continue;
        }
        p.velocity = (p.velocity + g * dt) * keep;
        Vec3 step = p.velocity * dt;
        p.position += step;
        p.rotation += p.angularVelocity * dt;
        if (trail) {
            // The k-th newest point lies k places behind the head. Adding kMaxPoints before the
            // remainder keeps the index from going negative: with the head at 1 and k = 3, the
            // slot is kMaxPoints - 2.
            TrailPointData* ring = &trailPoints_[i * ParticleTrails::kMaxPoints];
            for (int k = 0; k < p.trailCount; ++k)
                ring[(p.trailHead - k + ParticleTrails::kMaxPoints) % ParticleTrails::kMaxPoints]
                    .age += dt;
            // Old points fall off the tail.
            while (p.trailCount > 0 &&
                   ring[(p.trailHead - (p.trailCount - 1) + ParticleTrails::kMaxPoints) %
                        ParticleTrails::kMaxPoints]
                           .age > trails.lifetime)
                --p.trailCount;
            p.trailDistance += step.Length();
            // Steps add up until they are worth a point: at a minimum distance of 0.1 and steps of
            // 0.04, the third step records one. A trail whose points have all expired gets a new
            // one at once, whatever the distance.
            if (p.trailDistance >= minDist || p.trailCount == 0) {
                p.trailDistance = 0;
                p.trailHead = (p.trailHead + 1) % ParticleTrails::kMaxPoints;
                ring[p.trailHead] = {p.position, 0};
                // When the ring is full, the advancing head has just overwritten the oldest point,
                // so the count stays at its maximum.
                p.trailCount = std::min(p.trailCount + 1, ParticleTrails::kMaxPoints);
            }
            for (int k = 0; k < p.trailCount; ++k) {
                const Vec3& q = ring[(p.trailHead - k + ParticleTrails::kMaxPoints) %
                                     ParticleTrails::kMaxPoints]
                                    .position;
                mn = {std::min(mn.x, q.x), std::min(mn.y, q.y), std::min(mn.z, q.z)};
                mx = {std::max(mx.x, q.x), std::max(mx.y, q.y), std::max(mx.z, q.z)};
            }
        }
        float r = p.startSize * 0.5f;
        mn = {std::min(mn.x, p.position.x - r), std::min(mn.y, p.position.y - r),
              std::min(mn.z, p.position.z)};
        mx = {std::max(mx.x, p.position.x + r), std::max(mx.y, p.position.y + r),
              std::max(mx.z, p.position.z)};
        ++i;
    }
    boundsMin_ = mn;
    boundsMax_ = mx;
    // Falls only when emission has ended and the last particle and ribbon point are gone.
    if (!emitting_ && particles_.empty() && ribbonCount_ == 0) playing_ = false;
}

void ParticleSystem::AddRibbonPoint(Vec3 at) {
    if (ribbonPoints_.empty()) return;
    constexpr int kMax = ParticleRibbon::kMaxPoints;
    float step = 0;
    if (ribbonCount_ > 0) {
        step = (at - ribbonPoints_[static_cast<size_t>(ribbonHead_)].position).Length();
        // Measured from the last recorded point, not from the last frame, so slow movement adds a
        // point too once it has come far enough.
        if (step < std::max(ribbon.minVertexDistance, 1e-4f)) return;
    }
    // Across a stop and a new start the band runs on from where it ended, as the path did
    // (two bands side by side would show the water between them as a dark seam).
    const bool joined = ribbonCount_ > 0 && step <= ribbon.maxJoin;
    // The joined flag belongs to the newer point of a pair and tells whether the band runs from it
    // to the next older one. A jump longer than maxJoin is still recorded, but leaves a gap.
    ribbonHead_ = (ribbonHead_ + 1) % kMax;
    ribbonPoints_[static_cast<size_t>(ribbonHead_)] = {at, 0.f, joined};
    ribbonCount_ = std::min(ribbonCount_ + 1, kMax);
}

void ParticleSystem::SimulateRibbon(float dt) {
    if (ribbonCount_ == 0) return;
    Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    int live = 0;
    for (int k = 0; k < ribbonCount_; ++k) {
        RibbonPoint& p = ribbonPoints_[static_cast<size_t>(
            (ribbonHead_ - k + ParticleRibbon::kMaxPoints) % ParticleRibbon::kMaxPoints)];
        p.age += dt;
        if (p.age > ribbon.lifetime) break;  // older points are older still
        ++live;
        mn = {std::min(mn.x, p.position.x), std::min(mn.y, p.position.y),
              std::min(mn.z, p.position.z)};
        mx = {std::max(mx.x, p.position.x), std::max(mx.y, p.position.y),
              std::max(mx.z, p.position.z)};
    }
    // Drops the tail from the first expired point on. The slots themselves stay as they are until
    // the head comes round and overwrites them.
    ribbonCount_ = live;
    const float r = ribbon.width * 0.5f;
    ribbonMin_ = {mn.x - r, mn.y - r, mn.z};
    ribbonMax_ = {mx.x + r, mx.y + r, mx.z};
}

// Index 0 is the newest point, and k must stay below ribbonCount_, because the slots beyond hold
// expired points.
const ParticleSystem::RibbonPoint& ParticleSystem::RibbonPointAt(int k) const {
    return ribbonPoints_[static_cast<size_t>((ribbonHead_ - k + ParticleRibbon::kMaxPoints) %
                                             ParticleRibbon::kMaxPoints)];
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == Space::World ? p.position : transform().TransformPoint(p.position);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = p.startColor;
    // The ratio stays below 1 for a simulated particle, since Simulate removes it when its age
    // reaches its lifetime.
    if (colorOverLifetimeEnabled) c = c * colorOverLifetime.Evaluate(p.age / p.lifetime);
    return c * tint;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.startSize * std::max(sizeOverLifetime.Evaluate(p.age / p.lifetime), 0.f);
}

Vec3 ParticleSystem::TrailPoint(const Particle& p, int k) const {
    // The slot is worked out from the particle's address, so p must refer to an element of
    // particles_ itself; a copy would give a meaningless index.
    size_t slot = static_cast<size_t>(&p - particles_.data());
    return trailPoints_[slot * ParticleTrails::kMaxPoints +
                        static_cast<size_t>((p.trailHead - k + ParticleTrails::kMaxPoints) %
                                            ParticleTrails::kMaxPoints)]
        .position;
}

Bounds ParticleSystem::WorldBounds() const {
    const bool hasRibbon = ribbonCount_ > 0;
    if (particles_.empty() || boundsMin_.x > boundsMax_.x) {
        if (!hasRibbon) return {transform().Position(), {}};
        Bounds b = Bounds::FromMinMax(ribbonMin_, ribbonMax_);
        b.Encapsulate(transform().Position());
        return b;
    }
    Bounds b;
    if (simulationSpace == Space::World) {
        b = Bounds::FromMinMax(boundsMin_, boundsMax_);
    } else {
        const Mat4& m = transform().LocalToWorld();
        b = Bounds{m.MultiplyPoint(boundsMin_), {}};
        // All eight corners are transformed, because under a rotation the two extreme corners
        // alone no longer span the box. The bits of i choose the corner; i = 0 is boundsMin_,
        // which the box started from.
        for (int i = 1; i < 8; ++i)
            b.Encapsulate(m.MultiplyPoint({(i & 1) ? boundsMax_.x : boundsMin_.x,
                                           (i & 2) ? boundsMax_.y : boundsMin_.y,
                                           (i & 4) ? boundsMax_.z : boundsMin_.z}));
    }
    if (hasRibbon) {
        b.Encapsulate(ribbonMin_);
        b.Encapsulate(ribbonMax_);
        // While emitting, the band reaches up to where the system stands now, which may lie beyond
        // the last recorded point.
        b.Encapsulate(transform().Position());
    }
    return b;
}

// Counts the quads that SubmitRibbon will write, and must follow the same rules, since Submit
// reserves six indices for each. Four recorded points with one gap give 2 segments, and a live
// head within maxJoin makes 3, so 18 indices. The flag of the oldest point is ignored, as its
// older neighbour is gone.
int ParticleSystem::RibbonSegmentCount(bool live) const {
    int joined = 0;
    for (int k = 0; k < ribbonCount_; ++k)
        if (RibbonPointAt(k).joined && k + 1 < ribbonCount_) ++joined;
    if (live && ribbonCount_ > 0 &&
        (transform().Position() - RibbonPointAt(0).position).Length() <= ribbon.maxJoin)
        ++joined;
    return joined;
}

void ParticleSystem::SubmitRibbon(DrawList::Mesh& m, bool live, const TextureRegion& region) const {
    // Newest first: the live head where the system stands now, then the recorded points.
    const int count = ribbonCount_ + (live ? 1 : 0);
    auto point = [&](int k) -> Vec3 {
        if (!live) return RibbonPointAt(k).position;
        return k == 0 ? transform().Position() : RibbonPointAt(k - 1).position;
    };
    auto age = [&](int k) {
        if (!live) return RibbonPointAt(k).age;
        return k == 0 ? 0.f : RibbonPointAt(k - 1).age;
    };
    // The band runs on from point k to point k + 1.
    auto joinedToOlder = [&](int k) {
        if (k + 1 >= count) return false;
        if (live && k == 0) return (point(0) - point(1)).Length() <= ribbon.maxJoin;
        return RibbonPointAt(live ? k - 1 : k).joined;
    };
    const float life = std::max(ribbon.lifetime, 1e-4f);
    // Uses the plain colour rather than a Sample, so a random start colour does not affect the
    // band.
    const Color base = startColor.color * tint;
    const float u = (region.uv.min.x + region.uv.max.x) * 0.5f;
    const float v0 = region.uv.min.y, v1 = region.uv.max.y;
    uint32_t v = 0;
    for (int k = 0; k < count; ++k) {
        const Vec3 q = point(k);
        const bool toNewer = k > 0 && joinedToOlder(k - 1);
        const bool toOlder = joinedToOlder(k);
        // The band's direction here: along both neighbours where it runs on to both.
        Vec2 d = ((toNewer ? point(k - 1) : q) - (toOlder ? point(k + 1) : q)).xy();
        const float len = d.Length();
        // A point joined to neither side, or lying on top of its neighbours, has no direction and
        // takes +y instead of a division by zero.
        d = len > 1e-6f ? d * (1.f / len) : Vec2{0, 1};
        const Vec2 nrm{-d.y, d.x};
        const float t = std::clamp(age(k) / life, 0.f, 1.f);
        // The width runs from full at the newest point to the endWidth share at the end of life:
        // with width 2 and endWidth 0.5, the half width w goes from 1 over 0.75 at mid-life to
        // 0.5.
        const float w = ribbon.width * 0.5f * (1.f + (ribbon.endWidth - 1.f) * t);
        Color c = colorOverLifetimeEnabled ? base * colorOverLifetime.Evaluate(t) : base;
        c.a *= ribbon.alpha;
        const uint32_t col = DrawList::PackColor(c, blend);
        m.vertices[v] = {q.x + nrm.x * w, q.y + nrm.y * w, q.z, u, v1, col};
        m.vertices[v + 1] = {q.x - nrm.x * w, q.y - nrm.y * w, q.z, u, v0, col};
        v += 2;
    }
    uint32_t* idx = m.indices;
    for (int k = 0; k + 1 < count; ++k) {
        // Points beside a gap still have their two vertices, so point k is found at 2 * k whatever
        // gaps come before; only the quad is left out.
        if (!joinedToOlder(k)) continue;
        const uint32_t a = 2 * static_cast<uint32_t>(k);
        const uint32_t quad[6] = {a, a + 1, a + 3, a, a + 3, a + 2};
        idx = std::copy(quad, quad + 6, idx);
    }
}

void ParticleSystem::Submit(DrawList& list, const Camera&) const {
    const bool drawRibbon = ribbon.enabled && ribbonCount_ > 0;
    if (particles_.empty() && !drawRibbon) return;
    SpriteAtlas& atlas = SpriteAtlas::Main();
    // Names are resolved again when the atlas or a name changed (a new trail's pictures show
    // at once).
    if (frameGeneration_ != atlas.Generation() || frameName_ != sprite ||
        ribbonFrameName_ != ribbon.sprite) {
        frame_ = atlas.Find(sprite);
        ribbonFrame_ = ribbon.sprite.empty() ? nullptr : atlas.Find(ribbon.sprite);
        frameGeneration_ = atlas.Generation();
        frameName_ = sprite;
        ribbonFrameName_ = ribbon.sprite;
    }
    const TextureRegion region = frame_ ? frame_->region : atlas.White().region;
    const TextureRegion& white = atlas.White().region;
    // The ribbon lies beneath the particles; in their batch when its picture shares their page.
    if (drawRibbon) {
        const TextureRegion ribbonRegion = ribbonFrame_ ? ribbonFrame_->region : region;
        const bool live = emitting_;
        const int verts = 2 * (ribbonCount_ + (live ? 1 : 0));
        DrawList::Mesh rm = list.Add(ribbonRegion.texture, verts, 6 * RibbonSegmentCount(live));
        SubmitRibbon(rm, live, ribbonRegion);
        if (particles_.empty()) return;
    }
    // Trails draw from the white texel; they share the batch when it lives on the same page.
    const bool trail = trails.enabled && white.texture == region.texture;
    int trailVerts = 0, trailIdx = 0;
    if (trail)
        for (const Particle& p : particles_)
            if (p.trailCount > 0) {
                // The particle itself heads its trail, hence the extra point: 3 trail points make
                // 8 vertices and 3 quads, or 18 indices. Particles without trail points are
                // skipped here and in the drawing loop alike, which keeps the sums equal to what
                // is written.
                trailVerts += 2 * (p.trailCount + 1);
                trailIdx += 6 * p.trailCount;
            }
    const int n = static_cast<int>(particles_.size());
    DrawList::Mesh m = list.Add(region.texture, 4 * n + trailVerts, 6 * n + trailIdx);
    const bool local = simulationSpace == Space::Local;
    const Mat4& toWorld = transform().LocalToWorld();
    // Local particles grow with the object, judged by its x scale alone; the sizes of world-space
    // particles are taken as they are.
    const float scale = local ? std::fabs(transform().LossyScale().x) : 1.f;
    auto world = [&](Vec3 q) { return local ? toWorld.MultiplyPoint(q) : q; };
    // Next free vertex of the mesh. It runs on from the trails into the particle quads, so trails
    // come first in the index order.
    uint32_t v = 0;
    uint32_t* idx = m.indices;
    if (trail) {
        const float wu = white.uv.min.x, wv = white.uv.min.y;
        for (const Particle& p : particles_) {
            if (p.trailCount == 0) continue;
            Color pc = trails.inheritParticleColor ? ColorOf(p) : Color::White();
            float width = SizeOf(p) * scale * trails.widthMultiplier * 0.5f;
            const int count = p.trailCount + 1;  // the particle itself, then its trail
            Vec3 prev = world(p.position);
            for (int k = 0; k < count; ++k) {
                Vec3 q = k == 0 ? prev : world(TrailPoint(p, k - 1));
                Vec3 next = k + 1 < count ? world(TrailPoint(p, k)) : q;
                // The last point has nothing after it and takes the direction of the segment that
                // leads to it.
                Vec2 d = (k + 1 < count ? next - q : q - prev).xy().Normalized();
                Vec2 nrm{-d.y, d.x};
                // Runs from 0 at the particle to 1 at the oldest point, where the width reaches 0.
                // The count is at least 2 here, so the divisor is not zero.
                float t = static_cast<float>(k) / static_cast<float>(count - 1);
                float w = width * (1.f - t);
                uint32_t c = DrawList::PackColor(pc * trails.colorOverTrail.Evaluate(t), blend);
                m.vertices[v + 2 * static_cast<uint32_t>(k)] = {
                    q.x + nrm.x * w, q.y + nrm.y * w, q.z, wu, wv, c};
                m.vertices[v + 2 * static_cast<uint32_t>(k) + 1] = {
                    q.x - nrm.x * w, q.y - nrm.y * w, q.z, wu, wv, c};
                prev = q;
            }
            for (int k = 0; k + 1 < count; ++k) {
                uint32_t a = v + 2 * static_cast<uint32_t>(k);
                const uint32_t quad[6] = {a, a + 1, a + 3, a, a + 3, a + 2};
                idx = std::copy(quad, quad + 6, idx);
            }
            v += 2 * static_cast<uint32_t>(count);
        }
    }
    const Rect& uv = region.uv;
    for (const Particle& p : particles_) {
        Vec3 c = world(p.position);
        float h = SizeOf(p) * scale * 0.5f;
        float a = p.rotation * kDegToRad;
        // Half the size is folded into sine and cosine, so the corners below need only sums. At 90
        // degrees cs is 0 and sn is h, and the lower left corner lands at (+h, -h), a
        // counter-clockwise turn.
        float cs = std::cos(a) * h, sn = std::sin(a) * h;
        uint32_t col = DrawList::PackColor(ColorOf(p), blend);
        // Corners (-1,-1), (1,-1), (1,1), (-1,1) rotated.
        m.vertices[v + 0] = {c.x - cs + sn, c.y - sn - cs, c.z, uv.min.x, uv.min.y, col};
        m.vertices[v + 1] = {c.x + cs + sn, c.y + sn - cs, c.z, uv.max.x, uv.min.y, col};
        m.vertices[v + 2] = {c.x + cs - sn, c.y + sn + cs, c.z, uv.max.x, uv.max.y, col};
        m.vertices[v + 3] = {c.x - cs - sn, c.y - sn + cs, c.z, uv.min.x, uv.max.y, col};
        const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        idx = std::copy(quad, quad + 6, idx);
        v += 4;
    }
}

}  // namespace engine
