#pragma once
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

// An output without sound: voices advance with the rendered frames and end when their clip
// ends, so "is it playing" answers as it would with a sound card.
class NullOutput : public AudioOutput {
public:
    explicit NullOutput(int sampleRate, int channels = 1);

    AudioOutputKind Kind() const override { return AudioOutputKind::Null; }
    int SampleRate() const override { return sampleRate_; }
    int Channels() const override { return channels_; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Start(VoiceId voice, const AudioClip& clip, bool loop, float gain, float pitch) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetMasterGain(float) override {}
    void SetPaused(bool paused) override { paused_ = paused; }
    void Render(long frames, const Sink& sink) override;

private:
    struct Voice {
        bool used = false, playing = false, loop = false;
        double length = 0, position = 0;  // seconds of the clip
        float pitch = 1;
    };
    Voice* Get(VoiceId id);
    const Voice* Get(VoiceId id) const;

    int sampleRate_, channels_;
    bool paused_ = false;
    std::vector<Voice> voices_;
    std::vector<float> silence_;
};

}  // namespace engine
