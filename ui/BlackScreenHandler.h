#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
}

// Fades the black screen away: at normal speed after a restart, at double speed after the
// return to the main menu. The end of the fade tells the hub (which starts the splash only
// while the game is starting).
class BlackScreenHandler : public engine::Component {
public:
    NERIVO_COMPONENT(BlackScreenHandler)

    // The fade clip's name.
    static constexpr const char* kClip = "BlackScreenFadeOut";

    // Plays the fade at speed 1.
    void FadeOut();
    // Plays the fade at speed 2.
    void FadeOutToMenu();
    // The end of the fade (an event of its clip).
    void FadeOutCompleted();

    engine::ClipPlayer* _blackScreenAnimator = nullptr;
    std::string _fadeOutAnim = kClip;

    NERIVO_MESSAGES(FadeOut, FadeOutToMenu, FadeOutCompleted)
    NERIVO_REFERENCES(_blackScreenAnimator)

private:
    void Play(float speed);
};
