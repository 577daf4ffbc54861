#pragma once
#include <memory>

#include "world/BlockDesign.h"

namespace engine {
class AnimatorController;
class AnimationLibrary;
class GameObject;
class Scene;
}  // namespace engine

// Makes the template of a level block from its design: the root with its LevelBlock and
// trigger, the "RevivePoint" line, the scenery, the rock fall and the five obstacle sets
// (inactive), each thing with its colliders, tags, layers, pictures and behaviour.
class BlockBuilder {
public:
    // What the templates share: the animators of the creatures (any may be missing: the
    // creature then simply does not animate) and the ring shown when a turtle is saved.
    struct Shared {
        std::shared_ptr<const engine::AnimatorController> turtle, mushroom, toxicWaste;
        const engine::GameObject* saveRing = nullptr;
    };

    // Width of the block's root trigger and revive line: wider than any screen.
    static constexpr float kTriggerWidth = 16.f;

    // The shared pieces from the clip library (animators "Turtle", "Mushroom", "ToxicWaste")
    // and a save-ring template made in the scene, of which ringsAtOnce copies are kept ahead.
    static Shared MakeShared(engine::Scene& scene, const engine::AnimationLibrary* clips,
                             int ringsAtOnce);
    // The template of one design (named "Block N").
    static engine::GameObject& Build(engine::Scene& scene, const BlockDesign& design,
                                     const Shared& shared);
};
