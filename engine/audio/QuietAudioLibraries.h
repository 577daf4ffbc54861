#pragma once

namespace engine {

// Keeps the sound libraries' own error printing off the terminal. On a machine without a
// sound card OpenAL Soft and ALSA each print their failed probing to stderr (about ten lines
// for one missing card); the game says it once, calmly, in its own log instead. A log level
// the user sets (ALSOFT_LOGLEVEL) is kept, so OpenAL's diagnostics stay at hand.
class QuietAudioLibraries {
public:
    // Call before the first OpenAL call; later calls do nothing.
    static void Apply();
};

}  // namespace engine
