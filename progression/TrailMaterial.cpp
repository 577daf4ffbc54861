#include "progression/TrailMaterial.h"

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
    ps.trails.enabled = ribbon;
    ps.trails.lifetime = ribbonLifetime;
    ps.trails.minVertexDistance = 0.08f;
    ps.trails.widthMultiplier = 0.8f;
}
