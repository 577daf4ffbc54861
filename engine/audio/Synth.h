#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// Attack and decay times, sustain level and release time of a voice's loudness.
struct Adsr {
    float attack = 0.005f;  // seconds from silence to full
    float decay = 0.1f;     // seconds to settle (mostly) from full to the sustain level
    float sustain = 0.7f;   // level 0..1 held until the release
    float release = 0.1f;   // seconds from the release to silence
};

enum class Waveform {
    Sine,
    Triangle,
    Saw,     // band-limited
    Square,  // band-limited
    Noise,   // white
    Pluck,   // a plucked string (Karplus-Strong): bright attack, natural decay
};

enum class FilterMode { Off, Lowpass, Bandpass, Highpass };

// One voice of a Synth, a definition with defaults: set what a sound needs.
struct SynthVoice {
    Waveform wave = Waveform::Sine;
    float start = 0;    // seconds into the buffer
    float hold = 0.1f;  // seconds from the start to the release
    Adsr envelope;
    float gain = 0.5f;
    float frequency = 440;   // Hz at the start
    float frequencyEnd = 0;  // Hz at the end of the release (exponential glide); 0: no glide
    float vibratoRate = 0;   // Hz
    float vibratoDepth = 0;  // fraction of the frequency
    // Frequency modulation by a sine at modRatio x frequency: bells, soft electric pianos.
    float modRatio = 0;           // 0: none
    float modIndex = 0;           // depth at the start
    float modDecay = 0;           // per second: the depth falls as exp(-modDecay t)
    float pluckDamping = 0.996f;  // Pluck: how long the string rings (closer to 1 is longer)
    FilterMode filter = FilterMode::Off;
    float cutoff = 2000;     // Hz at the start
    float cutoffEnd = 0;     // Hz at the end of the release; 0: fixed
    float resonance = 0.7f;  // filter Q; 0.5 soft, 4 sharp
    uint32_t seed = 1;       // noise and pluck excitation
};

// Makes sounds from voices into one mono buffer: tones, glides, noise bursts with envelopes,
// filters, echoes. Deterministic: the same voices give the same samples. A looping buffer
// wraps what rings past its end back to its beginning, so the loop has no seam.
class Synth {
public:
    Synth(int sampleRate, float seconds, bool loop = false);
    // Mixes into a buffer given to it (already sized and silent): a sound made for a clip's
    // buffer needs no copy of its own.
    Synth(int sampleRate, std::vector<float>&& buffer, bool loop = false);

    int SampleRate() const { return rate_; }
    int SampleCount() const { return static_cast<int>(buf_.size()); }
    std::vector<float>& Samples() { return buf_; }

    // Adds a voice into the buffer.
    void Add(const SynthVoice& voice);
    // Adds `sound` (at this buffer's rate) at `start` seconds, times gain.
    void Stamp(const std::vector<float>& sound, float start, float gain = 1);
    // Echoes: copies `delay` seconds apart, each `feedback` times the one before, at `mix`.
    void Echo(float delay, float feedback, float mix);
    // Whole-buffer filters (one pole each, gentle).
    void Lowpass(float cutoff);
    void Highpass(float cutoff);
    // Soft saturation: warms and evens peaks (drive 1 is mild).
    void Saturate(float drive);
    // Scales the buffer so its loudest sample is `peak`.
    void Normalize(float peak);
    // Fades the last `seconds` to zero (a one-shot that must end in silence).
    void FadeOut(float seconds);
    // The buffer as a clip (the synth is left empty).
    std::shared_ptr<const AudioClip> Build(std::string name);

    // Renders one voice alone into a new buffer as long as the voice (for caches of notes).
    static std::vector<float> Render(int sampleRate, const SynthVoice& voice);
    // The voice's length in seconds: hold plus release.
    static float VoiceLength(const SynthVoice& voice);
    // Frequency in Hz of a MIDI note number (69 is A4, 440 Hz).
    static float NoteFrequency(float midiNote);
    // sin(2 pi phase) for a phase in cycles, from a table: fast enough for per-sample use.
    static float Sine(double phase);

private:
    void AddAt(const SynthVoice& voice, std::vector<float>& out, long offset, bool wrap) const;

    int rate_;
    bool loop_;
    std::vector<float> buf_;
};

}  // namespace engine
