#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {
class Camera;
class ParticleSystem;
class SpriteRenderer;
class Gradient;
}  // namespace engine

// Drives the plankton's particle effects and body sprite. Each call accepts a missing
// effect (a scene without that effect simply shows nothing).
class PlayerEffects {
public:
    static void Play(engine::ParticleSystem* ps);
    static void Stop(engine::ParticleSystem* ps);
    // Shows or hides the cell with its halo (the cell's children).
    static void ShowBody(engine::SpriteRenderer* body, bool shown);

    // The bounce sparks, more, larger and faster the harder the impact (its speed along the
    // contact normal, world units per second).
    static void Bounce(engine::ParticleSystem* ps, float impact);
    static constexpr float kHardImpact = 14.f;  // and above: the fullest burst
    static constexpr float kMushroomImpact = 10.f;
    static constexpr float kReviveImpact = 6.f;

    // Puts an effect at a world point, lifted into the camera's view when the point lies
    // below its bottom edge: a fall's burst shows where the plankton left the screen.
    static void PlaceInView(engine::ParticleSystem* ps, const engine::Camera* camera,
                            engine::Vec2 at);
    // A flash of light in the death's colour.
    static void Flash(engine::ParticleSystem* ps, engine::Color color);
};
