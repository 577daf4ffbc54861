#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/Mat4.h"

namespace engine {

class Camera;

// What a camera sees, worked out once (the inverse of its placement, the half sizes of its
// view) and then asked of many boxes: a frame's visibility pass and drawing ask it of every
// renderer. It answers exactly as Camera::Sees does for the camera as it was when made.
class CameraView {
public:
    explicit CameraView(const Camera& camera);
    // Whether any part of a box is inside the view (layer not considered).
    bool Sees(const Bounds& b) const;
    const Camera* Of() const { return camera_; }

private:
    const Camera* camera_;
    Mat4 toCamera_;
    bool orthographic_;
    float orthographicSize_, aspect_, tanHalfFov_, nearClip_, farClip_;
};

}  // namespace engine
