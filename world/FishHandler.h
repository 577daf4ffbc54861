#pragma once
#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}

// One ambient fish: swims from side to side of its layer and, at each border, turns, jumps to
// a new height in its range and picks a new speed. It does nothing to the plankton.
class FishHandler : public engine::Component {
public:
    NERIVO_COMPONENT(FishHandler)
    NERIVO_REUSABLE(FishHandler)

    static constexpr float kMinSpeed = 0.5f, kMaxSpeed = 2.f;
    static constexpr int kPictures = 10;
    // The pictures SwitchTexture cycles through: this followed by 1 to 10.
    static constexpr const char* kPicturePrefix = "Textures/Fish/fish";

    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Vec2 movementDirection{1, 0};
    float x_left_border = 0, x_right_border = 0;
    float y_top_border = 0, y_bot_border = 0;
    float movementSpeed = 1.f;
    bool isMoving = false;
    std::int32_t textureNum = 0;

    // The fish's start where it was placed: left of the middle it heads right, otherwise left
    // with its picture mirrored; a new speed. The manager calls it when it lets the fish go.
    void StartSwimming();
    // Advances to the next picture (1 to 10, then 1 again); picture 5 is drawn at half size.
    void SwitchTexture();

    void FixedUpdate() override;
    NERIVO_REFERENCES(spriteRenderer)

private:
    void Mirror();
};
