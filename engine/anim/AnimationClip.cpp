#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length)
    : name_(std::move(name)), length_(std::max(length, 0.f)) {}

AnimationTrack& AnimationClip::AddTrack(std::string path, TrackProperty property,
                                        Interpolation interpolation) {
    tracks_.emplace_back(std::move(path), property, interpolation);
    return tracks_.back();
}

void AnimationClip::AddEvent(float time, std::string function) {
    AnimationEvent e{std::clamp(time, 0.f, length_), std::move(function)};
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

void AnimationClip::Sample(GameObject& root, float time) const {
    // Paths are looked up on every sample: objects of the subtree may come and go while a
    // clip plays, and a stale pointer would outlive a removed object.
    for (const AnimationTrack& track : tracks_)
        if (GameObject* target = track.Resolve(root)) track.Apply(*target, time);
}

const std::string* AnimationClip::FirstMissingPath(GameObject& root) const {
    for (const AnimationTrack& track : tracks_)
        if (!track.Resolve(root)) return &track.Path();
    return nullptr;
}

}  // namespace engine
