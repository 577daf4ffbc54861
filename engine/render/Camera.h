#pragma once
#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace engine {

// A camera looking along +z from its position. Orthographic: orthographicSize is half the
// visible height in world units. Perspective: fieldOfView is the vertical angle in degrees.
// Cameras draw in order of depth; the one tagged "MainCamera" is the scene's main camera.
class Camera : public Component {
public:
    NERIVO_COMPONENT(Camera)

    bool orthographic = true;
    float orthographicSize = 5.f;
    float fieldOfView = 60.f;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    int depth = 0;
    uint32_t cullingMask = Layers::kAll;
    bool clearColor = false;  // fill with backgroundColor before drawing
    Color backgroundColor = Color::Black();

    // Width over height of the screen.
    float Aspect() const;
    // Screen pixels (origin bottom-left) to world; z is the distance along the view axis.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Viewport (0..1, origin bottom-left; z = distance) to world and back.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // Whether any part of a box is inside this camera's view (layer not considered).
    bool Sees(const Bounds& b) const;
    bool CullsLayer(int layer) const { return (cullingMask & Layers::Bit(layer)) == 0; }

    // Camera-to-world without scale (position and full rotation).
    Mat4 CameraToWorld() const;
    // World to clip space, for the renderer.
    Mat4 ViewProjection() const;
};

}  // namespace engine
