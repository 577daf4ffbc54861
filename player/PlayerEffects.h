#pragma once

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

// The plankton's looks: its particle effects and its body sprite. Each call accepts a missing
// effect (a scene without that effect simply shows nothing).
class PlayerEffects {
public:
    static void Play(engine::ParticleSystem* ps);
    static void Stop(engine::ParticleSystem* ps);
    // Switches the gray colour-over-lifetime of a dash effect on or off.
    static void SetGray(engine::ParticleSystem* ps, bool gray);
    static void ShowBody(engine::SpriteRenderer* body, bool shown);
};
