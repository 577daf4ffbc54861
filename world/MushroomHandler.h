#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class SpriteRenderer;
class ParticleSystem;
}  // namespace engine

// A bouncy mushroom. The plankton's own bounce off it belongs to the plankton (tag
// "Mushroom"); the mushroom only squeezes: its animator's "Bounce" is set on the touch and
// cleared by the squeeze clip's end (SqueezeFinished).
class MushroomHandler : public engine::Component {
public:
    NERIVO_COMPONENT(MushroomHandler)
    NERIVO_REUSABLE(MushroomHandler)

    // The end of the squeeze clip: the mushroom may squeeze again.
    void SqueezeFinished();

    engine::Animator* _mushroomAnimator = nullptr;
    engine::SpriteRenderer* _sr = nullptr;
    engine::ParticleSystem* _ps = nullptr;
    bool isBouncing = false;

    // Tints the cap and its spores with the scheme's turtle colour.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    NERIVO_MESSAGES(SqueezeFinished)
    NERIVO_REFERENCES(_mushroomAnimator, _sr, _ps)
};
