#pragma once
#include "engine/scene/Component.h"

namespace engine {

// The base of the clip player and the state-machine animator: while enabled and active it is
// moved on by the scene's AnimationSystem once a frame.
class AnimationComponent : public Component {
public:
    // Moves the animation on by this frame's game and real seconds.
    virtual void Tick(float gameDelta, float realDelta) = 0;

    void OnEnable() final;
    void OnDisable() final;
    // Room in the scene's animation list.
    void MakeRoom(const Component& source) override;

protected:
    AnimationComponent() = default;
    AnimationComponent(const AnimationComponent&) = default;
    // Called after registering / after unregistering.
    virtual void OnAnimationEnable() {}
    virtual void OnAnimationDisable() {}
};

}  // namespace engine
