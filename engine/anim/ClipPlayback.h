#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class AnimationClip;
class GameObject;

// The playhead of one clip on one animated object: its time, the pose it sets and the
// events it raises. Shared by the clip player and the state-machine animator.
class ClipPlayback {
public:
    // Most loop passes one advance works through; the rest of a huge step is dropped
    // (like the clock drops physics steps after a hitch) so a tiny loop cannot stall a frame.
    static constexpr int kMaxLoopsPerAdvance = 64;

    enum class Result {
        Running,      // the clip goes on
        Finished,     // a clip that does not loop reached its end (leftover time returned)
        Interrupted,  // an event (or a track) started, stopped or replaced the playback
    };

    // Starts a clip from time 0 and sets its pose at 0 on root. Events at 0 are raised by
    // the first Advance.
    void Begin(std::shared_ptr<const AnimationClip> clip, GameObject& root);
    // Forgets the clip; the pose it set stays.
    void End();
    bool Active() const { return clip_ != nullptr; }
    const AnimationClip* Clip() const { return clip_.get(); }
    // Time in clip seconds since the start of the current pass.
    float Time() const { return time_; }
    // Changes on every Begin and End; lets a caller notice an event replaced the playback.
    uint32_t Serial() const { return serial_; }

    // Moves the time by delta clip seconds (0 or more), sets the pose and raises, once each
    // and in time order, the events passed (those at the end included; a looping clip raises
    // them again on every pass). On Finished, leftover is the clip time past the end.
    Result Advance(float delta, GameObject& root, float& leftover);

private:
    std::shared_ptr<const AnimationClip> clip_;
    float time_ = 0;
    bool fresh_ = true;  // events at time 0 have not been raised yet
    uint32_t serial_ = 0;
};

}  // namespace engine
