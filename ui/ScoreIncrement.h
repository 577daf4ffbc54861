#pragma once
#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

// On the HUD's score: the score pop's event writes the run's score.
class ScoreIncrement : public engine::Component {
public:
    NERIVO_COMPONENT(ScoreIncrement)

    // Writes GameManager's current score.
    void ScoreIncrementCompleted();

    engine::ui::Text* _scoreText = nullptr;

    NERIVO_MESSAGES(ScoreIncrementCompleted)
    NERIVO_REFERENCES(_scoreText)
};
