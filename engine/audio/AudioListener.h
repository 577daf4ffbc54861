#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource;

// The ears of the scene: owns the audio output and mixes every AudioSource of the scene.
// At the end of each frame it advances the mix by the real time of the frame, so a loopback
// output renders exactly in step with the frames (the simulator records that to a file).
// One listener per scene; sources use the first one they find.
class AudioListener : public Component {
public:
    NERIVO_COMPONENT(AudioListener)
    AudioListener() = default;
    AudioListener(const AudioListener& o);
    ~AudioListener() override;

    // The output listeners open when they wake. Default Loopback: silent and mixed with the
    // frames, so tests and tools never touch a sound card; the windowed game asks for Device.
    // Whatever is asked, a missing device falls back to loopback, then to no sound.
    static void SetPreferredOutput(AudioOutputKind kind);
    static AudioOutputKind PreferredOutput();
    // The global output volume, 0..1 (default 1 at every launch); applies to every listener.
    static void SetVolume(float volume);
    static float Volume();
    // A lowering of the whole mix on top of the volume, 0..1 (1: none), for a moment when
    // something else has the user's ear (a video playing over the game).
    static void SetDuck(float gain);
    static float Duck();
    // The first listener of the scene, or nullptr.
    static AudioListener* Find(const Scene& scene);

    // Frames per second asked of the output when the listener wakes.
    static constexpr int kDefaultSampleRate = 44100;
    int sampleRate = kDefaultSampleRate;

    // What was opened (Null before the listener woke).
    AudioOutputKind OutputKind() const;
    int SampleRate() const;
    int Channels() const;
    // Receives every rendered frame from now on (interleaved floats, Channels() per frame);
    // pass an empty function to stop. Silence is handed on where nothing is mixed.
    void SetCapture(AudioOutput::Sink sink);
    // Seconds of sound mixed (or, without sound, passed) since the listener woke.
    double RenderedSeconds() const;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    friend class AudioSource;
    static constexpr int kOneShotVoices = 16;
    struct OneShot {
        AudioOutput::VoiceId voice = 0;
        const AudioSource* owner = nullptr;
        float scale = 1;
        uint64_t order = 0;
    };

    AudioOutput* Output() const { return output_.get(); }
    // Sources bind to the listener to get voices, and unbind when they go.
    void Bind(AudioSource& source);
    void Unbind(AudioSource& source);
    void PlayOneShot(const AudioSource& owner, const AudioClip& clip, float volume, float scale,
                     float pitch);
    void PrepareOneShots(const AudioClip& clip);
    void SetOneShotVolume(const AudioSource& owner, float volume);
    void StopOneShots(const AudioSource& owner);
    int OneShotsPlaying(const AudioSource& owner) const;
    void RenderFrame(const Scene& scene);
    void Shutdown();

    std::unique_ptr<AudioOutput> output_;
    AudioOutput::Sink capture_;
    std::array<OneShot, kOneShotVoices> oneShots_{};
    uint64_t oneShotOrder_ = 0;
    std::vector<AudioSource*> sources_;  // bound sources
    int hook_ = 0;
    double startRealTime_ = 0;
    long long renderedFrames_ = 0;
};

}  // namespace engine
