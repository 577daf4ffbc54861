/*
 * Runs the state machine of a shared AnimatorController and plays the current state's clip on its
 * object. The parameter setters only store values; Tick reads them, takes a transition whose
 * conditions hold, then advances the clip. The ended_ flag links the steps: Enter clears it for a
 * state with a clip, Tick sets it when that clip finishes, and end conditions test it.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

namespace engine {

using Kind = AnimatorController::ParameterKind;
using Condition = AnimatorController::Condition;

// The old state is dropped first, so a null controller leaves the animator idle with state_ at -1.
// values_ gets one entry per parameter in the controller's order, because conditions index it by
// parameter number.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_ = -1;
    ended_ = true;
    playback_.End();
    if (!controller_) return;
    for (const auto& p : controller_->Parameters()) values_.push_back(p.defaultValue ? 1 : 0);
    if (IsActiveAndEnabled()) OnAnimationEnable();
}

// Gives an index into values_, or -1 after logging. The callers test for -1, so a wrong name reads
// as false and writes nothing.
int Animator::Parameter(std::string_view name, Kind kind) const {
    int i = controller_ ? controller_->ParameterIndex(name) : -1;
    if (i < 0) {
        Log::Write("[Animator] " + gameObject().Name() + ": no parameter named " +
                   std::string(name));
        return -1;
    }
    if (controller_->Parameters()[static_cast<size_t>(i)].kind != kind) {
        Log::Write("[Animator] " + gameObject().Name() + ": parameter " + std::string(name) +
                   (kind == Kind::Trigger ? " is not a trigger" : " is not a bool"));
        return -1;
    }
    return i;
}

void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, Kind::Trigger);
    if (i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, Kind::Trigger);
    if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Parameter(name, Kind::Trigger);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, Kind::Bool);
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, Kind::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

bool Animator::Play(std::string_view state) {
    int i = controller_ ? controller_->StateIndex(state) : -1;
    if (i < 0) {
        Log::Write("[Animator] " + gameObject().Name() + ": no state named " + std::string(state));
        return false;
    }
    Enter(i);
    return true;
}

std::string_view Animator::CurrentState() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->States()[static_cast<size_t>(state_)].name;
}

void Animator::OnAnimationEnable() {
    if (controller_ && !controller_->States().empty()) Enter(controller_->DefaultState());
}

// state_ and values_ are kept, so CurrentState still names the last state and a pending trigger
// outlives the disabling.
void Animator::OnAnimationDisable() {
    playback_.End();
    ended_ = true;
}

// An index outside the states is ignored and the present state goes on. Entering the current state
// again restarts its clip.
void Animator::Enter(int state) {
    const auto& states = controller_->States();
    if (state < 0 || static_cast<size_t>(state) >= states.size()) return;
    state_ = state;
    const auto& s = states[static_cast<size_t>(state)];
    if (s.clip) {
        ended_ = false;
        playback_.Begin(s.clip, gameObject());
    } else {
        ended_ = true;  // nothing to play: it has ended at once
        playback_.End();
    }
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
    for (const Condition& c : t.conditions) {
        if (c.kind != Condition::Kind::End &&
            (c.parameter < 0 || static_cast<size_t>(c.parameter) >= values_.size()))
            return false;  // a controller built with a wrong index never fires
        switch (c.kind) {
            case Condition::Kind::Trigger:
                if (!values_[static_cast<size_t>(c.parameter)]) return false;
                break;
            case Condition::Kind::BoolIs:
                if ((values_[static_cast<size_t>(c.parameter)] != 0) != c.value) return false;
                break;
            case Condition::Kind::End:
                if (!ended_) return false;
                break;
        }
    }
    // A transition without conditions never fires; otherwise it would be taken each time it was
    // tried.
    return !t.conditions.empty();
}

bool Animator::TakeTransition() {
    const auto& all = controller_->Transitions();
    // Pass 0 tries the transitions from any state, pass 1 those from the current one. The first
    // that holds wins, even when a later one holds too.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : all) {
            if (pass == 0 ? t.from != AnimatorController::kAnyState : t.from != state_) continue;
            if (t.from == AnimatorController::kAnyState && t.to == state_) {
                // From any state back into the current one only on a trigger: a bool alone
                // would restart the state every frame.
                bool hasTrigger = false;
                for (const Condition& c : t.conditions)
                    hasTrigger = hasTrigger || c.kind == Condition::Kind::Trigger;
                if (!hasTrigger) continue;
            }
            if (!Holds(t)) continue;
            // Triggers are cleared only once the whole transition holds, so one that fails on
            // another condition leaves them set for a later try.
            for (const Condition& c : t.conditions)
                if (c.kind == Condition::Kind::Trigger)
                    values_[static_cast<size_t>(c.parameter)] = 0;
            Enter(t.to);
            return true;
        }
    }
    return false;
}

// Each hop tries one transition, then advances the clip; another hop follows only when the clip
// finished, to spend the rest of the frame in the next state. A state without a clip returns at
// the ended_ test, so an end transition out of it waits for the next Tick.
void Animator::Tick(float gameDelta, float realDelta) {
    if (!controller_ || state_ < 0) return;
    float budget = -1;  // clip-free seconds carried from a clip that ended during this frame
    for (int hop = 0; hop < kMaxTransitionsPerTick; ++hop) {
        TakeTransition();
        if (ended_) return;  // waits for a transition
        const auto& s = controller_->States()[static_cast<size_t>(state_)];
        // budget is negative until a clip has finished, so the first hop uses the frame's delta
        // and later hops the time left over.
        float delta = budget >= 0 ? budget : (s.clip->realTime ? realDelta : gameDelta);
        float leftover = 0;
        const float speed = s.speed;
        ClipPlayback::Result r = playback_.Advance(delta * speed, gameObject(), leftover);
        if (r != ClipPlayback::Result::Finished) return;
        ended_ = true;
        // leftover is in clip seconds, and dividing by speed turns it back into frame seconds for
        // the next state to scale. At speed 2 a leftover of 0.04 becomes 0.02, of which a state at
        // speed 0.5 plays 0.01. Speed 0 carries nothing on.
        budget = speed > 0 ? leftover / speed : 0;
    }
}

}  // namespace engine
