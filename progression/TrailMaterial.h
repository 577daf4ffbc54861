#pragma once
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"

// How one layer of the plankton's dash trail is drawn: the picture of its particles, how
// they blend, how many come per unit travelled and how they live, and the continuous ribbon
// it lays along the dash beneath them (its width, how long it lasts, how it tapers and how
// strong it shows). Applying it to a particle system changes its looks only; the colours
// come from the plankton colour, over the particles' life and the ribbon's alike.
struct TrailMaterial {
    std::string sprite = "particle";
    engine::BlendMode blend = engine::BlendMode::Additive;
    float rateOverDistance = 20.f;
    engine::MinMax startSize{0.4f, 0.5f};
    engine::MinMax startLifetime{0.4f, 0.6f};
    engine::MinMax startSpeed{0.f, 0.2f};
    engine::MinMax angularVelocity{0.f};
    float endSize = 0.1f;     // size at the end of a particle's life, of its start size
    float gravity = 0.f;      // upward pull in units per second squared (bubbles rise)
    float ribbonWidth = 0.f;  // world units across at the plankton; 0: no ribbon
    float ribbonLifetime = 0.3f;
    float ribbonEnd = 0.f;              // its width at the end of its life, of ribbonWidth
    float ribbonAlpha = 1.f;            // multiplies its colour
    std::string ribbonSprite = "glow";  // the picture across its width (its middle column)

    void ApplyTo(engine::ParticleSystem& ps) const;
};
