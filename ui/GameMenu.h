#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class ClipPlayer;
}
namespace engine::ui {
class Text;
}

// The HUD of a run: the score, which pops at every point, and the counter of baby turtles
// saved (Endless only).
class GameMenu : public engine::Component {
public:
    NERIVO_COMPONENT(GameMenu)

    // Fade the HUD in or out.
    void FadeIn();
    void FadeOut();
    // Pops the score; the pop writes the new score.
    void IncrementScore();
    // Writes a score at once.
    void SetScore(int number);
    // Writes the run's turtle count.
    void IncrementTurtles();
    // Writes 0 turtles.
    void ResetTurtlesCounter();
    // Shows the turtle counter in Endless, hides it in Gate run.
    void DisplayTurtleCounter();

    engine::ClipPlayer* _anim = nullptr;
    engine::ClipPlayer* _scoreAnimation = nullptr;
    std::string _fadeIn = "GameMenuFadeIn";
    std::string _fadeOut = "GameMenuFadeOut";
    std::string _incrementScore = "ScoreIncrement";
    engine::ui::Text* _scoreText = nullptr;
    engine::ui::Text* _turtlesCount = nullptr;

    NERIVO_REFERENCES(_anim, _scoreAnimation, _scoreText, _turtlesCount)
};
