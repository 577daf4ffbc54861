// libFuzzer target for the animation data: the input is read as a clip and as an animator (with
// the shipped clip names known), as the game reads assets/clips at start-up. A refusal must name
// the file; nothing may crash, leak or hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorReader.h"
#include "engine/anim/ClipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto clip = engine::ClipReader::Parse(text, "fuzz.clip", "Fuzz", error);
    if (!clip && error.find("fuzz.clip") == std::string::npos) std::abort();
    engine::AnimationLibrary library;
    if (clip) library.AddClip(clip);
    for (const char* name : {"Idle", "FadeIn", "FadeOut", "SlideIn", "SlideOut"}) {
        std::string e;
        if (auto c = engine::ClipReader::Parse("length 1\n", "named.clip", name, e))
            library.AddClip(c);
    }
    std::string animatorError;
    auto controller =
        engine::AnimatorReader::Parse(text, "fuzz.animator", "Fuzz", library, animatorError);
    if (!controller && animatorError.find("fuzz.animator") == std::string::npos) std::abort();
    return 0;
}
