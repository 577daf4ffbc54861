#pragma once
#include <cstdint>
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
    // "BEST 87": the player's best for the mode on the game service, this run included;
    // "NEW BEST" when the run beat it. Both hidden without a signed-in service.
    engine::ui::Text* _bestText = nullptr;
    engine::GameObject* _newBest = nullptr;
    // The best line's text for a best score.
    static std::string BestText(int64_t best);

    void OnEnable() override;
    NERIVO_REFERENCES(_scoreText, _turtlesText, _turtlesRow, _turtlesIcon, _bestText, _newBest)
};
