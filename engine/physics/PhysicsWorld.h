#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Scene;
class GameObject;
class Component;
class Collider;
class Rigidbody;
class Transform;

// What copies of object trees take in the physics world once awake: bodies, and fixtures by
// the kind of their shape.
struct PhysicsRoom {
    int bodies = 0, circles = 0, polygons = 0, edges = 0;
    PhysicsRoom& operator+=(const PhysicsRoom& o) {
        bodies += o.bodies;
        circles += o.circles;
        polygons += o.polygons;
        edges += o.edges;
        return *this;
    }
    // Each figure summed over the `count` largest of it among the rooms: what any `count`
    // of them take at most.
    static PhysicsRoom MostOf(std::vector<PhysicsRoom> rooms, int count);
    // What this takes beyond `had`, figure by figure (none where had is larger).
    PhysicsRoom Beyond(const PhysicsRoom& had) const {
        return {std::max(bodies - had.bodies, 0), std::max(circles - had.circles, 0),
                std::max(polygons - had.polygons, 0), std::max(edges - had.edges, 0)};
    }
    // Raises each figure to at least o's.
    void AtLeast(const PhysicsRoom& o) {
        bodies = std::max(bodies, o.bodies);
        circles = std::max(circles, o.circles);
        polygons = std::max(polygons, o.polygons);
        edges = std::max(edges, o.edges);
    }
};

// The 2D physics world (Box2D underneath). Box2D is never changed from inside its own step:
// contacts are collected during a step and delivered to components after it, and contact
// changes caused outside a step (a collider switched off) are delivered right after the change.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 Gravity() const;
    void SetGravity(Vec2 g);
    // Whether colliders of the two layers touch at all (all pairs touch by default). A change
    // applies to colliders already touching too (their contact ends at the next step).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;

    // The closest collider along a ray from origin in direction (any length) within distance,
    // on the layers of layerMask. Triggers are skipped unless hitTriggers.
    RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                       bool hitTriggers = false) const;

    // What a copy of the tree takes with every collider awake, inactive ones too: a body for
    // each Rigidbody and for each collider with none above it, a fixture for each shape.
    static PhysicsRoom RoomOf(const GameObject& tree);
    // Grows Box2D's memory and the world's lists for that much more alive at once, so that
    // what wakes later allocates nothing: bodies and fixtures are made and destroyed again
    // (bodies that take no part in the simulation, so the broad phase never sees them and
    // the world goes on exactly as it would have). Call it outside a step, in a frame that
    // makes fixtures anyway (the scene's build, a spawn): a fixture made has Box2D look for
    // new contacts at the next step's start, as those frames' own fixtures do then.
    void MakeRoom(const PhysicsRoom& room);

    // One physics step of dt game seconds (the scene calls it).
    void Step(float dt);
    // Velocity and position iterations per step.
    int velocityIterations = 8;
    int positionIterations = 3;

    // Where the time of the steps goes, summed over the steps timed (seconds), for the
    // benchmarks that weigh the engine's share of a step against Box2D's own.
    struct StepTimes {
        long steps = 0;
        double push = 0;    // bodies and moved static colliders brought up to their objects
        double moves = 0;   // of push, the time inside Box2D's b2Body::SetTransform
        double box2d = 0;   // b2World::Step itself
        double pull = 0;    // the bodies' new places written back to their objects
        double events = 0;  // begins and ends delivered to the components
        double stay = 0;    // stays delivered to the components
        // Inside the components' own contact callbacks (the game's work, which the delivery
        // figures above leave out).
        double callbacks = 0;
        long calls = 0;      // callbacks made inside the steps
        long stayCalls = 0;  // of them, the stays
        long moved = 0;      // b2Body::SetTransform calls made by the steps
        double Total() const { return push + box2d + pull + events + stay; }
    };
    // Times every step from now on into times (nullptr: no timing, the usual case).
    void TimeSteps(StepTimes* times) { times_ = times; }

    // Engine internals used by Rigidbody and Collider.
    b2World& World() { return *world_; }
    bool InStep() const { return inStep_; }
    // Places a body as game code moved its object (b2Body::SetTransform, timed with the steps).
    void MoveBody(b2Body& body, Vec2 at, float radians);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    // A static collider whose own body was just made where its object stands.
    void AddStatic(Collider* c);
    void RemoveStatic(Collider* c);
    // Called when a collider's fixtures go away: drop it from the live pairs.
    void ForgetCollider(Collider* c);
    // Called when an object's layer changed: its colliders are filtered again.
    void LayerChanged(GameObject& o);
    // Delivers contact events that were collected outside a step.
    void FlushEvents();
    int BodyCount() const;

    class Listener;
    // Two colliders touching. A collider of several shapes (a concave polygon, an edge chain)
    // touches through several Box2D contacts; the pair begins with the first and ends with
    // the last, so components see one begin and one end.
    struct Pair {
        Collider* a;
        Collider* b;
        int contacts;
        bool trigger;
        bool fresh;   // began in this step: no "stay" yet
        bool ending;  // a collider went away inside a callback; its end is on the way
    };
    enum class EventKind : uint8_t { Enter, Exit };
    struct Event {
        EventKind kind;
        bool trigger;
        Collider* a;
        Collider* b;
        Vec2 point, normal;  // normal from a towards b
        Vec2 velA, velB;
    };
    void Queue(const Event& e);
    // IsActiveAndEnabled, inlined for the contact delivery (it runs for every pair each step).
    static bool Receives(const Component& c);
    // Whether the component handles stays (a default handler was never called on it).
    static bool WantsTriggerStay(const Component& c) { return !c.noTriggerStay_; }
    static bool WantsCollisionStay(const Component& c) { return !c.noCollisionStay_; }

private:
    Pair* FindPair(Collider* a, Collider* b);
    void Deliver(const Event& e);
    void DeliverStay();
    void SyncBeforeStep(float dt);
    void SyncAfterStep();
    void TimedStep(float dt);

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::array<uint32_t, 32> matrix_;
    std::vector<Rigidbody*> bodies_;
    // Static colliders with their transforms at hand and the version last pushed: each step
    // looks at every one's version.
    struct Static {
        Collider* collider;
        const Transform* transform;
        uint64_t synced;
    };
    std::vector<Static> statics_;
    std::vector<Collider*> rebuild_;  // statics whose shapes are made anew before a step
    std::vector<Pair> pairs_;
    std::vector<Event> events_, delivering_;
    bool inStep_ = false;
    int flushDepth_ = 0;
    StepTimes* times_ = nullptr;
    StepTimes* timing_ = nullptr;  // times_ while a step is timed
};

}  // namespace engine
