#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// What a track drives on its object.
enum class TrackProperty {
    Position,          // local x, y (z is kept)
    AnchoredPosition,  // UI anchored position (an Anchored component)
    Scale,             // local x, y scale (z is kept)
    Rotation,          // local rotation about z, degrees
    Color,             // r, g, b, a of a Tintable
    Alpha,             // a of a Tintable
    Active,            // the object's active flag (0 or 1; never blended)
};

// How values between two keys are found.
enum class Interpolation {
    Linear,  // straight line
    Step,    // the earlier key's value until the next key
    Smooth,  // eases in and out (smoothstep)
};

// One key of a track: a time in clip seconds and up to four values.
struct Keyframe {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
};

// A keyframed property of one object of the animated subtree, found by a path of names
// below the animated object ("" or "." is the object itself).
class AnimationTrack {
public:
    AnimationTrack(std::string path, TrackProperty property,
                   Interpolation interpolation = Interpolation::Linear);

    const std::string& Path() const { return path_; }
    TrackProperty Property() const { return property_; }
    Interpolation GetInterpolation() const { return interpolation_; }
    const std::vector<Keyframe>& Keys() const { return keys_; }

    // Adds a key; keys must come in time order (equal times make a jump).
    void AddKey(const Keyframe& key) { keys_.push_back(key); }
    // The values at a time (before the first key: the first key's; after the last: the last's).
    void Evaluate(float time, float out[4]) const;
    // The object the track drives below root, or nullptr when the path leads nowhere.
    GameObject* Resolve(GameObject& root) const;
    // Writes the value at a time into its object (nothing when the object or the component
    // the property needs is missing).
    void Apply(GameObject& target, float time) const;

    // Number of values a key of that property holds.
    static int ValueCount(TrackProperty property);
    // The property's name in clip files ("anchoredPosition"), and back (false when unknown).
    static std::string_view PropertyName(TrackProperty property);
    static bool PropertyFromName(std::string_view name, TrackProperty& out);

private:
    std::string path_;
    TrackProperty property_;
    Interpolation interpolation_;
    std::vector<Keyframe> keys_;
};

}  // namespace engine
