#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Transform::MarkDirty() {
    dirty_ = true;
    inverseDirty_ = true;
    ++version_;
    for (Transform* c : children_) c->MarkDirty();
}

// Setting a value a transform already has changes nothing: the cached matrices stay valid and
// the version stays, so physics does not push a collider that did not move (game code sets many
// positions every frame whether they changed or not).
void Transform::SetLocalPosition(Vec3 p) {
    if (p.x == localPosition_.x && p.y == localPosition_.y && p.z == localPosition_.z) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vec3 d) {
    if (d.x == localEuler_.x && d.y == localEuler_.y && d.z == localEuler_.z) return;
    localEuler_ = d;
    MarkDirty();
}

void Transform::SetLocalRotationZ(float degrees) {
    if (degrees == localEuler_.z) return;
    localEuler_.z = degrees;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    if (s.x == localScale_.x && s.y == localScale_.y && s.z == localScale_.z) return;
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localEuler_, localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

const Mat4& Transform::WorldToLocal() const {
    if (inverseDirty_) {
        inverse_ = LocalToWorld().Inverse();
        inverseDirty_ = false;
    }
    return inverse_;
}

Vec3 Transform::Position() const {
    // A root's world matrix takes its translation from the local position as it is: no need to
    // make the matrix (physics asks this of every moved collider and body each step).
    if (!parent_) return localPosition_;
    if (!dirty_) return {world_.m[3][0], world_.m[3][1], world_.m[3][2]};
    // The translation of parent * local without making the rest of the matrix: summed term by
    // term in the product's own order, so the result is the same to the bit.
    const Mat4& p = parent_->LocalToWorld();
    const Vec3 t = localPosition_;
    float r[3];
    for (int row = 0; row < 3; ++row) {
        float s = 0;
        s += p.m[0][row] * t.x;
        s += p.m[1][row] * t.y;
        s += p.m[2][row] * t.z;
        s += p.m[3][row];
        r[row] = s;
    }
    return {r[0], r[1], r[2]};
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::RotationZ() const {
    float r = localEuler_.z;
    for (Transform* p = parent_; p; p = p->parent_) r += p->localEuler_.z;
    return r;
}

void Transform::SetRotationZ(float worldDegrees) {
    float parentRot = parent_ ? parent_->RotationZ() : 0.f;
    SetLocalRotationZ(worldDegrees - parentRot);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

Vec3 Transform::TransformDirection(Vec3 local) const {
    return LocalToWorld().MultiplyVector(local).Normalized() * local.Length();
}

Vec2 Transform::Up() const {
    float a = RotationZ() * std::numbers::pi_v<float> / 180.f;
    return {-std::sin(a), std::cos(a)};
}

void Transform::SetUp(Vec2 worldUp) {
    if (worldUp.SqrLength() < 1e-12f) return;
    SetRotationZ(AngleFromUp(worldUp));
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.push_back(this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Refuse to create a cycle.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;
    Vec3 worldPos = Position();
    float worldRot = RotationZ();
    Vec3 worldScale = LossyScale();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        localEuler_.z = worldRot - (parent_ ? parent_->RotationZ() : 0.f);
        MarkDirty();
        SetPosition(worldPos);
    } else {
        MarkDirty();
    }
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

}  // namespace engine
