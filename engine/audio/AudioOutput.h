#pragma once
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;

// Where the mixed sound goes.
enum class AudioOutputKind {
    Device,    // the machine's sound device, mixed by OpenAL Soft on its own thread
    Loopback,  // OpenAL Soft's loopback device: mixed only when the game renders it
    Null,      // no sound at all; voices still keep time so the game behaves the same
};

// The text of an output kind ("Device", "Loopback", "Null").
std::string_view AudioOutputKindName(AudioOutputKind kind);

// A mixer with voices. Each voice plays one clip at a time, with a gain, a pitch and a loop
// flag; the listener above it sets the master gain. Used by AudioListener and AudioSource
// only: the game talks to those.
class AudioOutput {
public:
    // Receives rendered frames: `frames` interleaved frames of Channels() floats.
    using Sink = std::function<void(const float* samples, int frames)>;
    // Identifies a voice; 0 is no voice (a voice that could not be made plays nothing).
    using VoiceId = int;

    // Opens the preferred kind, falling back Device -> Loopback -> Null; never fails. Takes
    // the output opened ahead for the same kind and rate, waiting for it if need be.
    static std::unique_ptr<AudioOutput> Open(AudioOutputKind preferred, int sampleRate);
    // Starts opening an output on a thread of its own, for the next Open to take: opening a
    // sound device and its context takes several milliseconds the window's start need not
    // wait for. One at a time; an output never taken is closed at exit.
    static void OpenAhead(AudioOutputKind preferred, int sampleRate);

    virtual ~AudioOutput() = default;
    virtual AudioOutputKind Kind() const = 0;
    // Output sample rate (frames per second), and the interleaved channels of the frames
    // Render hands to a sink.
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Plays clip on the voice from its beginning, replacing whatever the voice played.
    virtual void Start(VoiceId voice, const AudioClip& clip, bool loop, float gain,
                       float pitch) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Makes ready what playing clip on the voice will need, without playing it or stopping
    // what plays, so that the clip's first play costs no more than any other.
    virtual void Prepare(VoiceId, const AudioClip&) {}
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip the voice has played (0 when stopped).
    virtual float Position(VoiceId voice) const = 0;

    // The listener's gain, 0..1, applied to everything.
    virtual void SetMasterGain(float gain) = 0;
    // Pauses or resumes the whole output (the application went to the background).
    virtual void SetPaused(bool paused) = 0;
    // Advances the mix by `frames` frames. A loopback output renders them and hands them to
    // sink; a null output only moves its voices on and hands silence to sink; a device output
    // mixes by itself and only hands silence to sink. sink may be empty.
    virtual void Render(long frames, const Sink& sink) = 0;
};

}  // namespace engine
