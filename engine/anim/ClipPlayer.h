#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationComponent.h"
#include "engine/anim/ClipPlayback.h"

namespace engine {

class AnimationClip;

// Plays one named clip at a time on its object's subtree. To play a clip means: stop what
// plays (and what is queued), make that clip current and play it from the start. A clip can
// also be queued to start when the current and the earlier queued ones have ended. Events
// are called on this object's components (SendMessage). Deactivating the object stops it.
class ClipPlayer : public AnimationComponent {
public:
    NERIVO_COMPONENT(ClipPlayer)

    // Adds a clip the player can play by its name (replaces one of the same name).
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    bool HasClip(std::string_view name) const;
    // The clips it can play, in the order they were added.
    std::vector<const AnimationClip*> Clips() const;

    // Stops what plays, clears the queue and plays the clip from its start (its pose at 0 is
    // set at once). False, with a log line, when the player has no clip of that name.
    bool Play(std::string_view name);
    // The same for a clip given directly; it is added first when the player lacks it.
    bool Play(const std::shared_ptr<const AnimationClip>& clip);
    // Plays the clip after the current one and those queued before; at once when nothing
    // plays. False, with a log line, for an unknown name.
    bool PlayQueued(std::string_view name);
    // Stops playing and forgets the queue; the pose stays as it is.
    void Stop();

    // Whether a clip is playing (a looping clip plays until stopped).
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const;
    // The playing clip's name, or empty.
    std::string_view CurrentClip() const;
    // Time in the playing clip, clip seconds.
    float Time() const { return playback_.Time(); }
    int QueuedCount() const { return static_cast<int>(queue_.size()); }

    // Playback speed of one clip on this player: 1 at first, kept for later plays, applies at
    // once to a playing clip (the intro is sped up to 2). False for an unknown name or a
    // speed below 0 or not a number.
    bool SetSpeed(std::string_view name, float speed);
    // The clip's speed, 1 for an unknown name.
    float Speed(std::string_view name) const;

    void Tick(float gameDelta, float realDelta) override;

protected:
    void OnAnimationDisable() override { Stop(); }

private:
    // Most clips one frame may finish and start from the queue.
    static constexpr int kMaxClipsPerTick = 32;
    struct Slot {
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
    };
    int IndexOf(std::string_view name) const;
    void StartSlot(int slot);
    bool Unknown(std::string_view name) const;

    std::vector<Slot> slots_;
    std::vector<int> queue_;
    int current_ = -1;
    bool playing_ = false;
    ClipPlayback playback_;
};

}  // namespace engine
