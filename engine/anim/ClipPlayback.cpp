/*
 * Runs the playhead of one clip: each advance samples the pose at the new time, then raises the
 * events passed on the way. Begin and End bump a serial number, and Advance compares it with the
 * value it had on entry, because a pose or an event handler can restart or end this same playback
 * while Advance is still running.
 */
#include "engine/anim/ClipPlayback.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

namespace engine {

void ClipPlayback::Begin(std::shared_ptr<const AnimationClip> clip, GameObject& root) {
    ++serial_;
    clip_ = std::move(clip);
    time_ = 0;
    fresh_ = true;
    if (clip_) clip_->Sample(root, 0);
}

void ClipPlayback::End() {
    ++serial_;
    clip_.reset();
    time_ = 0;
    fresh_ = true;
}

ClipPlayback::Result ClipPlayback::Advance(float delta, GameObject& root, float& leftover) {
    leftover = 0;
    if (!clip_) return Result::Finished;
    // Held for the whole advance: an event may replace clip_ (and drop the last owner).
    std::shared_ptr<const AnimationClip> hold = clip_;
    const AnimationClip& clip = *hold;
    const uint32_t serial = serial_;
    const float length = clip.Length();
    const auto& events = clip.Events();
    if (!(delta > 0)) delta = 0;  // also NaN

    float from = time_;
    float to = time_ + delta;
    for (int pass = 0;; ++pass) {
        const bool reachesEnd = to >= length;
        const float at = reachesEnd ? length : to;
        time_ = at;
        clip.Sample(root, at);
        if (serial_ != serial) return Result::Interrupted;  // an active track switched us off
        for (const AnimationEvent& e : events) {
            if (e.time > at) break;
            // A pass that starts fresh includes its lower bound, others exclude it, so no event is
            // raised twice. In a looping clip of length 1, going from 0.9 by 0.3 raises the events
            // after 0.9 up to 1, then those from 0 to 0.2.
            if (fresh_ ? e.time < from : e.time <= from) continue;
            if (!root.SendMessage(e.function))
                Log::Write("[Animation] " + clip.Name() + ": no operation " + e.function + " on " +
                           root.Name());
            if (serial_ != serial) return Result::Interrupted;
        }
        fresh_ = false;
        if (!reachesEnd) return Result::Running;
        if (!clip.loop || length <= 0) {
            leftover = to - length;
            return Result::Finished;
        }
        // Next pass: events at 0 belong to it.
        to -= length;
        // The remainder is below one length, so the next pass is the last.
        if (pass + 1 >= kMaxLoopsPerAdvance) to = std::fmod(to, length);
        from = 0;
        fresh_ = true;
    }
}

}  // namespace engine
