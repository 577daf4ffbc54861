/*
 * Tests boxes against a camera's view using values copied at construction. Sees moves the eight
 * corners into camera space, gathers their depth range and their footprint on the view, and
 * compares both with the limits.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Camera.h"

namespace engine {

CameraView::CameraView(const Camera& camera)
    : camera_(&camera),
      toCamera_(camera.CameraToWorld().Inverse()),
      orthographic_(camera.orthographic),
      orthographicSize_(camera.orthographicSize),
      aspect_(camera.Aspect()),
      tanHalfFov_(std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.f)),
      nearClip_(camera.nearClip),
      farClip_(camera.farClip) {}

bool CameraView::Sees(const Bounds& b) const {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    bool anyInFront = false;
    for (int i = 0; i < 8; ++i) {
        Vec3 c{b.center.x + ((i & 1) ? b.extents.x : -b.extents.x),
               b.center.y + ((i & 2) ? b.extents.y : -b.extents.y),
               b.center.z + ((i & 4) ? b.extents.z : -b.extents.z)};
        Vec3 p = toCamera_.MultiplyPoint(c);
        // Depth is gathered before the near-plane skip below, so minZ and maxZ cover all eight
        // corners even when some are left out of the footprint.
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
        float hh, hw;
        if (orthographic_) {
            hh = orthographicSize_;
            hw = hh * aspect_;
        } else {
            if (p.z < nearClip_) continue;  // behind the near plane: ignored for the footprint
            hh = p.z * tanHalfFov_;
            hw = hh * aspect_;
        }
        anyInFront = true;
        float vx = p.x / hw, vy = p.y / hh;  // -1..1 inside the view
        minX = std::min(minX, vx);
        maxX = std::max(maxX, vx);
        minY = std::min(minY, vy);
        maxY = std::max(maxY, vy);
    }
    if (!anyInFront || maxZ < nearClip_ || minZ > farClip_) return false;
    // An overlap test on the footprint's bounding rectangle: with an orthographic half width of
    // 10, a box spanning x = 9 to 13 gives 0.9 to 1.3 and still overlaps.
    return maxX >= -1.f && minX <= 1.f && maxY >= -1.f && minY <= 1.f;
}

}  // namespace engine
