#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimationClip;

// Reads clip files (assets/clips/NAME.clip; the clip is named after the file). The format,
// one statement a line, '#' starts a comment:
//
//   length 0.5                    clip seconds (required, >= 0)
//   time real                     "real" or "game" (default): which clock drives the clip
//   loop                          plays over and over (needs a length above 0)
//   track PATH PROPERTY [CURVE]   PATH below the animated object ("." itself, quotes for
//                                 names with blanks); PROPERTY: position, anchoredPosition,
//                                 scale, rotation, color, alpha, active; CURVE: linear
//                                 (default), step, smooth
//     TIME VALUE...               the track's keys, in time order: position and
//                                 anchoredPosition x y; scale x y (or one value for both);
//                                 rotation degrees; color r g b a (0..1) or 0xRRGGBB[AA];
//                                 alpha 0..1; active 0/1/true/false
//   event TIME Operation          calls Operation on the animated object at TIME
//
// Errors name the file, the line and the field ("Fade.clip:4: key of track Title alpha:
// expected 1 value, found 2").
class ClipReader {
public:
    // Largest clip file accepted.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // Parses a clip from text. fileName is used in errors only.
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, const std::string& fileName,
                                                const std::string& clipName, std::string& error);
    // Reads a file; the clip takes the file's name without folder and extension.
    static std::shared_ptr<AnimationClip> Load(const std::string& path, std::string& error);
};

}  // namespace engine
