#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr float kDeg = 180.f / std::numbers::pi_v<float>;
// How far a follower goes by velocity in one step: half of what Box2D lets a body move in a
// step (more is cut short, and the velocity with it); a longer jump is a teleport.
constexpr float kFollowReach = 0.5f * b2_maxTranslation;
constexpr float kFollowTurn = 0.5f * b2_maxRotation;
b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        default:
            return b2_staticBody;
    }
}
}  // namespace

Rigidbody::Rigidbody(const Rigidbody& o) : Component(o) {
    TakeSettings(o);
}

void Rigidbody::TakeSettings(const Rigidbody& o) {
    type_ = o.type_;
    mass_ = o.mass_;
    gravityScale_ = o.gravityScale_;
    linearDrag_ = o.linearDrag_;
    angularDrag_ = o.angularDrag_;
    freezeX_ = o.freezeX_;
    freezeY_ = o.freezeY_;
    freezeRot_ = o.freezeRot_;
    bullet_ = o.bullet_;
    simulated_ = o.simulated_;
    follow_ = o.follow_;
}

Rigidbody& Rigidbody::operator=(const Rigidbody& o) {
    Component::operator=(o);
    TakeSettings(o);
    following_ = false;
    frozenPos_ = {};
    body_ = nullptr;
    colliders_.clear();
    found_.clear();
    releasing_.clear();
    syncedVersion_ = 0;
    return *this;
}

namespace {
// Colliders on an object and below it, inactive ones too.
size_t CollidersBelow(const GameObject& o) {
    size_t n = 0;
    for (int i = 0; i < o.ComponentCount(); ++i)
        if (dynamic_cast<const Collider*>(&o.ComponentAt(i))) ++n;
    for (int i = 0; i < o.ChildCount(); ++i) n += CollidersBelow(*o.Child(i));
    return n;
}
}  // namespace

void Rigidbody::MakeRoom(const Component& source) {
    // Each may attach to this body; CreateBody looks at all of them, DestroyBody trades its
    // list with the attached one.
    const size_t n = CollidersBelow(source.gameObject());
    colliders_.reserve(n);
    found_.reserve(n);
    releasing_.reserve(n);
}

Rigidbody::~Rigidbody() {
    DestroyBody();
}

void Rigidbody::CreateBody() {
    if (body_) return;
    PhysicsWorld& w = scene().physics();
    b2BodyDef def;
    def.type = ToB2(type_);
    Vec3 p = transform().Position();
    def.position.Set(p.x, p.y);
    def.angle = transform().RotationZ() / kDeg;
    def.gravityScale = gravityScale_;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRot_;
    def.bullet = bullet_;
    def.enabled = simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w.World().CreateBody(&def);
    frozenPos_ = {p.x, p.y};
    syncedVersion_ = transform().Version();
    w.AddBody(this);
    // Colliders of this object and of descendants without a body of their own move here.
    // Those not built yet (not enabled so far) build themselves on this body when enabled.
    found_.clear();
    gameObject().GetComponentsInChildren<Collider>(found_);
    for (Collider* c : found_)
        if (c->Built() && c->gameObject().GetComponentInParent<Rigidbody>() == this) c->Rebuild();
    found_.clear();
    UpdateMass();
}

void Rigidbody::DestroyBody() {
    if (!body_) return;
    PhysicsWorld& w = scene().physics();
    // Taken over rather than copied (a copy would allocate as a rock leaves): releasing a
    // collider detaches it from the list, which is empty by then. The two lists trade their
    // room, so neither allocates again (a body destroyed again from a callback below, while
    // the kept list is in use, takes a list of its own).
    std::vector<Collider*> own;
    std::vector<Collider*>& cols = releasing_.empty() ? releasing_ : own;
    cols.swap(colliders_);
    for (Collider* c : cols) c->Release();
    colliders_.clear();
    w.World().DestroyBody(body_);
    body_ = nullptr;
    w.RemoveBody(this);
    w.FlushEvents();
    // Colliders that stay on fall back to being static.
    if (!gameObject().IsPendingRemoval())
        for (Collider* c : cols)
            if (c->IsActiveAndEnabled()) c->Rebuild();
    cols.clear();
}

void Rigidbody::OnEnable() {
    CreateBody();
}
void Rigidbody::OnDisable() {
    DestroyBody();
}
void Rigidbody::OnDestroy() {
    DestroyBody();
}

void Rigidbody::AttachCollider(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
    UpdateMass();
}

void Rigidbody::DetachCollider(Collider* c) {
    std::erase(colliders_, c);
    UpdateMass();
}

void Rigidbody::UpdateMass() {
    if (!body_ || type_ != BodyType::Dynamic) return;
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    float computed = md.mass;
    // The body's mass is a setting, not a result of its shapes' area.
    md.I = computed > 0 ? md.I * mass_ / computed : 0.f;
    md.mass = mass_;
    body_->SetMassData(&md);
}

void Rigidbody::SetBodyType(BodyType t) {
    type_ = t;
    if (body_) {
        body_->SetType(ToB2(t));
        UpdateMass();
    }
}

void Rigidbody::SetMass(float m) {
    mass_ = m > 1e-6f ? m : 1e-6f;
    UpdateMass();
}

void Rigidbody::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        body_->SetAwake(true);
    }
}

void Rigidbody::SetLinearDrag(float d) {
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody::SetFreezePosition(bool x, bool y) {
    if ((x && !freezeX_) || (y && !freezeY_)) frozenPos_ = Position();
    freezeX_ = x;
    freezeY_ = y;
    ApplyConstraints();
}

void Rigidbody::SetFreezeRotation(bool on) {
    freezeRot_ = on;
    if (body_) body_->SetFixedRotation(on);
}

void Rigidbody::SetFollowObject(bool on) {
    follow_ = on;
    if (on && type_ != BodyType::Kinematic) SetBodyType(BodyType::Kinematic);
    if (!on && following_ && body_) {
        body_->SetLinearVelocity({0, 0});
        body_->SetAngularVelocity(0);
    }
    following_ = false;
}

void Rigidbody::SetBullet(bool on) {
    bullet_ = on;
    if (body_) body_->SetBullet(on);
}

Vec2 Rigidbody::Velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vec2 v) {
    if (!body_) return;
    if (freezeX_) v.x = 0;
    if (freezeY_) v.y = 0;
    body_->SetLinearVelocity({v.x, v.y});
    if (v.x != 0 || v.y != 0) body_->SetAwake(true);
}

float Rigidbody::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kDeg : 0.f;
}

void Rigidbody::SetAngularVelocity(float dps) {
    if (body_ && !freezeRot_) body_->SetAngularVelocity(dps / kDeg);
}

Vec2 Rigidbody::Position() const {
    if (body_) {
        b2Vec2 p = body_->GetPosition();
        return {p.x, p.y};
    }
    return transform().Position().xy();
}

void Rigidbody::AddForce(Vec2 f) {
    if (!body_ || type_ != BodyType::Dynamic) return;
    if (freezeX_) f.x = 0;
    if (freezeY_) f.y = 0;
    body_->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody::AddImpulse(Vec2 j) {
    if (!body_ || type_ != BodyType::Dynamic) return;
    if (freezeX_) j.x = 0;
    if (freezeY_) j.y = 0;
    body_->ApplyLinearImpulseToCenter({j.x, j.y}, true);
}

void Rigidbody::SetSimulated(bool on) {
    simulated_ = on;
    if (body_ && body_->IsEnabled() != on) {
        body_->SetEnabled(on);
        scene().physics().FlushEvents();
    }
}

void Rigidbody::PushTransform(float dt) {
    if (!body_) return;
    const Transform& t = transform();
    if (t.Version() == syncedVersion_) {
        // A follower that got where its object stands stops there.
        if (following_) {
            body_->SetLinearVelocity({0, 0});
            body_->SetAngularVelocity(0);
            following_ = false;
        }
        return;
    }
    syncedVersion_ = t.Version();
    const Vec3 p = t.Position();
    const float angle = t.RotationZ() / kDeg;
    frozenPos_ = {p.x, p.y};
    if (follow_ && dt > 0.f && type_ == BodyType::Kinematic) {
        const b2Vec2 from = body_->GetPosition();
        const b2Vec2 way{p.x - from.x, p.y - from.y};
        // The short way round: the object's angle is kept within a turn, the body's adds up.
        constexpr float kTurn = 2.f * std::numbers::pi_v<float>;
        float turn = angle - body_->GetAngle();
        if (std::fabs(turn) > 0.5f * kTurn) turn = std::remainder(turn, kTurn);
        if (way.LengthSquared() <= kFollowReach * kFollowReach && std::fabs(turn) <= kFollowTurn) {
            const float perSecond = 1.f / dt;
            body_->SetLinearVelocity(perSecond * way);
            body_->SetAngularVelocity(turn * perSecond);
            following_ = true;
            return;
        }
    }
    scene().physics().MoveBody(*body_, {p.x, p.y}, angle);
    if (following_) {
        body_->SetLinearVelocity({0, 0});
        body_->SetAngularVelocity(0);
        following_ = false;
    }
    body_->SetAwake(true);
}

void Rigidbody::ApplyConstraints() {
    if (!body_ || (!freezeX_ && !freezeY_)) return;
    b2Vec2 v = body_->GetLinearVelocity();
    if (freezeX_) v.x = 0;
    if (freezeY_) v.y = 0;
    body_->SetLinearVelocity(v);
}

void Rigidbody::PullTransform() {
    if (!body_ || type_ == BodyType::Static || follow_ || !body_->IsEnabled() || !body_->IsAwake())
        return;
    b2Vec2 p = body_->GetPosition();
    if (freezeX_ || freezeY_) {
        if (freezeX_) p.x = frozenPos_.x;
        if (freezeY_) p.y = frozenPos_.y;
        body_->SetTransform(p, body_->GetAngle());
        ApplyConstraints();
    }
    Transform& t = transform();
    float angle = body_->GetAngle() * kDeg;
    if (!t.Parent()) {
        // A root object (the usual case): its local values are its world values, so the world
        // matrix is not worked out here (it is, lazily, when someone asks for it).
        Vec3 lp = t.LocalPosition();
        if (lp.x != p.x || lp.y != p.y) t.SetLocalPosition({p.x, p.y, lp.z});
        if (t.LocalRotationZ() != angle) t.SetLocalRotationZ(angle);
    } else {
        float z = t.Position().z;
        t.SetPosition({p.x, p.y, z});
        if (t.RotationZ() != angle) t.SetRotationZ(angle);
    }
    syncedVersion_ = t.Version();
}

}  // namespace engine
