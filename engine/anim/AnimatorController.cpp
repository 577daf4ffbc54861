/*
 * Builds the parameter and state lists of an animator and finds entries by name with a linear
 * search. An index is a place in its list, and entries are only appended, so indices held by
 * transitions and animators keep their meaning.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// For a known name the kind and default given here are ignored: the first declaration stands.
int AnimatorController::AddParameter(std::string name, ParameterKind kind, bool defaultValue) {
    int i = ParameterIndex(name);
    if (i >= 0) return i;
    parameters_.push_back({std::move(name), kind, defaultValue});
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
    int i = StateIndex(name);
    if (i >= 0) return i;
    states_.push_back({std::move(name), std::move(clip), speed});
    return static_cast<int>(states_.size()) - 1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
