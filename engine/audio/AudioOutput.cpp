#include "engine/audio/AudioOutput.h"

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/NullOutput.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/audio/QuietAudioLibraries.h"
#include "engine/scene/Log.h"

namespace engine {

namespace {

// What opening said, kept to be logged on the thread that takes the output (the log is the
// main thread's).
struct OpenNotes {
    std::string notice, line;
    void LogThem() const {
        if (!notice.empty()) Log::Notice(notice);
        if (!line.empty()) Log::Write(line);
    }
};

std::unique_ptr<AudioOutput> OpenNow(AudioOutputKind preferred, int sampleRate, OpenNotes& notes) {
    std::string error;
    if (preferred == AudioOutputKind::Device) {
        if (auto out = OpenAlOutput::Open(false, sampleRate, error)) return out;
        // The one line a player without a sound card sees; the mix goes on into the loopback
        // device, so the game behaves the same, only silent.
        notes.notice = "[Audio] The game runs silent: " + error + ".";
        preferred = AudioOutputKind::Loopback;
    }
    if (preferred == AudioOutputKind::Loopback) {
        if (auto out = OpenAlOutput::Open(true, sampleRate, error)) return out;
        notes.line = "[Audio] " + error + "; the game runs without sound";
    }
    return std::make_unique<NullOutput>(sampleRate);
}

// The output being opened ahead; joined and closed at exit when nobody took it.
struct Ahead {
    AudioOutputKind kind = AudioOutputKind::Null;
    int sampleRate = 0;
    std::thread worker;
    std::unique_ptr<AudioOutput> output;
    OpenNotes notes;
    ~Ahead() {
        if (worker.joinable()) worker.join();
    }
};

std::unique_ptr<Ahead>& Pending() {
    static std::unique_ptr<Ahead> pending;
    return pending;
}

}  // namespace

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
    if (std::unique_ptr<Ahead> ahead = std::move(Pending())) {
        ahead->worker.join();
        if (ahead->kind == preferred && ahead->sampleRate == sampleRate) {
            ahead->notes.LogThem();
            return std::move(ahead->output);
        }
    }
    OpenNotes notes;
    auto out = OpenNow(preferred, sampleRate, notes);
    notes.LogThem();
    return out;
}

void AudioOutput::OpenAhead(AudioOutputKind preferred, int sampleRate) {
    if (Pending()) return;
    // Its settings go into the environment, which only this thread may change.
    QuietAudioLibraries::Apply();
    auto ahead = std::make_unique<Ahead>();
    ahead->kind = preferred;
    ahead->sampleRate = sampleRate;
    Ahead* a = ahead.get();
    a->worker = std::thread([a] { a->output = OpenNow(a->kind, a->sampleRate, a->notes); });
    Pending() = std::move(ahead);
}

}  // namespace engine
