/*
 * Copies the run's numbers from GameManager into the overlay whenever it is enabled, and lays out
 * the turtle row to fit its text. Without a GameManager the old contents stay.
 */
#include "ui/GameOverMenu.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

std::string GameOverMenu::TurtlesText(int turtles) {
    return std::to_string(turtles) + (turtles == 1 ? " baby turtle saved" : " baby turtles saved");
}

void GameOverMenu::Refresh() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (_scoreText) _scoreText->text = std::to_string(gm->CurrentScore);
    if (_turtlesText) {
        _turtlesText->text = TurtlesText(gm->CurrentTurtles);
        // Icon and text centred together in the row.
        if (_turtlesIcon) {
            float w = _turtlesText->MeasureWidth(_turtlesText->text);
            float icon = _turtlesIcon->sizeDelta.x;
            // With a text 300 wide and an icon 50 wide, the icon is centred at -155 and the text
            // at 30: together they span -180 to 180, with a gap of 10.
            _turtlesIcon->anchoredPosition = {-(w + icon * 1.2f) * 0.5f + icon * 0.5f, 0};
            if (auto* rt = _turtlesText->gameObject().GetComponent<engine::ui::RectTransform>())
                rt->anchoredPosition = {icon * 0.6f, 0};
        }
    }
    if (_turtlesRow) _turtlesRow->SetActive(gm->isPlayingEndless);
    const std::optional<int64_t> before = gm->BestBeforeRun();
    // A tie does not count: against a best of 80, a run of 87 shows BEST 87 and the mark, another
    // 80 just BEST 80.
    const bool beaten = before && gm->CurrentScore > *before;
    if (_bestText) {
        _bestText->gameObject().SetActive(before.has_value());
        if (before) _bestText->text = BestText(beaten ? gm->CurrentScore : *before);
    }
    if (_newBest) _newBest->SetActive(beaten);
}

std::string GameOverMenu::BestText(int64_t best) {
    return "BEST " + std::to_string(best);
}

void GameOverMenu::OnEnable() {
    Refresh();
}
