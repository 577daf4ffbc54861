#pragma once

namespace engine {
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
};
