#include "player/CameraIntro.h"

#include "player/CameraHandler.h"

void CameraIntro::Play(CameraHandler& handler, engine::ClipPlayer*, const std::string&) {
    handler.SlideDownCompleted();
}

void CameraIntro::SetSpeed(engine::ClipPlayer*, std::string_view, float) {}
