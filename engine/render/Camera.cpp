/*
 * Converts points between world, viewport and screen pixels, and builds the matrix used for
 * drawing. The pixel methods scale by the scene's screen size and go through the viewport ones,
 * which work in camera space from CameraToWorld and the view's half height at a given distance.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/CameraView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

float Camera::Aspect() const {
    Vec2 s = scene().ScreenSize();
    return s.y > 0 ? s.x / s.y : 1.f;
}

Mat4 Camera::CameraToWorld() const {
    const Transform& t = transform();
    Vec3 e = t.LocalEulerAngles();
    for (Transform* p = t.Parent(); p; p = p->Parent()) e += p->LocalEulerAngles();
    return Mat4::Translation(t.Position()) * Mat4::RotationEuler(e);
}

static float HalfHeightAt(const Camera& c, float z) {
    if (c.orthographic) return c.orthographicSize;
    // Dividing by 360 turns the full angle in degrees into half of it in radians: 60 gives the
    // tangent of 30 degrees, so at z = 10 the half height is about 5.77.
    return z * std::tan(c.fieldOfView * std::numbers::pi_v<float> / 360.f);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    float hh = HalfHeightAt(*this, v.z);
    float hw = hh * Aspect();
    Vec3 local{(v.x - 0.5f) * 2.f * hw, (v.y - 0.5f) * 2.f * hh, v.z};
    return CameraToWorld().MultiplyPoint(local);
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec3 p = CameraToWorld().Inverse().MultiplyPoint(w);
    float hh = HalfHeightAt(*this, p.z);
    float hw = hh * Aspect();
    // The half height shrinks to zero at a perspective camera's own plane, where the divisions
    // below have no answer, so the centre is returned. Behind that plane hh is negative, and the
    // returned z is what tells such points apart.
    if (std::fabs(hh) < 1e-9f || std::fabs(hw) < 1e-9f) return {0.5f, 0.5f, p.z};
    return {p.x / (2.f * hw) + 0.5f, p.y / (2.f * hh) + 0.5f, p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Vec2 size = scene().ScreenSize();
    if (size.x <= 0 || size.y <= 0) return transform().Position();
    return ViewportToWorldPoint({s.x / size.x, s.y / size.y, s.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec2 size = scene().ScreenSize();
    Vec3 v = WorldToViewportPoint(w);
    return {v.x * size.x, v.y * size.y, v.z};
}

bool Camera::Sees(const Bounds& b) const {
    return CameraView(*this).Sees(b);
}

Mat4 Camera::ViewProjection() const {
    // The view looks along +z; OpenGL's clip space looks along -z, so flip z in the view.
    Mat4 view = Mat4::Scale({1, 1, -1}) * CameraToWorld().Inverse();
    float a = Aspect();
    Mat4 proj = orthographic ? Mat4::Ortho(-orthographicSize * a, orthographicSize * a,
                                           -orthographicSize, orthographicSize, nearClip, farClip)
                             : Mat4::Perspective(fieldOfView, a, nearClip, farClip);
    return proj * view;
}

}  // namespace engine
