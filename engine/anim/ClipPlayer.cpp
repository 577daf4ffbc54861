/*
 * Plays clips by name through one ClipPlayback, with a queue of what follows. Clips live in slots
 * that are added or refilled but not removed, so the indices held in current_ and queue_ stay
 * valid. Tick drives the playback and takes the next clip from the queue when one finishes. Stop
 * also runs when the object is disabled, which can happen in the middle of a start or a tick.
 */
#include "engine/anim/ClipPlayer.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

namespace engine {

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    int i = IndexOf(clip->Name());
    if (i >= 0) {
        // The slot keeps its index and speed. A playback under way holds its own pointer to the
        // old clip and goes on with it until the next start.
        slots_[static_cast<size_t>(i)].clip = std::move(clip);
        return;
    }
    slots_.push_back({std::move(clip), 1.f});
}

std::vector<const AnimationClip*> ClipPlayer::Clips() const {
    std::vector<const AnimationClip*> clips;
    for (const Slot& s : slots_) clips.push_back(s.clip.get());
    return clips;
}

bool ClipPlayer::HasClip(std::string_view name) const {
    return IndexOf(name) >= 0;
}

int ClipPlayer::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].clip->Name() == name) return static_cast<int>(i);
    return -1;
}

bool ClipPlayer::Unknown(std::string_view name) const {
    Log::Write("[ClipPlayer] " + gameObject().Name() + ": no clip named " + std::string(name));
    return false;
}

void ClipPlayer::StartSlot(int slot) {
    // Set before Begin, whose pose at 0 may deactivate the object and so call Stop; set
    // afterwards, these would mark a stopped player as playing.
    current_ = slot;
    playing_ = true;
    playback_.Begin(slots_[static_cast<size_t>(slot)].clip, gameObject());
}

bool ClipPlayer::Play(std::string_view name) {
    int i = IndexOf(name);
    if (i < 0) return Unknown(name);
    // Cleared only once the name is known, so a wrong name leaves the current clip and the queue
    // alone.
    queue_.clear();
    StartSlot(i);
    return true;
}

bool ClipPlayer::Play(const std::shared_ptr<const AnimationClip>& clip) {
    if (!clip) {
        Log::Write("[ClipPlayer] " + gameObject().Name() + ": no clip given");
        return false;
    }
    if (IndexOf(clip->Name()) < 0) AddClip(clip);
    return Play(clip->Name());
}

bool ClipPlayer::PlayQueued(std::string_view name) {
    int i = IndexOf(name);
    if (i < 0) return Unknown(name);
    if (!playing_) {
        StartSlot(i);
        return true;
    }
    queue_.push_back(i);
    return true;
}

void ClipPlayer::Stop() {
    playing_ = false;
    current_ = -1;
    queue_.clear();
    playback_.End();
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ && slots_[static_cast<size_t>(current_)].clip->Name() == name;
}

std::string_view ClipPlayer::CurrentClip() const {
    if (!playing_) return {};
    return slots_[static_cast<size_t>(current_)].clip->Name();
}

bool ClipPlayer::SetSpeed(std::string_view name, float speed) {
    int i = IndexOf(name);
    if (i < 0) return Unknown(name);
    // Written as a negation so that NaN, which fails the comparison, is refused too.
    if (!(speed >= 0) || !std::isfinite(speed)) {
        Log::Write("[ClipPlayer] " + gameObject().Name() + ": speed of " + std::string(name) +
                   " must be a number of 0 or more");
        return false;
    }
    slots_[static_cast<size_t>(i)].speed = speed;
    return true;
}

float ClipPlayer::Speed(std::string_view name) const {
    int i = IndexOf(name);
    return i < 0 ? 1.f : slots_[static_cast<size_t>(i)].speed;
}

void ClipPlayer::Tick(float gameDelta, float realDelta) {
    if (!playing_) return;
    const AnimationClip* clip = slots_[static_cast<size_t>(current_)].clip.get();
    float delta = clip->realTime ? realDelta : gameDelta;
    for (int n = 0; n < kMaxClipsPerTick && playing_; ++n) {
        // Taken before Advance, since an event may call SetSpeed and leftover must be divided by
        // the speed it was multiplied with.
        const float speed = slots_[static_cast<size_t>(current_)].speed;
        const bool realTime = slots_[static_cast<size_t>(current_)].clip->realTime;
        float leftover = 0;
        ClipPlayback::Result r = playback_.Advance(delta * speed, gameObject(), leftover);
        // An event changed what plays: the new clip goes on from the next frame.
        if (r != ClipPlayback::Result::Finished) return;
        if (queue_.empty()) {
            playing_ = false;
            current_ = -1;
            return;
        }
        int next = queue_.front();
        // Removed before StartSlot, which may lead to Stop and empty the queue.
        queue_.erase(queue_.begin());
        StartSlot(next);
        // The rest of the frame goes to the next clip when both run on the same clock.
        const auto& nextClip = *slots_[static_cast<size_t>(next)].clip;
        // At speed 2 a frame of 0.1 s is 0.2 clip seconds; with 0.15 left in the clip, leftover is
        // 0.05 and 0.025 s go to the next clip, which applies its own speed.
        delta = (speed > 0 && nextClip.realTime == realTime) ? leftover / speed : 0;
    }
}

}  // namespace engine
