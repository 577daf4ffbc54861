/*
 * Runs a scene's physics on Box2D. Each step pushes moved objects into their bodies, lets Box2D
 * simulate, pulls the new places back, and only then tells components about contacts. Box2D's
 * callbacks merely queue events; FlushEvents delivers them, and the list of live pairs turns
 * several shape contacts into one begin, repeated stays and one end. Two guards, inStep_ and
 * flushDepth_, keep delivery from starting inside a step or inside another delivery, because
 * callbacks may switch colliders off and so raise new events. Code that walks the pairs or events
 * therefore marks entries as dead and erases them later.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Gives nullptr for a fixture without user data, such as the temporary ones of MakeRoom, so
// callers have to test the result.
Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
Vec2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}
using SteadyClock = std::chrono::steady_clock;
double Seconds(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}
}  // namespace

// Box2D's callbacks: filtering by layers, and contact begin/end collected as events.
class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}

    // Replaces Box2D's own filter completely: the category and mask bits of a fixture have no
    // effect here, only the layer matrix does.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        if (!ca || !cb) return false;
        // Shapes of one compound body never touch each other. The null test matters: two colliders
        // without a body would otherwise compare equal and pass for parts of the same one.
        if (ca->AttachedRigidbody() && ca->AttachedRigidbody() == cb->AttachedRigidbody())
            return false;
        return w_.LayersCollide(ca->gameObject().Layer(), cb->gameObject().Layer());
    }

    void BeginContact(b2Contact* c) override { Record(c, EventKind::Enter); }
    void EndContact(b2Contact* c) override { Record(c, EventKind::Exit); }

private:
    void Record(b2Contact* c, EventKind kind) {
        Event e{};
        e.kind = kind;
        e.a = ColliderOf(c->GetFixtureA());
        e.b = ColliderOf(c->GetFixtureB());
        e.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        // Taken now because the solver may have changed the velocities, and the contact itself may
        // be gone, by the time the event is delivered. Triggers and ends carry zeros instead.
        if (kind == EventKind::Enter && !e.trigger) {
            b2WorldManifold m;
            c->GetWorldManifold(&m);
            // Box2D's normal points from fixture A to fixture B; Deliver flips it for A's side.
            e.normal = ToVec(m.normal);
            e.point = c->GetManifold()->pointCount > 0 ? ToVec(m.points[0]) : Vec2{};
            e.velA = ToVec(c->GetFixtureA()->GetBody()->GetLinearVelocity());
            e.velB = ToVec(c->GetFixtureB()->GetBody()->GetLinearVelocity());
        }
        w_.Queue(e);
    }
    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(0.f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)) {
    // One 32-bit row per layer, where bit b of row a means that a and b collide. All bits set lets
    // every pair touch.
    matrix_.fill(0xffffffffu);
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    events_.reserve(256);
    delivering_.reserve(256);
    pairs_.reserve(256);
}

// Takes the rooms by value because it sorts them anew for each figure. The sums may come from
// different rooms: with bodies 5, 1, 3 and circles 0, 4, 2, a count of 2 gives 8 bodies and 6
// circles, a bound that no two of them exceed.
PhysicsRoom PhysicsRoom::MostOf(std::vector<PhysicsRoom> rooms, int count) {
    PhysicsRoom most;
    // A negative count becomes 0, and a count above the number of rooms is cut to that number.
    const size_t n = std::min(rooms.size(), static_cast<size_t>(std::max(count, 0)));
    for (int PhysicsRoom::*figure : {&PhysicsRoom::bodies, &PhysicsRoom::circles,
                                     &PhysicsRoom::polygons, &PhysicsRoom::edges}) {
        std::sort(rooms.begin(), rooms.end(), [figure](const PhysicsRoom& a, const PhysicsRoom& b) {
            return a.*figure > b.*figure;
        });
        for (size_t i = 0; i < n; ++i) most.*figure += rooms[i].*figure;
    }
    return most;
}

namespace {
// Walks the tree downwards. The flag bodyAbove is passed by value, so a Rigidbody affects its own
// object and what is below it, but not its siblings.
void AddRoomOf(const GameObject& o, bool bodyAbove, PhysicsRoom& room) {
    bool body = bodyAbove;
    int colliders = 0;
    for (int i = 0; i < o.ComponentCount(); ++i) {
        const Component& c = o.ComponentAt(i);
        if (const auto* col = dynamic_cast<const Collider*>(&c)) {
            ++colliders;
            const int shapes = col->MostShapes();
            switch (col->Kind()) {
                case Collider::ShapeKind::Circle:
                    room.circles += shapes;
                    break;
                case Collider::ShapeKind::Edge:
                    room.edges += shapes;
                    break;
                case Collider::ShapeKind::Polygon:
                    room.polygons += shapes;
                    break;
            }
        } else if (dynamic_cast<const Rigidbody*>(&c)) {
            ++room.bodies;
            body = true;
        }
    }
    // Decided after the loop, since a Rigidbody may come later in the component list than the
    // colliders it carries. An object with two colliders counts 1 body with a Rigidbody on it, and
    // 2 with none on it or above.
    if (!body) room.bodies += colliders;  // each its own static body
    for (int i = 0; i < o.ChildCount(); ++i) AddRoomOf(*o.Child(i), body, room);
}
}  // namespace

PhysicsRoom PhysicsWorld::RoomOf(const GameObject& tree) {
    PhysicsRoom room;
    AddRoomOf(tree, false, room);
    return room;
}

void PhysicsWorld::MakeRoom(const PhysicsRoom& room) {
    const bool none =
        room.bodies <= 0 && room.circles <= 0 && room.polygons <= 0 && room.edges <= 0;
    // Box2D does not allow bodies to be made while its world is locked, so the request is dropped
    // then.
    if (none || world_->IsLocked()) return;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.enabled = false;
    std::vector<b2Body*> made;
    made.reserve(static_cast<size_t>(std::max(room.bodies, 1)));
    // At least one body is made even if only fixtures are asked for, because a fixture needs a
    // body to sit on.
    for (int i = 0; i < std::max(room.bodies, 1); ++i) made.push_back(world_->CreateBody(&def));
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2PolygonShape polygon;
    polygon.SetAsBox(0.5f, 0.5f);
    b2EdgeShape edge;
    edge.SetTwoSided({0, 0}, {1, 0});
    b2FixtureDef fd;
    fd.density = 0;
    const std::pair<const b2Shape*, int> kinds[] = {
        {&circle, room.circles}, {&polygon, room.polygons}, {&edge, room.edges}};
    for (const auto& [shape, count] : kinds) {
        fd.shape = shape;
        for (int i = 0; i < count; ++i)
            made[static_cast<size_t>(i) % made.size()]->CreateFixture(&fd);
    }
    // Destroyed only once all of them exist. Destroying each right after making it would reuse the
    // same memory and leave room for just one.
    for (b2Body* b : made) world_->DestroyBody(b);
    const size_t bodies = static_cast<size_t>(std::max(room.bodies, 0));
    bodies_.reserve(bodies_.size() + bodies);
    // A body may belong to a Rigidbody or to a static collider, so each list gets room for the
    // full number.
    statics_.reserve(statics_.size() + bodies);
    rebuild_.reserve(rebuild_.size() + bodies);
}

PhysicsWorld::~PhysicsWorld() {
    // listener_ is declared after world_ and so is destroyed first; without this the world would
    // hold dangling pointers while it is torn down.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

Vec2 PhysicsWorld::Gravity() const {
    return ToVec(world_->GetGravity());
}
void PhysicsWorld::SetGravity(Vec2 g) {
    world_->SetGravity({g.x, g.y});
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    // An unchanged setting stops here and spares the walk over every fixture below.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    // Both rows change together, which keeps the matrix symmetric and lets LayersCollide read just
    // one. Ignoring layers 1 and 3 clears bit 3 of row 1 and bit 1 of row 3.
    if (ignore) {
        matrix_[ua] &= ~(1u << b);
        matrix_[ub] &= ~(1u << a);
    } else {
        matrix_[ua] |= 1u << b;
        matrix_[ub] |= 1u << a;
    }
    // Box2D asks the filter only for new pairs: make it ask again for every fixture on the
    // two layers (contacts that are now ignored end at the next step).
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (Collider* c = ColliderOf(f)) {
                int layer = c->gameObject().Layer();
                if (layer == a || layer == b) f->Refilter();
            }
}

void PhysicsWorld::LayerChanged(GameObject& o) {
    for (int i = 0; i < o.ComponentCount(); ++i)
        if (auto* c = dynamic_cast<Collider*>(&o.ComponentAt(i))) c->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Layers outside 0 to 31 have no row, so they collide with everything; the test also keeps the
    // index and the shift in range.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

RaycastHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                 bool hitTriggers) const {
    struct Callback : b2RayCastCallback {
        uint32_t mask;
        bool triggers;
        RaycastHit hit;
        // Fractions run from 0 to 1, so the first accepted hit is always below this.
        float best = 2.f;
        float length;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n,
                            float fraction) override {
            Collider* c = ColliderOf(f);
            // Returning -1 tells Box2D to go on as if this fixture were not there.
            if (!c || (f->IsSensor() && !triggers)) return -1.f;
            if (!(mask & (1u << c->gameObject().Layer()))) return -1.f;
            if (fraction < best) {
                best = fraction;
                hit.collider = c;
                hit.point = ToVec(p);
                hit.normal = ToVec(n);
                // The fraction is a share of the whole ray: 0.25 along a ray of length 20 is a
                // distance of 5.
                hit.distance = fraction * length;
            }
            // Clips the ray at this hit. Box2D reports fixtures in no particular order, and this
            // spares it those farther away.
            return fraction;
        }
    };
    Vec2 d = direction.Normalized();
    // Box2D needs a ray of some length. Written as a negated comparison, the test turns away a NaN
    // distance too.
    if (d.SqrLength() == 0.f || !(distance > 0.f)) return {};
    // Keeps the end point finite when the caller passes infinity as the distance.
    distance = std::min(distance, 1e6f);
    Callback cb;
    cb.mask = mask;
    cb.triggers = hitTriggers;
    cb.length = distance;
    Vec2 end = origin + d * distance;
    world_->RayCast(&cb, {origin.x, origin.y}, {end.x, end.y});
    return cb.hit;
}

void PhysicsWorld::MoveBody(b2Body& body, Vec2 at, float radians) {
    // timing_ is set only during a timed step, so moves made between steps are not counted.
    if (!timing_) return body.SetTransform({at.x, at.y}, radians);
    const SteadyClock::time_point t0 = SteadyClock::now();
    body.SetTransform({at.x, at.y}, radians);
    timing_->moves += Seconds(t0, SteadyClock::now());
    ++timing_->moved;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    // Adding twice is harmless. The list holds plain pointers, so a body has to be removed before
    // its Rigidbody goes away.
    if (std::find(bodies_.begin(), bodies_.end(), rb) == bodies_.end()) bodies_.push_back(rb);
}
void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    std::erase(bodies_, rb);
}
void PhysicsWorld::AddStatic(Collider* c) {
    const Transform& t = c->transform();
    auto same = [c](const Static& s) { return s.collider == c; };
    if (auto it = std::find_if(statics_.begin(), statics_.end(), same); it != statics_.end())
        it->synced = t.Version();
    else
        statics_.push_back({c, &t, t.Version()});
}
void PhysicsWorld::RemoveStatic(Collider* c) {
    std::erase_if(statics_, [c](const Static& s) { return s.collider == c; });
}
int PhysicsWorld::BodyCount() const {
    return world_->GetBodyCount();
}

// Entries are blanked rather than erased, because FlushEvents may be walking delivering_ at this
// moment; Deliver skips blank ones. Exit events stay, as they are what ends a pair already begun.
void PhysicsWorld::ForgetCollider(Collider* c) {
    // A begin that was not delivered yet never will be: the shapes are gone.
    for (auto* list : {&events_, &delivering_})
        for (auto& e : *list)
            if (e.kind == EventKind::Enter && (e.a == c || e.b == c)) e.a = e.b = nullptr;
    // DeliverStay may be walking pairs_ by index up the call stack, so nothing is erased in this
    // case.
    if (flushDepth_ > 0) {
        // Inside a callback: the ends that Box2D just reported are queued and are delivered
        // when the callback returns. Until then the pair gets no "stay".
        for (auto& p : pairs_)
            if (p.a == c || p.b == c) p.ending = true;
        return;
    }
    // The ends were delivered already; anything left is stale.
    for (auto& p : pairs_)
        if (p.a == c || p.b == c) p.a = p.b = nullptr;
    std::erase_if(pairs_, [](const Pair& p) { return !p.a; });
}

void PhysicsWorld::Queue(const Event& e) {
    // Runs inside Box2D's callbacks, where the world is locked, so it does no more than store the
    // event.
    events_.push_back(e);
}

void PhysicsWorld::FlushEvents() {
    // A nested call returns at once; what it would have delivered is picked up by the next round
    // of the outer call, or by the flush that closes DeliverStay.
    if (inStep_ || flushDepth_ > 0) return;
    ++flushDepth_;
    // Callbacks may switch colliders off and so queue more events: run until none are left
    // (bounded, so a pathological loop of callbacks cannot hang the frame).
    for (int round = 0; round < 64 && !events_.empty(); ++round) {
        delivering_.clear();
        // Swapping lets callbacks append to events_ while this batch is being walked, and both
        // vectors keep their memory for the next round.
        delivering_.swap(events_);
        for (size_t i = 0; i < delivering_.size(); ++i) Deliver(delivering_[i]);
    }
    // Drops whatever is left after 64 rounds.
    events_.clear();
    --flushDepth_;
    // Pairs that ended, and (should Box2D not have reported an end) pairs of colliders that
    // went away inside a callback.
    std::erase_if(pairs_, [](const Pair& p) { return !p.a || p.ending; });
}

bool PhysicsWorld::Receives(const Component& c) {
    const GameObject* o = c.owner_;
    return c.enabled_ && !c.destroyed_ && o && o->ActiveInHierarchy() && !o->IsTemplate();
}

namespace {
bool Everyone(const Component&) {
    return true;
}

// Sends a callback to the components of the collider's object, and of its body's object
// when that is another one, those of them that want it. With times, the time spent inside the
// callbacks is added there.
template <class Fn>
void ToReceivers(Collider* self, PhysicsWorld::StepTimes* times, Fn fn,
                 bool (*wants)(const Component&) = Everyone) {
    auto send = [times, wants, &fn](Component& c) {
        // Tested before the clock starts, so components that do not want the callback add neither
        // time nor calls.
        if (!wants(c)) return;
        if (!times) return fn(c);
        const SteadyClock::time_point t0 = SteadyClock::now();
        fn(c);
        times->callbacks += Seconds(t0, SteadyClock::now());
        ++times->calls;
    };
    GameObject& o = self->gameObject();
    // The count and Receives are evaluated afresh for each component, since an earlier callback
    // may have removed, disabled or destroyed something.
    for (int i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (PhysicsWorld::Receives(c)) send(c);
    }
    Rigidbody* rb = self->AttachedRigidbody();
    // Without the second test, a collider on the same object as its body would have each callback
    // sent twice.
    if (rb && &rb->gameObject() != &o) {
        GameObject& ro = rb->gameObject();
        for (int i = 0; i < ro.ComponentCount(); ++i) {
            Component& c = ro.ComponentAt(i);
            if (PhysicsWorld::Receives(c)) send(c);
        }
    }
}

Collision MakeCollision(Collider* self, Collider* other, Vec2 point, Vec2 normal, Vec2 relVel) {
    Collision col;
    col.collider = other;
    col.otherCollider = self;
    col.gameObject = &other->gameObject();
    col.rigidbody = other->AttachedRigidbody();
    col.point = point;
    col.normal = normal;
    col.relativeVelocity = relVel;
    return col;
}
}  // namespace

// Matches the two colliders in either order. The pointer leads into pairs_ and is good only until
// that vector grows or is erased from.
PhysicsWorld::Pair* PhysicsWorld::FindPair(Collider* a, Collider* b) {
    for (Pair& p : pairs_)
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return &p;
    return nullptr;
}

void PhysicsWorld::Deliver(const Event& e) {
    // Copied out, because a callback below may end in ForgetCollider, which blanks the pointers in
    // the event itself.
    Collider* a = e.a;
    Collider* b = e.b;
    if (!a || !b) return;
    if (e.kind == EventKind::Enter) {
        if (Pair* p = FindPair(a, b); p && !p->ending) {
            ++p->contacts;  // another shape of a collider already touching
            return;
        }
        // Stored before the callbacks run, so that a collider switched off by one of them is found
        // here and marked as ending.
        pairs_.push_back({a, b, 1, e.trigger, true, false});
        if (e.trigger) {
            ToReceivers(a, timing_, [&](Component& c) { c.OnTriggerEnter(*b); });
            ToReceivers(b, timing_, [&](Component& c) { c.OnTriggerEnter(*a); });
        } else {
            // Each side gets its own view. If a falls at (0, -3) onto a resting b, the stored
            // normal is (0, -1): a receives normal (0, 1) and relative velocity (0, 3), b receives
            // both negated.
            Collision ca = MakeCollision(a, b, e.point, -e.normal, e.velB - e.velA);
            Collision cb = MakeCollision(b, a, e.point, e.normal, e.velA - e.velB);
            ToReceivers(a, timing_, [&](Component& c) { c.OnCollisionEnter(ca); });
            ToReceivers(b, timing_, [&](Component& c) { c.OnCollisionEnter(cb); });
        }
        return;
    }
    // Exit: only for a pair that was entered, and only when its last contact ends.
    Pair* it = FindPair(a, b);
    // A collider touching through three contacts counts up to 3, and only the third end gets past
    // this line. An end whose begin was dropped finds no pair and is ignored.
    if (!it || --it->contacts > 0) return;
    bool trigger = it->trigger;
    // Blanked before the callbacks, so the finished pair can no longer be found; FlushEvents
    // erases it at the end.
    it->a = it->b = nullptr;
    if (trigger) {
        ToReceivers(a, timing_, [&](Component& c) { c.OnTriggerExit(*b); });
        ToReceivers(b, timing_, [&](Component& c) { c.OnTriggerExit(*a); });
    } else {
        Collision ca = MakeCollision(a, b, {}, {}, {});
        Collision cb = MakeCollision(b, a, {}, {}, {});
        ToReceivers(a, timing_, [&](Component& c) { c.OnCollisionExit(ca); });
        ToReceivers(b, timing_, [&](Component& c) { c.OnCollisionExit(cb); });
    }
}

void PhysicsWorld::DeliverStay() {
    // Holds back any FlushEvents called from a stay callback until the loop is over.
    ++flushDepth_;
    size_t n = pairs_.size();
    // pairs_ does not grow here: events raised by the callbacks wait for the flush below.
    auto live = [this](size_t i) { return pairs_[i].a && !pairs_[i].ending; };
    for (size_t i = 0; i < n; ++i) {
        Pair p = pairs_[i];
        if (!live(i) || p.fresh) continue;
        if (p.trigger) {
            auto toA = [&](Component& c) { c.OnTriggerStay(*p.b); };
            auto toB = [&](Component& c) { c.OnTriggerStay(*p.a); };
            ToReceivers(p.a, timing_, toA, WantsTriggerStay);
            // Asks the real entry again, not the copy p: the first side's callbacks may have
            // switched one of the colliders off.
            if (live(i)) ToReceivers(p.b, timing_, toB, WantsTriggerStay);
        } else {
            Collision ca = MakeCollision(p.a, p.b, {}, {}, {});
            Collision cb = MakeCollision(p.b, p.a, {}, {}, {});
            auto toA = [&](Component& c) { c.OnCollisionStay(ca); };
            auto toB = [&](Component& c) { c.OnCollisionStay(cb); };
            ToReceivers(p.a, timing_, toA, WantsCollisionStay);
            if (live(i)) ToReceivers(p.b, timing_, toB, WantsCollisionStay);
        }
    }
    // Pairs that began in this step get their first stay in the next one.
    for (auto& p : pairs_) p.fresh = false;
    --flushDepth_;
    // Stay callbacks may have switched colliders off.
    FlushEvents();
}

void PhysicsWorld::SyncBeforeStep(float dt) {
    for (Rigidbody* rb : bodies_) {
        // Pushing comes first because it may give a following body a velocity, from which the
        // constraints then remove the frozen axes.
        rb->PushTransform(dt);
        rb->ApplyConstraints();
    }
    // Shapes that cannot be resized in place are made anew after the loop (that changes
    // statics_ and may deliver contact ends).
    rebuild_.clear();
    for (Static& s : statics_) {
        const uint64_t version = s.transform->Version();
        // An object that has not moved costs one comparison.
        if (version == s.synced) continue;
        s.synced = version;
        if (!s.collider->PushStaticTransform()) rebuild_.push_back(s.collider);
    }
    for (Collider* c : rebuild_) c->Rebuild();
}

void PhysicsWorld::SyncAfterStep() {
    for (Rigidbody* rb : bodies_) rb->PullTransform();
}

void PhysicsWorld::Step(float dt) {
    // With no time passing nothing happens at all: no sync, no stays, and queued events keep
    // waiting.
    if (dt <= 0.f) return;
    if (times_) return TimedStep(dt);
    SyncBeforeStep(dt);
    // While this is set FlushEvents does nothing, so no component code runs inside Box2D's step.
    inStep_ = true;
    world_->Step(dt, velocityIterations, positionIterations);
    inStep_ = false;
    // Comes before the delivery, so that callbacks see objects where the step has put them.
    SyncAfterStep();
    FlushEvents();
    DeliverStay();
}

// The same step as Step's, with a clock read between its parts; the delivery parts leave out
// the time inside the components' callbacks.
void PhysicsWorld::TimedStep(float dt) {
    StepTimes& t = *times_;
    // Switches on the clocks in MoveBody and ToReceivers for the length of this step.
    timing_ = times_;
    const SteadyClock::time_point t0 = SteadyClock::now();
    SyncBeforeStep(dt);
    const SteadyClock::time_point t1 = SteadyClock::now();
    inStep_ = true;
    world_->Step(dt, velocityIterations, positionIterations);
    inStep_ = false;
    const SteadyClock::time_point t2 = SteadyClock::now();
    SyncAfterStep();
    const SteadyClock::time_point t3 = SteadyClock::now();
    const double before = t.callbacks;
    FlushEvents();
    const SteadyClock::time_point t4 = SteadyClock::now();
    // The callbacks' share of the flush, taken off below: if the total rises from 2.0 to 2.3 while
    // the flush lasts 0.5, events grows by 0.2.
    const double inEvents = t.callbacks - before;
    const long callsBeforeStay = t.calls;
    DeliverStay();
    const SteadyClock::time_point t5 = SteadyClock::now();
    const double inStay = t.callbacks - before - inEvents;
    t.stayCalls += t.calls - callsBeforeStay;
    // Cleared so that moves and deliveries between steps are not charged to the figures.
    timing_ = nullptr;
    t.push += Seconds(t0, t1);
    t.box2d += Seconds(t1, t2);
    t.pull += Seconds(t2, t3);
    t.events += Seconds(t3, t4) - inEvents;
    t.stay += Seconds(t4, t5) - inStay;
    ++t.steps;
}

}  // namespace engine
