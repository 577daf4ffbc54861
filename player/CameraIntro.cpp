#include "player/CameraIntro.h"

#include "engine/anim/ClipPlayer.h"
#include "player/CameraHandler.h"

void CameraIntro::Play(CameraHandler& handler, engine::ClipPlayer* player,
                       const std::string& clip) {
    if (player) {
        player->Stop();
        if (player->Play(clip)) return;
    }
    // No clip: the intro is skipped and its end reported at once.
    handler.SlideDownCompleted();
}

void CameraIntro::SetSpeed(engine::ClipPlayer* player, std::string_view clip, float speed) {
    if (player && player->IsPlaying(clip)) player->SetSpeed(clip, speed);
}
