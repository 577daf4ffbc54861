#pragma once
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

class b2Body;

namespace engine {

class Collider;

enum class BodyType { Dynamic, Kinematic, Static };

// A physics body. Colliders on its object and on descendants without a body of their own
// are attached to it. Velocities are in world units per second; angular velocity in
// degrees per second. Units of force: mass × units / s².
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    // The settings of o, on a body that is not made (a spawn reusing a removed copy); the
    // lists keep their room.
    Rigidbody& operator=(const Rigidbody& o);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Rigidbody>(*this); }
    NERIVO_REUSABLE(Rigidbody)
    ~Rigidbody() override;
    // Room in its lists for every collider below the source's object.
    void MakeRoom(const Component& source) override;

    BodyType BodyKind() const { return type_; }
    void SetBodyType(BodyType t);
    float Mass() const { return mass_; }
    void SetMass(float m);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float d);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    // Constraints: frozen axes keep their position and get no velocity along them.
    void SetFreezePosition(bool x, bool y);
    bool FreezePositionX() const { return freezeX_; }
    bool FreezePositionY() const { return freezeY_; }
    void SetFreezeRotation(bool on);
    bool FreezeRotation() const { return freezeRot_; }
    // Continuous collision for fast bodies.
    void SetBullet(bool on);
    // A kinematic body that follows its object (it makes the body kinematic): game code moves
    // the object, as it would a static collider's, and before each step the body is given the
    // velocity that takes it there by the step's end. Box2D then moves it inside its step, so
    // what it sweeps through meets it (a fast body does not pass through a moving wall) and its
    // shapes are brought up to date with the rest of the step's work. A jump farther than
    // Box2D lets a body go in one step is a teleport. The object leads: the body's place is
    // not written back to it.
    void SetFollowObject(bool on);
    bool FollowsObject() const { return follow_; }

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // World position of the body (the object's position).
    Vec2 Position() const;
    // A force applied over the next physics step (its impulse is force × step length).
    void AddForce(Vec2 force);
    // An instant change of momentum.
    void AddImpulse(Vec2 impulse);
    // Whether the body takes part in the simulation (switched off: it neither moves nor touches).
    void SetSimulated(bool on);
    bool Simulated() const { return simulated_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine internals.
    b2Body* Body() const { return body_; }
    void AttachCollider(Collider* c);
    void DetachCollider(Collider* c);
    void UpdateMass();
    // Object -> body, when game code moved the object: a follower, before a step of dt
    // seconds, by velocity; otherwise (and with dt 0) the body is put there.
    void PushTransform(float dt = 0);
    void PullTransform();  // body -> object, after a step
    void ApplyConstraints();

private:
    // The settings a copy takes (a new one and one brought back alike); none of the state.
    void TakeSettings(const Rigidbody& o);
    void CreateBody();
    void DestroyBody();

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.f;
    float gravityScale_ = 1.f;
    float linearDrag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool freezeX_ = false, freezeY_ = false, freezeRot_ = false, bullet_ = false;
    bool simulated_ = true;
    bool follow_ = false;
    bool following_ = false;  // a follower carried by velocity over the coming step
    Vec2 frozenPos_{};
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;
    // CreateBody's and DestroyBody's lists of colliders, kept so they stop allocating.
    std::vector<Collider*> found_, releasing_;
    uint64_t syncedVersion_ = 0;
};

}  // namespace engine
