#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

// The states, parameters and transitions of a state-machine animator; shared, unchanged, by
// every Animator that uses it. Read from assets/clips/NAME.animator by AnimatorReader, or
// built in code.
class AnimatorController {
public:
    enum class ParameterKind { Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Trigger;
        bool defaultValue = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // none: the state holds the pose
        float speed = 1;
    };
    // One condition of a transition.
    struct Condition {
        enum class Kind {
            Trigger,  // the trigger is set (and is consumed when the transition is taken)
            BoolIs,   // the bool parameter equals value
            End,      // the state's clip has ended (a state without a clip ends at once)
        };
        Kind kind = Kind::Trigger;
        int parameter = -1;
        bool value = true;
    };
    struct Transition {
        int from = kAnyState;  // kAnyState: from every state
        int to = 0;
        std::vector<Condition> conditions;  // all must hold
    };
    static constexpr int kAnyState = -1;

    explicit AnimatorController(std::string name);
    const std::string& Name() const { return name_; }

    // Adds a parameter or a state; returns its index (the existing one for a known name).
    int AddParameter(std::string name, ParameterKind kind, bool defaultValue = false);
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    // Adds a transition, tried in the order added (those from any state before the others).
    void AddTransition(Transition t) { transitions_.push_back(std::move(t)); }
    // The state entered when the animator starts; the first state unless set.
    void SetDefaultState(int state) { defaultState_ = state; }

    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    int DefaultState() const { return defaultState_; }
    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& Transitions() const { return transitions_; }

private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine
