/*
 * Writes the HUD's texts and starts its clips, skipping a reference that is null. The score takes
 * two paths: SetScore writes it directly, while IncrementScore starts the pop and leaves the
 * writing to the ScoreIncrement on the score text's object.
 */
#include "ui/GameMenu.h"

#include "core/GameManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/ScoreIncrement.h"

void GameMenu::FadeIn() {
    if (_anim) _anim->Play(_fadeIn);
}

void GameMenu::FadeOut() {
    if (_anim) _anim->Play(_fadeOut);
}

void GameMenu::IncrementScore() {
    if (_scoreAnimation && _scoreAnimation->Play(_incrementScore)) return;
    // Without the pop the score is written at once.
    if (_scoreText)
        if (auto* s = _scoreText->gameObject().GetComponent<ScoreIncrement>())
            s->ScoreIncrementCompleted();
}

void GameMenu::SetScore(int number) {
    if (_scoreText) _scoreText->text = std::to_string(number);
}

void GameMenu::IncrementTurtles() {
    GameManager* gm = GameManager::Instance();
    if (_turtlesCount && gm) _turtlesCount->text = std::to_string(gm->CurrentTurtles);
}

void GameMenu::ResetTurtlesCounter() {
    if (_turtlesCount) _turtlesCount->text.assign(1, '0');  // a literal trips GCC 12's -Wrestrict
}

void GameMenu::DisplayTurtleCounter() {
    GameManager* gm = GameManager::Instance();
    if (!_turtlesCount || !gm) return;
    // The text's parent is switched, so whatever else sits under it goes with the number; a text
    // without a parent stays as it is.
    if (engine::GameObject* counter = _turtlesCount->gameObject().Parent())
        counter->SetActive(gm->isPlayingEndless);
}
