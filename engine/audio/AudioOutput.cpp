#include "engine/audio/AudioOutput.h"

#include "engine/audio/NullOutput.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/scene/Log.h"

namespace engine {

std::string_view AudioOutputKindName(AudioOutputKind kind) {
    switch (kind) {
        case AudioOutputKind::Device:
            return "Device";
        case AudioOutputKind::Loopback:
            return "Loopback";
        case AudioOutputKind::Null:
            return "Null";
    }
    return "Null";
}

std::unique_ptr<AudioOutput> AudioOutput::Open(AudioOutputKind preferred, int sampleRate) {
    std::string error;
    if (preferred == AudioOutputKind::Device) {
        if (auto out = OpenAlOutput::Open(false, sampleRate, error)) return out;
        // The one line a player without a sound card sees; the mix goes on into the loopback
        // device, so the game behaves the same, only silent.
        Log::Notice("[Audio] The game runs silent: " + error + ".");
        preferred = AudioOutputKind::Loopback;
    }
    if (preferred == AudioOutputKind::Loopback) {
        if (auto out = OpenAlOutput::Open(true, sampleRate, error)) return out;
        Log::Write("[Audio] " + error + "; the game runs without sound");
    }
    return std::make_unique<NullOutput>(sampleRate);
}

}  // namespace engine
