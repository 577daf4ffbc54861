/*
 * Switches the panel between its loading, empty and filled looks by turning objects on and off.
 * Each look sets the rows, both messages and the extra row, so the looks can follow one another in
 * any order. UpdateScores hides the extra row, so UpdatePlayerScore has to come after it.
 */
#include "ui/GateRunScoreHandler.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace {
void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
void Write(engine::ui::Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void GateRunScoreHandler::ShowRows(int count) {
    for (int k = 0; k < kRows; ++k) Show(Players[static_cast<size_t>(k)], k < count);
}

void GateRunScoreHandler::UpdateScores(const std::vector<LeaderboardScore>& scores,
                                       const std::vector<std::string>& userNames,
                                       const std::string& playerId) {
    Show(LoadingScoreText, false);
    Show(NoScoreText, false);
    for (size_t k = 0; k < static_cast<size_t>(kRows); ++k) {
        // Scores past the fifth are ignored; with three scores, rows four and five are hidden, so
        // neither shows an entry from an earlier list.
        if (k >= scores.size()) {
            Show(Players[k], false);
            continue;
        }
        // The empty check keeps a score with an empty userId from reading "You" when the player's
        // id is not known.
        const bool own = !playerId.empty() && scores[k].userId == playerId;
        Write(Names[k], own ? std::string(kYou) : k < userNames.size() ? userNames[k] : "");
        Write(Scores[k], scores[k].formattedValue);
        Show(Players[k], true);
    }
    Show(PlayerYou, false);
}

void GateRunScoreHandler::UpdatePlayerScore(int pos, const std::string& score) {
    if (pos == -1) {
        Show(PlayerYou, false);
        return;
    }
    Write(YouPos, std::to_string(pos) + ".");
    Write(YouScore, score);
    Show(PlayerYou, true);
}

void GateRunScoreHandler::DisplayEmptyScores() {
    ShowRows(0);
    Show(PlayerYou, false);
    Show(LoadingScoreText, false);
    Show(NoScoreText, true);
}

void GateRunScoreHandler::DisplayLoadingScreen() {
    Show(LoadingScoreText, true);
    ShowRows(0);
    Show(PlayerYou, false);
    Show(NoScoreText, false);
}
