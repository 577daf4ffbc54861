/*
 * Takes a fish through one charge. Awake puts it on a random side and sets its speed; the player's
 * touch stores Player and books Hunt after the warning; Hunt raises isHunting, and FixedUpdate
 * then steers until the fish is near enough, when huntDone bars another warning. The eye follows
 * the player separately, from the touch on, whether or not the fish is hunting.
 */
#include "world/PredatorHandler.h"

#include <cmath>
#include <numbers>

#include "core/GameManager.h"
#include "core/Managers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

using engine::Vec2;
using engine::Vec3;

namespace {
float HalfWidth() {
    return GM() ? GM()->screenSize.x : 0.f;
}

// Signed angle in degrees from direction a to direction b (both unit).
float SignedAngle(Vec2 a, Vec2 b) {
    return std::atan2(a.x * b.y - a.y * b.x, Vec2::Dot(a, b)) * 180.f / std::numbers::pi_v<float>;
}
}  // namespace

void PredatorHandler::Awake() {
    isStartingLeft = engine::Random::Range(0, 2) == 0;
    const float sx = HalfWidth();
    if (Predator) {
        engine::Transform& t = Predator->transform();
        Vec3 p = t.Position();
        t.SetPosition({(isStartingLeft ? -kStartX : kStartX) * sx, p.y, p.z});
        // The height is local to the parent, so it is set second, keeping the x that the world
        // position gave.
        t.SetLocalPosition({t.LocalPosition().x, kStartHeight, 0});
        if (isStartingLeft) {
            Vec3 s = t.LocalScale();
            t.SetLocalScale({-std::fabs(s.x), s.y, s.z});
        }
    }
    const int difficulty = GM() ? GM()->GameDifficulty : 1;
    // Difficulty 1 gives 800 and difficulty 3 gives 950; times kSpeedScale that is 16 and 19 units
    // per second.
    huntingSpeed = 725.f + 75.f * static_cast<float>(difficulty);
    huntingDistance = huntingDistance - 0.05f * static_cast<float>(difficulty - 1);
    if (PredatorEye) eyeOrigPos = PredatorEye->transform().LocalPosition().xy();
}

void PredatorHandler::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || huntDone) return;
    if (!GM() || GM()->CurrentGameState() != GameState::RUNNING) return;
    if (auto* ui = UIManager::Instance()) ui->ShowExclamationMark(isStartingLeft);
    Player = &other.gameObject();
    Invoke("Hunt", kWarning);
}

void PredatorHandler::Hunt() {
    isHunting = true;
    if (auto* ui = UIManager::Instance()) ui->HideExclamationMark(isStartingLeft);
    if (auto* audio = AudioManager::Instance()) audio->PlayPredatorAudio();
}

void PredatorHandler::FixedUpdate() {
    if (!Predator) return;
    const Vec2 at = Predator->transform().Position().xy();
    if (isHunting && Player) {
        const float sx = HalfWidth();
        const Vec2 target = Player->transform().Position().xy() + Vec2{0, kAimAbove};
        const Vec2 d = target - at;
        const float dist = d.Length();
        const bool stillOff = isStartingLeft ? at.x < -kOffScreen * sx : at.x > kOffScreen * sx;
        // Apart from a distance near zero, which would break the division below, steering ends
        // only when the fish is both in range and past the off-screen line. With a half width of
        // 10, a fish from the left starts at -30 and must pass -20 and come within 24 of its aim
        // point at a huntingDistance of 2.4.
        if ((dist > sx * huntingDistance || stillOff) && dist > 1e-6f) {
            const Vec2 u = d / dist;
            // A fish from the left is mirrored, so its angle counts from the right and the other's
            // from the left: swimming level toward the middle is 0 for both.
            const Vec2 facing = isStartingLeft ? Vec2{1, 0} : Vec2{-1, 0};
            Predator->transform().SetRotationZ(SignedAngle(facing, u));
            if (PredatorRigibody) PredatorRigibody->SetVelocity(u * (kSpeedScale * huntingSpeed));
        } else {
            // The velocity is no longer set: it coasts on past the plankton.
            isHunting = false;
            huntDone = true;
        }
    }
    if (Player && PredatorEye) {
        Vec2 look = (Player->transform().Position().xy() - at).Normalized();
        // The eye moves in the fish's own frame, mirrored for a fish that comes from the left.
        if (Predator && Predator->transform().LocalScale().x < 0) look.x = -look.x;
        const Vec2 eye = eyeOrigPos + look * kEyeReach;
        PredatorEye->transform().SetLocalPosition({eye.x, eye.y, 0});
    }
}
