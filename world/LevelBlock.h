#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

// The root of a level block. When a copy is made it shows the obstacle set of the current
// difficulty and paints its scenery in the current scheme; when the plankton first enters the
// root's trigger collider it starts the block's rock fall (if it has falling rocks), timed by
// the block's design number.
class LevelBlock : public engine::Component {
public:
    NERIVO_COMPONENT(LevelBlock)
    NERIVO_REUSABLE(LevelBlock)

    // Gravity scale of the falling rocks.
    static constexpr float kGravityModifier = 5.f;

    // Which of the five obstacle sets a difficulty shows (1 to 5).
    static int ObstacleSetFor(int difficulty);
    // Seconds from the plankton's entry to TurnOnGravity for a design (0: at once).
    static float GravityDelayFor(int levelAssetNumber);
    // Whether the design shakes the camera as soon as the rocks drop (else 0.25 s later).
    static bool ShakesAtOnce(int levelAssetNumber);

    // Drops the rocks (design 15: one of its two, drawn at random) and stops the dust.
    void TurnOnGravity();
    // A long shake of the playfield camera and the rock-break sound.
    void ShakeCamera();

    std::vector<engine::GameObject*> Difficulty1Objects, Difficulty2Objects, Difficulty3Objects,
        Difficulty4Objects, Difficulty5Objects;
    engine::ParticleSystem* rockParticles = nullptr;
    std::vector<engine::Rigidbody*> rigs;
    std::vector<engine::SpriteRenderer*> layer1;
    std::vector<engine::SpriteRenderer*> starfishAndImprints;
    std::int32_t levelAssetNumber = 0;
    float gravityModifier = 0;
    bool rockDropped = false;

    // Takes a rock that is going away off the list of falling rocks.
    void ForgetRig(engine::Rigidbody& rig);
    // The objects of set n (1 to 5).
    std::vector<engine::GameObject*>& DifficultyObjects(int n);

    // Prepares the copy: the obstacle set, the colours, the dust colour.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    NERIVO_MESSAGES(TurnOnGravity, ShakeCamera)
    NERIVO_REFERENCES(rockParticles, rigs, layer1, starfishAndImprints, Difficulty1Objects,
                      Difficulty2Objects, Difficulty3Objects, Difficulty4Objects,
                      Difficulty5Objects)

private:
    void Drop(engine::Rigidbody& rig);
};
