/*
 * Moves a fish in fixed steps between its two side borders. FixedUpdate uses direction, speed and
 * borders as it finds them, so they are set before isMoving is turned on.
 */
#include "world/FishHandler.h"

#include <string>

#include "core/GameClock.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LooksRandom.h"
#include "engine/scene/Transform.h"

namespace {
// The fish swims in whole physics steps of this length.
constexpr float kStep = GameClock::kStep;
// The picture drawn at half size (SwitchTexture halves the scale on entering it).
constexpr int kSmallPicture = 5;
}  // namespace

// Flips the sign rather than setting it, so it must run once per change of direction or the
// picture faces backwards.
void FishHandler::Mirror() {
    engine::Vec3 s = transform().LocalScale();
    s.x = -s.x;
    transform().SetLocalScale(s);
}

void FishHandler::StartSwimming() {
    if (transform().Position().x < 0) {
        movementDirection = {1, 0};
    } else {
        movementDirection = {-1, 0};
        Mirror();
    }
    movementSpeed = engine::LooksRandom::Range(kMinSpeed, kMaxSpeed);
}

void FishHandler::FixedUpdate() {
    if (!isMoving) return;
    engine::Transform& t = transform();
    engine::Vec3 p = t.Position();
    // Only a fish still heading outwards turns, so one past the border on its way back is not
    // turned again each step.
    if ((p.x > x_right_border && movementDirection.x > 0) ||
        (p.x < x_left_border && movementDirection.x < 0)) {
        movementDirection = movementDirection * -1.f;
        Mirror();
        p.y = engine::LooksRandom::Range(y_bot_border, y_top_border);
        movementSpeed = engine::LooksRandom::Range(kMinSpeed, kMaxSpeed);
    }
    p.x += movementDirection.x * movementSpeed * kStep;
    p.y += movementDirection.y * movementSpeed * kStep;
    t.SetPosition(p);
}

void FishHandler::SwitchTexture() {
    const int previous = textureNum;
    textureNum = textureNum >= kPictures ? 1 : textureNum + 1;
    engine::Vec3 s = transform().LocalScale();
    // Entering picture 5 from 4 halves the scale and leaving it doubles it back: 0.8 becomes 0.4,
    // then 0.8 again.
    if (previous == kSmallPicture - 1) transform().SetLocalScale({s.x * 0.5f, s.y * 0.5f, s.z});
    if (previous == kSmallPicture) transform().SetLocalScale({s.x * 2.f, s.y * 2.f, s.z});
    if (spriteRenderer) spriteRenderer->sprite = kPicturePrefix + std::to_string(textureNum);
}
