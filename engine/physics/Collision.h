#pragma once
#include "engine/math/Vec2.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

// What a component learns about a solid contact, seen from its own object.
struct Collision {
    Collider* collider = nullptr;       // the other object's collider
    Collider* otherCollider = nullptr;  // this object's collider
    GameObject* gameObject = nullptr;   // the other object
    Rigidbody* rigidbody = nullptr;     // the other object's body, if any
    Vec2 point{};                       // a contact point in world space
    Vec2 normal{};                      // unit normal pushing this object away from the other
    Vec2 relativeVelocity{};            // other's velocity minus this one's, at first touch
};

// The result of a raycast.
struct RaycastHit {
    Collider* collider = nullptr;  // nullptr: nothing was hit
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
