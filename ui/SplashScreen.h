#pragma once
#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
}

// The splash shown once the screen has faded from black: the studio emblem fades in and out,
// then the cameras slide down to the menu.
class SplashScreen : public engine::Component {
public:
    NERIVO_COMPONENT(SplashScreen)

    // The splash clip's name.
    static constexpr const char* kClip = "SplashScreen";

    // Plays the splash animation.
    void SplashScreenPlay();
    // The end of the splash (an event of its clip): the hub goes on with the cameras.
    void SplashScreenCompleted();
    // Doubles the speed of the splash clip.
    void SkipIntro();

    engine::ClipPlayer* _splashScreenAnimator = nullptr;

    NERIVO_MESSAGES(SplashScreenCompleted)
    NERIVO_REFERENCES(_splashScreenAnimator)
};
