#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
class RectTransform;
}  // namespace engine::ui

// Fills the game-over overlay each time it is shown: the run's score and, in Endless, the
// baby turtles saved.
class GameOverMenu : public engine::Component {
public:
    NERIVO_COMPONENT(GameOverMenu)

    // Writes the run's numbers.
    void Refresh();
    // "1 baby turtle saved", "3 baby turtles saved".
    static std::string TurtlesText(int turtles);

    engine::ui::Text* _scoreText = nullptr;
    engine::ui::Text* _turtlesText = nullptr;
    engine::GameObject* _turtlesRow = nullptr;          // hidden in Gate run
    engine::ui::RectTransform* _turtlesIcon = nullptr;  // kept just left of the text

    void OnEnable() override;
    NERIVO_REFERENCES(_scoreText, _turtlesText, _turtlesRow, _turtlesIcon)
};
