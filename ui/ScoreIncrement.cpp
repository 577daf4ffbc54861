#include "ui/ScoreIncrement.h"

#include <string>

#include "core/GameManager.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Text.h"

void ScoreIncrement::ScoreIncrementCompleted() {
    GameManager* gm = GameManager::Instance();
    if (_scoreText && gm) _scoreText->text = std::to_string(gm->CurrentScore);
}

bool ScoreIncrement::OnMessage(std::string_view name) {
    if (name != "ScoreIncrementCompleted") return false;
    ScoreIncrementCompleted();
    return true;
}

void ScoreIncrement::RemapReferences(const engine::CloneMap& m) {
    _scoreText = m.Map(_scoreText);
}
