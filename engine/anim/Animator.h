#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationComponent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayback.h"

namespace engine {

// A state-machine animator: the current state plays its clip on this object's subtree;
// transitions move to another state when their conditions hold (triggers, bools, the end of
// the state's clip). A trigger stays set until a transition consumes it or it is reset.
// Events of the states' clips are called on this object's components. Each time the
// animator is enabled it starts over in the default state (parameters keep their values).
class Animator : public AnimationComponent {
public:
    NERIVO_COMPONENT(Animator)
    NERIVO_REUSABLE(Animator)

    // Uses a controller: parameters take their defaults; the default state is entered at
    // once when the animator is enabled, else when it is.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Parameters by name; an unknown name or a parameter of the other kind logs a line and
    // changes nothing.
    void SetTrigger(std::string_view name);
    // Clears a trigger that was set and not consumed.
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Enters a state by name now, its clip from the start. False for an unknown state.
    bool Play(std::string_view state);
    // The current state's name, or empty without a controller.
    std::string_view CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    // Whether the current state's clip is still running.
    bool IsPlaying() const { return state_ >= 0 && !ended_; }
    // Time in the current state's clip, clip seconds.
    float StateTime() const { return playback_.Time(); }

    void Tick(float gameDelta, float realDelta) override;

protected:
    void OnAnimationEnable() override;
    void OnAnimationDisable() override;

private:
    // Most transitions one frame may take (states whose clips end within the frame).
    static constexpr int kMaxTransitionsPerTick = 8;
    int Parameter(std::string_view name, AnimatorController::ParameterKind kind) const;
    bool Holds(const AnimatorController::Transition& t) const;
    bool TakeTransition();
    void Enter(int state);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<uint8_t> values_;
    int state_ = -1;
    bool ended_ = true;
    ClipPlayback playback_;
};

}  // namespace engine
