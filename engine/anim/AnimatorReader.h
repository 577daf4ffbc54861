#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimatorController;
class AnimationLibrary;

// Reads state-machine files (assets/clips/NAME.animator; the controller is named after the
// file). One statement a line, '#' starts a comment:
//
//   parameter trigger NAME              a one-shot trigger
//   parameter bool NAME [true|false]    a bool (false unless given)
//   state NAME [clip CLIP] [speed S]    a state playing a clip of the library (none: holds)
//   default NAME                        the state entered first (else the first state)
//   transition FROM TO CONDITION...     FROM is a state or 'any'; every condition must hold:
//                                       'on TRIGGER', 'if BOOL', 'ifnot BOOL', 'end' (the
//                                       state's clip has ended)
//
// Names may be used before the line that declares them. Errors name the file, the line and
// the field.
class AnimatorReader {
public:
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // Parses a controller; clips are looked up in the library by name.
    static std::shared_ptr<AnimatorController> Parse(std::string_view text,
                                                     const std::string& fileName,
                                                     const std::string& name,
                                                     const AnimationLibrary& clips,
                                                     std::string& error);
    static std::shared_ptr<AnimatorController> Load(const std::string& path,
                                                    const AnimationLibrary& clips,
                                                    std::string& error);
};

}  // namespace engine
