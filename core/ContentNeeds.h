#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class AnimationLibrary;
}

// What the game's code needs of the clips and state machines of assets/clips: the events
// whose operations move the screens, the camera and the creatures on (a title fade-in that
// lost its end event would leave the game starting for good), the parameters the code sets
// on each state machine, and the states a trigger must lead to. Checked at load with the
// other content, so a file that lacks any of it stops the game with its name.
class ContentNeeds {
public:
    struct Clip {
        std::string_view name;                 // NAME.clip
        std::vector<std::string_view> events;  // operations it must raise
        std::string_view why;                  // what goes on at them
    };
    struct Parameter {
        std::string_view name;
        bool trigger = true;  // a trigger, else a bool
        // For a trigger: the state it must lead to and the clip that state plays ("" none).
        std::string_view state, clip;
    };
    struct Animator {
        std::string_view name;  // NAME.animator
        std::vector<Parameter> parameters;
        // States the code enters by name, each with the clip it must play.
        std::vector<std::pair<std::string_view, std::string_view>> states;
        std::string_view why;
    };

    static const std::vector<Clip>& Clips();
    static const std::vector<Animator>& Animators();

    // Checks a loaded library; one line per fault ("assets/clips/NAME.clip: event Op: ...").
    // A file the library could not read is left to the reader's own error. `folder` is the
    // folder on disk, `shown` the same as errors name it.
    static bool Check(const engine::AnimationLibrary& library, const std::string& folder,
                      const std::string& shown, std::vector<std::string>& errors);
};
