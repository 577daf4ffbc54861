#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

// Sits on the overlay animator's object and relays the events of its clips to the hub: the
// ends of the start-up fade and of the pause fades, and the moments of full black in the
// return to the menu, the restart and the revive.
class UIAnimator : public engine::Component {
public:
    NERIVO_COMPONENT(UIAnimator)

    // The animator's state that fades the screen from black at start-up.
    static constexpr const char* kSplashFadeState = "BlackScreenSplashFadeOut";

    // Plays the start-up fade from black.
    void BlackScreenSplashFadeOut();

    // Relays (events of the animator's clips).
    void BlackScreenSplashFadeOutCompleted();
    void BlackScreenFadeInCompleted();
    void GameRestart();
    void GameRevive();
    void PauseMenuFadeInCompleted();
    void PauseMenuFadeOutCompleted();

    engine::Animator* anim = nullptr;

    NERIVO_MESSAGES(BlackScreenSplashFadeOutCompleted, BlackScreenFadeInCompleted, GameRestart,
                    GameRevive, PauseMenuFadeInCompleted, PauseMenuFadeOutCompleted)
    NERIVO_REFERENCES(anim)
};
