#pragma once
#include "player/DragIndication.h"

namespace engine {
class SpriteRenderer;
class Camera;
}  // namespace engine

// Puts the aim lines onto their line renderers: the points, the visibility, and a width that
// grows with the dash's strength; each line over a dark under-stroke so it reads on light
// water as well as on dark. And the slow motion's soft vignette over the view while aiming.
class AimLineView {
public:
    struct Renderers {
        engine::LineRenderer* aim = nullptr;
        engine::LineRenderer* reflect = nullptr;
        engine::LineRenderer* aimShadow = nullptr;
        engine::LineRenderer* reflectShadow = nullptr;
    };
    // strength: the aim's length over the longest aim, 0 to 1.
    static void Apply(const Renderers& r, const DragIndication::Line& aimLine,
                      const DragIndication::Line& reflectLine, float strength);
    // The aim line's width where it leaves the plankton, at a strength of 0 to 1.
    static float StartWidth(float strength);

    // The vignette fades in over a short real-time moment while aiming and is gone at once
    // otherwise; it covers the camera's view wherever the camera is.
    static void ApplyVignette(engine::SpriteRenderer* vignette, const engine::Camera* camera,
                              bool aiming, float realDelta);
    static constexpr float kVignetteFadeIn = 0.15f;  // real seconds
};
