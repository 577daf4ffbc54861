#pragma once
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class AudioListener;

// Plays a clip through the scene's AudioListener: loop flag, volume, pitch, play and stop,
// and overlapping one-shots of the same clip. Without a listener in the scene a source is
// silent and never playing. A source that is disabled or whose object is inactive stops and
// ignores Play.
class AudioSource : public Component {
public:
    NERIVO_COMPONENT(AudioSource)
    AudioSource() = default;
    // Copies the settings (clip, loop, volume, pitch), not what plays.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    // Sets the clip; a playing source stops.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    // Volume 0..1 (clamped); applies at once to what plays, one-shots included.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // Speed and pitch together, 1 is normal (clamped to 0.05..8). Applies at once to the clip
    // started by Play; a one-shot keeps the pitch it started with.
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }

    // Plays the clip from its beginning, restarting it when it plays.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Whether the clip started by Play sounds (one-shots do not count).
    bool IsPlaying() const;
    // Seconds into the clip started by Play (0 when it does not play).
    float Time() const;
    // Plays the clip once more over whatever this source plays, at volume x volumeScale and
    // the current pitch. Several overlap; when every one-shot voice of the listener is busy
    // the oldest one-shot gives way.
    void PlayOneShot(float volumeScale = 1.f);
    // How many one-shots of this source are sounding now.
    int OneShotsPlaying() const;
    // Takes this source's voice now rather than at its first play.
    void Prepare();
    // And makes ready what playing clip here needs (the clip's buffer in the output), without
    // playing: its first play, in the middle of a run, then allocates nothing.
    void Prepare(const AudioClip& clip);
    // The same for this source's clip on every one-shot voice of the listener.
    void PrepareOneShots();

    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioListener;
    // Finds the listener and takes a voice; false when there is no listener.
    bool Bind();
    // Called by the listener when it goes away.
    void Unbind();

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1, pitch_ = 1;
    AudioListener* listener_ = nullptr;
    AudioOutput::VoiceId voice_ = 0;
};

}  // namespace engine
