#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent.
// Rotation is kept as Euler angles in degrees; 2D play uses only z (RotationZ), while the
// full rotation (x, y, z) lets effects such as a camera shake tilt an object.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 degrees);
    // Local rotation about z in degrees.
    float LocalRotationZ() const { return localEuler_.z; }
    void SetLocalRotationZ(float degrees);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    // World-space position.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    // World rotation about z in degrees (sum of the chain's z rotations).
    float RotationZ() const;
    void SetRotationZ(float worldDegrees);
    // World scale as the product of the chain's local scales.
    Vec3 LossyScale() const;

    // Local-to-world matrix, cached until something in the chain changes.
    const Mat4& LocalToWorld() const;
    // Its inverse, cached the same way (placing a child by its world position needs it).
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPoint(world); }
    Vec3 TransformDirection(Vec3 local) const;
    // The object's local up (y) axis in world space, unit length.
    Vec2 Up() const;
    void SetUp(Vec2 worldUp);
    void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }

    Transform* Parent() const { return parent_; }
    // Moves this object under a new parent (nullptr: the scene root). With worldPositionStays
    // the world position, z rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* Child(int i) const { return children_[static_cast<size_t>(i)]; }
    int SiblingIndex() const;
    // Moves it to the end of its parent's children (the UI draws it over its siblings).
    void SetAsLastSibling();

    // Increases whenever this transform or one of its ancestors changes (physics uses it to
    // notice moves made by game code).
    uint64_t Version() const { return version_; }

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_;
    mutable Mat4 inverse_;
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    uint64_t version_ = 1;
};

}  // namespace engine
