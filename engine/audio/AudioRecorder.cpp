/*
 * Connects a listener's mixed samples to a WAV writer. The capture callback shares ownership of
 * the writer, so the file stays open for as long as the callback exists and is closed when its
 * last copy goes.
 */
#include "engine/audio/AudioRecorder.h"

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/WavWriter.h"
#include "engine/scene/Log.h"

namespace engine {

namespace {

// Owned by the listener's capture: finishes the file when the listener lets go of it.
struct Recording {
    WavWriter writer;
    std::string path;
    ~Recording() {
        if (!writer.Close()) Log::Write("[Audio] could not finish " + path);
    }
};

}  // namespace

bool AudioRecorder::Start(Scene& scene, const std::string& path, std::string& error) {
    AudioListener* listener = AudioListener::Find(scene);
    if (!listener) {
        error = "the scene has no audio listener";
        return false;
    }
    if (listener->OutputKind() != AudioOutputKind::Loopback) {
        error = "no loopback audio output (OpenAL Soft's ALC_SOFT_loopback) to record from";
        return false;
    }
    auto rec = std::make_shared<Recording>();
    rec->path = path;
    // Opened before the capture is set, so a failed open leaves the listener's current capture as
    // it was.
    if (!rec->writer.Open(path, listener->SampleRate(), listener->Channels(), error)) return false;
    listener->SetCapture(
        [rec](const float* samples, int frames) { rec->writer.Write(samples, frames); });
    return true;
}

}  // namespace engine
