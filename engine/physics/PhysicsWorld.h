#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/Collision.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Scene;
class GameObject;
class Component;
class Collider;
class Rigidbody;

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

    // One physics step of dt game seconds (the scene calls it).
    void Step(float dt);
    // Velocity and position iterations per step.
    int velocityIterations = 8;
    int positionIterations = 3;

    // Engine internals used by Rigidbody and Collider.
    b2World& World() { return *world_; }
    bool InStep() const { return inStep_; }
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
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

private:
    Pair* FindPair(Collider* a, Collider* b);
    void Deliver(const Event& e);
    void DeliverStay();
    void SyncBeforeStep();
    void SyncAfterStep();

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::array<uint32_t, 32> matrix_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> statics_;
    std::vector<Collider*> rebuild_;  // statics whose shapes are made anew before a step
    std::vector<Pair> pairs_;
    std::vector<Event> events_, delivering_;
    bool inStep_ = false;
    int flushDepth_ = 0;
};

}  // namespace engine
