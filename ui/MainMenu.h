#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
class ParticleSystem;
namespace ui {
class Text;
}  // namespace ui
}  // namespace engine

// The title and the main menu: the title fades in when the camera has slid down (or on the
// way back from a run) and fades out before a run; the menu slides away when another menu
// opens over it and back when that menu closes.
class MainMenu : public engine::Component {
public:
    NERIVO_COMPONENT(MainMenu)

    // Writes the build version into its label: the managers are awake by now, while the
    // scene that holds the menu is still being put together they are not.
    void Awake() override;

    // The title fade-in clip's name (the intro skip speeds it up).
    static constexpr const char* kTitleFadeInClip = "GameTitleFadeIn";

    // Doubles the speed of the title fade-in.
    void SkipIntro();
    // Plays the title fade-in; its end makes the main menu.
    void GameTitleFadeIn();
    // Plays the title fade-out and stops the title particles; its end starts the run.
    void GameTitleFadeOut();
    // The end of the fade-in (an event): start button and markers, state MAINMENU, particles.
    void GameTitleFadeInCompleted();
    // The end of the fade-out (an event): the run begins and the menu goes away.
    void GameTitleFadeOutCompleted();
    // Plays the menu's own splash animation.
    void SplashScreenAnimation();
    // Slides the menu back in as another menu closes.
    void MenuSlideIn();
    // Slides the menu away as another menu opens, stopping the title particles.
    void MenuSlideOut();
    // The end of the slide-in (an event): the title particles play again.
    void MenuSlideInCompleted();

    engine::ClipPlayer* _mainMenuAnimator = nullptr;
    engine::ClipPlayer* _splashScreenAnimator = nullptr;
    std::string _splashScreenClip;  // the clip _splashScreenAnimator plays
    std::string _gameTitleFadeIn = kTitleFadeInClip;
    std::string _gameTitleFadeOut = "GameTitleFadeOut";
    std::string _slideIn = "MainMenuSlideIn";
    std::string _slideOut = "MainMenuSlideOut";
    engine::ParticleSystem* _titleParticles = nullptr;
    engine::ui::Text* _versionText = nullptr;  // the build version, bottom left

    NERIVO_MESSAGES(GameTitleFadeInCompleted, GameTitleFadeOutCompleted, MenuSlideInCompleted)
    NERIVO_REFERENCES(_mainMenuAnimator, _splashScreenAnimator, _titleParticles, _versionText)

private:
    bool PlayClip(const std::string& clip);
};
