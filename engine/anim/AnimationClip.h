#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationTrack.h"

namespace engine {

class GameObject;

// A call placed at a point of a clip: the operation of that name on the components of the
// animated object (OnMessage), e.g. "SlideInCompleted" at the end of a slide.
struct AnimationEvent {
    float time = 0;
    std::string function;
};

// A clip: a length, keyframed tracks on objects of the animated subtree, and events.
// Clips are data (assets/clips/*.clip, read by ClipReader) and are shared, unchanged, by
// every player that holds them.
class AnimationClip {
public:
    AnimationClip(std::string name, float length);

    const std::string& Name() const { return name_; }
    // Length in clip seconds (a clip may be 0 long: it sets a pose and raises its events).
    float Length() const { return length_; }

    // Plays over and over instead of ending (a looping clip never ends, so nothing queued
    // after it starts).
    bool loop = false;
    // Runs on real time (not frozen by a paused game nor slowed by aiming); game time otherwise.
    bool realTime = false;

    // Adds a track; fill its keys before the clip is shared.
    AnimationTrack& AddTrack(std::string path, TrackProperty property,
                             Interpolation interpolation = Interpolation::Linear);
    // Adds an event; events are kept in time order (equal times in the order added).
    void AddEvent(float time, std::string function);

    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // Sets every track's property at a time on the subtree below root.
    void Sample(GameObject& root, float time) const;
    // The first track path that leads nowhere below root, or nullptr when all resolve.
    const std::string* FirstMissingPath(GameObject& root) const;

private:
    std::string name_;
    float length_;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
