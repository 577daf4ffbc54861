#pragma once
#include <string>
#include <string_view>

namespace engine {
class ClipPlayer;
}
class CameraHandler;

// Plays a camera's intro clip. Without a clip player (or the clip), the intro is skipped and
// its end is reported at once, so the game never waits on a missing clip.
class CameraIntro {
public:
    static void Play(CameraHandler& handler, engine::ClipPlayer* player, const std::string& clip);
    static void SetSpeed(engine::ClipPlayer* player, std::string_view clip, float speed);
};
