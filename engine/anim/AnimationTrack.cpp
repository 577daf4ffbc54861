/*
 * Turns keyframes into values and writes them into scene objects. Resolve finds the object a
 * track's path leads to, and Apply evaluates the keys at a time into four floats, then passes on
 * those its property uses to the transform, a component or the active flag. One table ties each
 * property to its name and value count.
 */
#include "engine/anim/AnimationTrack.h"

#include <algorithm>
#include <array>

#include "engine/anim/Anchored.h"
#include "engine/anim/Tintable.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

struct PropertyInfo {
    TrackProperty property;
    std::string_view name;
    int values;
};

// Names are matched exactly, case included. A property missing here would get a value count of 0
// and an empty name.
constexpr std::array<PropertyInfo, 7> kProperties{{
    {TrackProperty::Position, "position", 2},
    {TrackProperty::AnchoredPosition, "anchoredPosition", 2},
    {TrackProperty::Scale, "scale", 2},
    {TrackProperty::Rotation, "rotation", 1},
    {TrackProperty::Color, "color", 4},
    {TrackProperty::Alpha, "alpha", 1},
    {TrackProperty::Active, "active", 1},
}};

}  // namespace

AnimationTrack::AnimationTrack(std::string path, TrackProperty property,
                               Interpolation interpolation)
    : path_(std::move(path)),
      property_(property),
      // The active flag is a switch: blending it would mean nothing.
      interpolation_(property == TrackProperty::Active ? Interpolation::Step : interpolation) {}

int AnimationTrack::ValueCount(TrackProperty property) {
    for (const auto& p : kProperties)
        if (p.property == property) return p.values;
    return 0;
}

std::string_view AnimationTrack::PropertyName(TrackProperty property) {
    for (const auto& p : kProperties)
        if (p.property == property) return p.name;
    return {};
}

// Leaves out unchanged for an unknown name, so the result must be tested first.
bool AnimationTrack::PropertyFromName(std::string_view name, TrackProperty& out) {
    for (const auto& p : kProperties)
        if (p.name == name) {
            out = p.property;
            return true;
        }
    return false;
}

void AnimationTrack::Evaluate(float time, float out[4]) const {
    if (keys_.empty()) {
        std::fill(out, out + 4, 0.f);
        return;
    }
    // The first key later than time; the segment is the key before it and it.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys_.begin()) {
        std::copy(keys_.front().value, keys_.front().value + 4, out);
        return;
    }
    if (it == keys_.end()) {
        std::copy(keys_.back().value, keys_.back().value + 4, out);
        return;
    }
    // Both ends are handled above, so there is a key on each side, and with keys in time order
    // a.time <= time < b.time. Of two keys at time 1, the later one becomes a when time is 1,
    // which makes the jump.
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    if (interpolation_ == Interpolation::Step) {
        std::copy(a.value, a.value + 4, out);
        return;
    }
    float span = b.time - a.time;
    // Keys at 0 and 2 with time 0.5 give u = 0.25: values 0 and 10 blend to 2.5, or to 1.5625 once
    // Smooth has turned u into 0.15625. The test keeps a zero span out of the division.
    float u = span > 0 ? (time - a.time) / span : 1.f;
    if (interpolation_ == Interpolation::Smooth) u = u * u * (3.f - 2.f * u);
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
}

GameObject* AnimationTrack::Resolve(GameObject& root) const {
    if (path_.empty() || path_ == ".") return &root;
    return root.Find(path_);
}

void AnimationTrack::Apply(GameObject& target, float time) const {
    float v[4];
    Evaluate(time, v);
    Transform& t = target.transform();
    switch (property_) {
        case TrackProperty::Position: {
            Vec3 p = t.LocalPosition();
            t.SetLocalPosition({v[0], v[1], p.z});
            break;
        }
        case TrackProperty::AnchoredPosition:
            if (auto* a = target.GetComponent<Anchored>()) a->SetAnchoredPosition({v[0], v[1]});
            break;
        case TrackProperty::Scale: {
            Vec3 s = t.LocalScale();
            t.SetLocalScale({v[0], v[1], s.z});
            break;
        }
        case TrackProperty::Rotation:
            t.SetLocalRotationZ(v[0]);
            break;
        case TrackProperty::Color:
            if (auto* c = target.GetComponent<Tintable>()) c->SetColor({v[0], v[1], v[2], v[3]});
            break;
        case TrackProperty::Alpha:
            // Starts from the current colour, so that red, green and blue stay as they are.
            if (auto* c = target.GetComponent<Tintable>())
                c->SetColor(c->GetColor().WithAlpha(v[0]));
            break;
        case TrackProperty::Active:
            // The flag is keyed as a float: 0.5 and above switches the object on.
            target.SetActive(v[0] >= 0.5f);
            break;
    }
}

}  // namespace engine
