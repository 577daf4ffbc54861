/*
 * Reads the score as the pop's event arrives, so points gained meanwhile show too.
 */
#include "ui/ScoreIncrement.h"

#include <string>

#include "core/GameManager.h"
#include "engine/ui/Text.h"

void ScoreIncrement::ScoreIncrementCompleted() {
    GameManager* gm = GameManager::Instance();
    if (_scoreText && gm) _scoreText->text = std::to_string(gm->CurrentScore);
}
