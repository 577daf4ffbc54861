#include "world/FloatingToxicWaste.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"

using engine::Vec2;

namespace {
const Vec2 kLeft{-1, 0}, kRight{1, 0}, kUp{0, 1}, kDown{0, -1};

// Directions count as equal within a squared difference of 1e-10.
bool Same(Vec2 a, Vec2 b) {
    return (a - b).SqrLength() < 1e-10f;
}
bool IsNone(Vec2 p) {
    return p.x == 0 && p.y == 0;
}
}  // namespace

void FloatingToxicWaste::Awake() {
    GameManager* gm = GameManager::Instance();
    localDifficulty = std::min(gm ? gm->GameDifficulty : 1, maxDifficulty);
    _movementDirection = startMovementDirection;
    _movementSpeed = engine::Random::Range(3.f, 5.f) * static_cast<float>(localDifficulty);
    amplitude = baseAmplitude * static_cast<float>(localDifficulty);
    frequency = baseFrequency * static_cast<float>(localDifficulty) * 0.5f;
    _startPosition = transform().Position().xy();
}

void FloatingToxicWaste::FixedUpdate() {
    GameManager* gm = GameManager::Instance();
    const float sx = gm ? gm->screenSize.x : 0.f;
    const Vec2 world = transform().Position().xy();
    const Vec2 local = transform().LocalPosition().xy();
    Vec2& d = _movementDirection;
    // The waste turns back at the screen's sides, so it never drifts out of reach.
    if (world.x <= -sx && Same(d, kLeft))
        d = kRight;
    else if (world.x >= sx && Same(d, kRight))
        d = kLeft;
    // It stays within twelve units above or below the middle of its block.
    if (local.y <= -kVerticalLimit && Same(d, kDown))
        d = kUp;
    else if (local.y >= kVerticalLimit && Same(d, kUp))
        d = kDown;
    // A design may fence it in further with a top-left and a bottom-right corner.
    if (!IsNone(movementRestrictionPointLeftTop)) {
        if (local.y >= movementRestrictionPointLeftTop.y && Same(d, kUp)) d = kDown;
        if (local.x <= movementRestrictionPointLeftTop.x && Same(d, kLeft)) d = kRight;
    }
    if (!IsNone(movementRestrictionPointRightBot)) {
        if (local.y <= movementRestrictionPointRightBot.y && Same(d, kDown)) d = kUp;
        if (local.x >= movementRestrictionPointRightBot.x && Same(d, kRight)) d = kLeft;
    }
    // The body carries it the way it now goes; the wobble is laid over the position.
    if (_rig) _rig->SetVelocity(d * _movementSpeed);
    // The wobble runs across the path, so a horizontal drift bobs and a vertical one sways.
    const float wobble = std::sin(static_cast<float>(clock().FixedTime()) * frequency) * amplitude;
    const engine::Vec3 p = transform().Position();
    if (Same(d, kLeft) || Same(d, kRight))
        transform().SetPosition({p.x, _startPosition.y + wobble, 0});
    else if (Same(d, kUp) || Same(d, kDown))
        transform().SetPosition({_startPosition.x + wobble, p.y, 0});
}

void FloatingToxicWaste::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("BouncyObstacle")) _movementDirection = -_movementDirection;
}
