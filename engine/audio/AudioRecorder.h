#pragma once
#include <string>

namespace engine {

class Scene;

// Records what a scene's listener mixes to a 16-bit WAV file, from now until the listener
// goes (the file is finished then). The mix must be the loopback output, which renders in
// step with the frames, so the same run always gives the same file.
class AudioRecorder {
public:
    // Starts recording; false with a one-line reason when the file cannot be written or the
    // scene's sound is not mixed in step with its frames.
    static bool Start(Scene& scene, const std::string& path, std::string& error);
};

}  // namespace engine
