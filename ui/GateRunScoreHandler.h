#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "services/GameService.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

// The panel of today's best gate-run scores, shown before a gate run: five rows in the order
// the game service gave them (the user's own reads "You"), an extra row with the user's rank
// when it is not among them, and a loading and an empty look.
class GateRunScoreHandler : public engine::Component {
public:
    NERIVO_COMPONENT(GateRunScoreHandler)

    static constexpr int kRows = 5;
    static constexpr const char* kYou = "You";

    // Fills the rows from the scores (one name per score, in the same order) and hides the
    // loading and empty looks and the user's extra row. A missing name shows as empty.
    void UpdateScores(const std::vector<LeaderboardScore>& scores,
                      const std::vector<std::string>& userNames, const std::string& playerId);
    // The user's extra row: "12." and the score; -1 (no rank) hides it.
    void UpdatePlayerScore(int pos, const std::string& score);
    // No scores today.
    void DisplayEmptyScores();
    // While the scores load.
    void DisplayLoadingScreen();

    std::array<engine::GameObject*, kRows> Players{};
    std::array<engine::ui::Text*, kRows> Names{};
    std::array<engine::ui::Text*, kRows> Scores{};
    engine::GameObject* PlayerYou = nullptr;
    engine::ui::Text* YouPos = nullptr;
    engine::ui::Text* YouScore = nullptr;
    engine::GameObject* NoScoreText = nullptr;
    engine::GameObject* LoadingScoreText = nullptr;

    NERIVO_REFERENCES(Players, Names, Scores, PlayerYou, YouPos, YouScore, NoScoreText,
                      LoadingScoreText)

private:
    void ShowRows(int count);
};
