#include "progression/TrailMaterial.h"

namespace {
// Points of the ribbon this far apart follow a bounce's corner closely; a dash of about 0.4
// s at its top speed stays within the ribbon's ring of points.
constexpr float kRibbonStep = 0.12f;
}  // namespace

void TrailMaterial::ApplyTo(engine::ParticleSystem& ps) const {
    ps.sprite = sprite;
    ps.blend = blend;
    ps.rateOverDistance = rateOverDistance;
    ps.startSize = startSize;
    ps.startLifetime = startLifetime;
    ps.startSpeed = startSpeed;
    ps.angularVelocity = angularVelocity;
    ps.sizeOverLifetime = {true, 1.f, endSize};
    ps.gravity = {0.f, gravity};
    ps.trails.enabled = false;
    ps.ribbon.enabled = ribbonWidth > 0.f;
    ps.ribbon.width = ribbonWidth;
    ps.ribbon.lifetime = ribbonLifetime;
    ps.ribbon.endWidth = ribbonEnd;
    ps.ribbon.alpha = ribbonAlpha;
    ps.ribbon.sprite = ribbonSprite;
    ps.ribbon.minVertexDistance = kRibbonStep;
}
